// Kinds of numeric attribute data.
#pragma once

class MFnNumericData {
public:
    enum Type {
        kInvalid = 0,
        kBoolean = 1,
        kByte,
        kChar,
        kShort,
        k2Short,
        k3Short,
        kLong = 7,
        kInt = kLong,
        k2Long,
        k2Int = k2Long,
        k3Long,
        k3Int = k3Long,
        kFloat = 10,
        k2Float,
        k3Float,
        kDouble,
        k2Double,
        k3Double,
        k4Double,
        kAddr,
        kLast
    };
};
