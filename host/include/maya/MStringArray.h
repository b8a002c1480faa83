// An array of host strings.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <iosfwd>

class QEL_HOST_API MStringArray {
public:
    MStringArray();
    MStringArray(const MStringArray& other);
    MStringArray(const MString* strings, unsigned int count);
    MStringArray(const char** strings, unsigned int count);
    MStringArray(unsigned int count, const MString& value);
    ~MStringArray();

    MString operator[](unsigned int index) const;
    MString& operator[](unsigned int index);
    MStringArray& operator=(const MStringArray& other);
    // Replaces element `index`; fails when there is none.
    MStatus set(const MString& value, unsigned int index);
    MStatus set(char* value, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    // Inserts before element `index` (at the end when `index` is the length).
    MStatus insert(const MString& value, unsigned int index);
    MStatus append(const MString& value);
    MStatus clear();
    // Copies the elements into `array`, which holds at least length() of them. The char
    // pointers point into this array and stay valid until it changes.
    MStatus get(MString* array) const;
    MStatus get(char** array) const;
    void setSizeIncrement(unsigned int increment);
    unsigned int sizeIncrement() const;

    friend QEL_HOST_API std::ostream& operator<<(std::ostream& out, const MStringArray& array);

private:
    MStringArray(void*);
    static const char* className();
    struct Items;
    Items* items_; // null when empty
    unsigned int increment_;
};
