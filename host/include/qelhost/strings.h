// Between the host API's strings and the standard library's.
#pragma once

#include <maya/MString.h>

#include <string>

namespace qelhost {

inline std::string toStd(const MString& text) {
    return std::string(text.asChar(), text.length());
}

inline MString toMString(const std::string& text) {
    return MString(text.data(), static_cast<int>(text.size()));
}

} // namespace qelhost
