// Function-set constructors from an object are not explicit in API 500.
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MObject.h>
#include <maya/MString.h>

MString nameOf(const MFnDependencyNode& fn) {
    return fn.name();
}

MString probe(const MObject& node, MObject& attribute) {
    MFnNumericAttribute numeric = attribute;
    (void)numeric;
    return nameOf(node);
}
