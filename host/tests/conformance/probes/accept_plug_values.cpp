// Plug values through getValue and setValue, including a non-const string.
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

MStatus probe(MPlug& plug) {
    int number = 0;
    plug.getValue(number);
    MString text("value");
    plug.setValue(text);
    return plug.setValue(number + 1);
}
