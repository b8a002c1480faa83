// The host's 8-bit string.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <iosfwd>

class QEL_HOST_API MString {
public:
    MString();
    MString(const char* text); // NOLINT: implicit, as the host's
    MString(const char* text, int length);
    MString(const MString& other);
    ~MString();

    MString& operator+=(const MString& other);
    MString& operator+=(const char* other);
    MString& operator+=(double other);
    MString& operator+=(int other);
    MString& operator=(const MString& other);
    MString& operator=(const char* other);
    MString& operator=(double value);
    bool operator==(const MString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const MString& other) const;
    bool operator!=(const char* other) const;
    MString operator+(const MString& other) const;
    MString operator+(const char* other) const;
    MString operator+(double other) const;

    MStatus set(const char* text);
    MStatus set(const char* text, int length);
    MStatus set(double value);
    // The value with `precision` digits after the point.
    MStatus set(double value, int precision);

    const char* asChar() const;
    unsigned int length() const;
    void clear();
    // Position of the first (last) occurrence of `c`, or -1.
    int index(char c) const;
    int rindex(char c) const;
    // The pieces between occurrences of `c`; empty pieces are left out.
    MStatus split(char c, MStringArray& array) const;
    // The characters from `start` to `end`, both included.
    MString substring(int start, int end) const;
    MString& toUpperCase();
    MString& toLowerCase();

    // Whether the whole text reads as a number of the kind, and its value (0 when not).
    bool isShort() const;
    short asShort() const;
    bool isInt() const;
    int asInt() const;
    bool isUnsigned() const;
    unsigned int asUnsigned() const;
    bool isFloat() const;
    float asFloat() const;
    bool isDouble() const;
    double asDouble() const;

    friend QEL_HOST_API std::ostream& operator<<(std::ostream& out, const MString& text);
    friend QEL_HOST_API MString operator+(const char* left, const MString& right);

private:
    friend class QelHostAccess; // the host library reads names in place
    // Storage the host library fills itself (names it hands out on hot paths).
    struct Unfilled {};
    explicit MString(Unfilled) {}
    // The text: up to 47 characters kept in place (no allocation for names), longer ones on
    // the heap. Its layout is the library's own.
    alignas(8) unsigned char text_[48];
};
