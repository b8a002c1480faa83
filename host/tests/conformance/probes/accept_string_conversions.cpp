// MString conversions, pieces and splitting.
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <iostream>

double probe(const MString& text) {
    MStringArray parts;
    text.split(',', parts);
    MString head = text.substring(0, 1);
    MString joined = "prefix" + head;
    joined += 2;
    std::cout << joined << parts;
    return text.asInt() + text.asDouble() + (text.isFloat() ? 1 : 0) + parts.length();
}
