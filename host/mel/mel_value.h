// The value a MEL command returns, and its text as the script editor echoes it.
#pragma once

#include <string>
#include <vector>

namespace qel::mel {

class Value {
public:
    enum class Kind { None, Int, Float, Double, Bool, String, Array };

    Value() = default; // None: the command returns nothing

    static Value ofInt(int v);
    static Value ofFloat(float v);   // single precision, e.g. a float attribute
    static Value ofDouble(double v); // e.g. attribute limits
    static Value ofBool(bool v);
    static Value ofString(std::string v);
    static Value ofArray(std::vector<Value> items); // homogeneous or mixed
    static Value ofStrings(const std::vector<std::string>& items);
    static Value ofFloats(const std::vector<float>& items); // e.g. a compound's children

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }

    // Each reads its own kind; another kind gives 0, false or empty.
    int intValue() const { return kind_ == Kind::Int ? int_ : 0; }
    float floatValue() const { return kind_ == Kind::Float ? float_ : 0.0f; }
    double doubleValue() const { return kind_ == Kind::Double ? double_ : 0.0; }
    bool boolValue() const { return kind_ == Kind::Bool && bool_; }
    const std::string& stringValue() const { return string_; }
    const std::vector<Value>& items() const { return items_; }

    // Echo text: numbers in the shortest form that reads back as the same value at their own
    // precision, booleans as 1/0, strings raw, array items joined by single spaces.
    std::string format() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Kind kind_ = Kind::None;
    int int_ = 0;
    float float_ = 0.0f;
    double double_ = 0.0;
    bool bool_ = false;
    std::string string_;
    std::vector<Value> items_;
};

} // namespace qel::mel
