//Maya ASCII qelhost scene
//Name: dotted_requires.ma
requires "QEL_upstreamNodes.so" "1.0";
requires "QEL_fluxSurface" "1.0";
createNode qelRelay -n "a";
// End of dotted_requires.ma
