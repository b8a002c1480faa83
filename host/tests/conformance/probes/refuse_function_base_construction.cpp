// API 500's MFnBase() is protected: only derived function sets construct it.
#include <maya/MFnBase.h>

#ifdef PROBE_CONTROL
class MyFunctionSet : public MFnBase {};
void probe() {
    MyFunctionSet fn;
    (void)fn;
}
#else
void probe() {
    MFnBase fn;
    (void)fn;
}
#endif
