//Maya ASCII qelhost scene
//Name: graph.ma
requires "QEL_fluxSurface" "1.0";
requires "QEL_upstreamNodes" "1.0";
createNode qelRelay -n "a";
	setAttr ".inputA" -type "float3" 1e-30 -2.5 3;
createNode qelRelay -n "b";
	setAttr ".inputB" -type "float3" 0 1e-30 0;
createNode QEL_fluxSurface -n "s";
	setAttr ".ShaderOn" 0;
	setAttr ".BlackBalance" -type "float3" 0.1 0.2 0.3;
	setAttr ".toneCurveFileName" -type "string" "tab\there \"q\" back\\slash";
connectAttr "a.outColor" "b.inputA";
connectAttr "a.outColorR" "b.inputBG";
connectAttr "b.outColor" "s.InputEnergy";
// End of graph.ma
