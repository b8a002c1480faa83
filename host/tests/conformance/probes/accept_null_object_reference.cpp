// API 500's kNullObj is a non-const object.
#include <maya/MObject.h>

bool probe() {
    MObject& null = MObject::kNullObj;
    return null.isNull();
}
