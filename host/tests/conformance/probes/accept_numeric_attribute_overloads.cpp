// Defaults and limits with one, two and three values; point attributes.
#include <maya/MFnNumericAttribute.h>
#include <maya/MObject.h>
#include <maya/MString.h>

void probe() {
    MFnNumericAttribute fn;
    MObject colour = fn.createColor("colour", "c");
    fn.setDefault(1.0f, 2.0f, 3.0f);
    fn.setDefault(1, 2, 3);
    fn.setDefault(1.0, 2.0, 3.0);
    fn.setDefault(1.0f, 2.0f);
    fn.setMin(0.0, 0.0, 0.0);
    fn.setMax(1.0, 1.0);
    float r = 0, g = 0, b = 0;
    fn.getDefault(r, g, b);
    double lo1 = 0, lo2 = 0, lo3 = 0;
    fn.getMin(lo1, lo2, lo3);
    MObject point = fn.createPoint("position", "p");
    (void)colour;
    (void)point;
}
