//Maya ASCII qelhost scene
//Name: demo_scene.ma
requires "QEL_fluxSurface" "1.0";
requires "QEL_radiosityGlobals" "1.0";
requires "QEL_upstreamNodes" "1.0";
createNode QEL_floatTexture -n "energyTexture";
	setAttr ".energy" -type "float3" 4 2 1;
	setAttr ".floatTexture" 0;
createNode QEL_fluxSurface -n "fluxShader";
	setAttr ".DiffuseColor" -type "float3" 0.8 0.6 0.4;
	setAttr ".Contrast" 0.2;
	setAttr ".WhiteBalance" -type "float3" 1 0.9 0.8;
	setAttr ".ReferenceEnergy" 2;
	setAttr ".useHDRShopToneCurve" 1;
	setAttr ".exposureValue" 1;
createNode QEL_radiosityGlobals -n "radiosityGlobals";
	setAttr ".Convergence" 0.9;
	setAttr ".MaxShootCount" 80;
	setAttr ".HdriLightUpAxis" 2;
connectAttr "energyTexture.outColor" "fluxShader.InputEnergy";
// End of demo_scene.ma
