// API 500 makes operator& of every function set private.
#include <maya/MFnNumericAttribute.h>

void probe() {
    MFnNumericAttribute numeric;
#ifdef PROBE_CONTROL
    numeric.setKeyable(true);
#else
    MFnAttribute* attribute = &numeric;
    attribute->setKeyable(true);
#endif
}
