// API 500's MString knows nothing of std::string.
#include <maya/MString.h>

#include <string>

MString probe(const std::string& text) {
#ifdef PROBE_CONTROL
    return MString(text.c_str());
#else
    return MString(text);
#endif
}
