//Maya ASCII qelhost scene
//Name: odd_requires.ma
requires "my-nodes" "1.0";
requires "QEL.nodes" "1.0";
createNode qelRelay -n "a";
// End of odd_requires.ma
