// The host's 8-bit string.
#pragma once

#include <maya/MTypes.h>

#include <string>

class QEL_HOST_API MString {
public:
    MString() = default;
    MString(const char* text) : text_(text ? text : "") {} // NOLINT: implicit as in the host API
    MString(const char* text, int length)
        : text_(text ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}
    MString(const std::string& text) : text_(text) {} // NOLINT

    const char* asChar() const { return text_.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(text_.size()); }
    unsigned int numChars() const { return length(); }

    MString& operator=(const char* text) {
        text_ = text ? text : "";
        return *this;
    }
    MString& operator+=(const MString& other) {
        text_ += other.text_;
        return *this;
    }
    MString& operator+=(const char* other) {
        if (other) text_ += other;
        return *this;
    }
    MString operator+(const MString& other) const { return MString(text_ + other.text_); }
    MString operator+(const char* other) const { return MString(text_ + (other ? other : "")); }

    bool operator==(const MString& other) const { return text_ == other.text_; }
    bool operator==(const char* other) const { return other && text_ == other; }
    bool operator!=(const MString& other) const { return !(*this == other); }
    bool operator!=(const char* other) const { return !(*this == other); }

    // Stand-in extension: the underlying text, for host-side code.
    const std::string& str() const { return text_; }

private:
    std::string text_;
};
