// Building a compound attribute from children.
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MObject.h>
#include <maya/MString.h>

MObject probe() {
    MFnNumericAttribute numeric;
    MObject child = numeric.create("child", "ch", MFnNumericData::kFloat, 0.0);
    MFnCompoundAttribute compound;
    MObject parent = compound.create("parent", "pa");
    compound.addChild(child);
    return parent;
}
