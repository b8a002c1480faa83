//Maya ASCII qelhost scene
//Name: float_limit.ma
requires "QEL_upstreamNodes" "1.0";
createNode qelRelay -n "a";
	setAttr ".inputA" -type "float3" 3.4028235e+38 -3.4028235e+38 3.40282356e38;
	setAttr ".inputB" -type "float3" 1.4e-45 -1.17549435e-38 0;
// End of float_limit.ma
