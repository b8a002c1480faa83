#include "mel_value.h"

#include <charconv>
#include <utility>

namespace qel::mel {
namespace {

template <typename T> std::string shortest(T v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

Value Value::ofInt(int v) {
    Value r;
    r.kind_ = Kind::Int;
    r.int_ = v;
    return r;
}
Value Value::ofFloat(float v) {
    Value r;
    r.kind_ = Kind::Float;
    r.float_ = v;
    return r;
}
Value Value::ofDouble(double v) {
    Value r;
    r.kind_ = Kind::Double;
    r.double_ = v;
    return r;
}
Value Value::ofBool(bool v) {
    Value r;
    r.kind_ = Kind::Bool;
    r.bool_ = v;
    return r;
}
Value Value::ofString(std::string v) {
    Value r;
    r.kind_ = Kind::String;
    r.string_ = std::move(v);
    return r;
}
Value Value::ofArray(std::vector<Value> items) {
    Value r;
    r.kind_ = Kind::Array;
    r.items_ = std::move(items);
    return r;
}
Value Value::ofStrings(const std::vector<std::string>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (const auto& s : items)
        values.push_back(ofString(s));
    return ofArray(std::move(values));
}
Value Value::ofFloats(const std::vector<float>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (float f : items)
        values.push_back(ofFloat(f));
    return ofArray(std::move(values));
}

std::string Value::format() const {
    switch (kind_) {
    case Kind::None:
        return {};
    case Kind::Int:
        return shortest(int_);
    case Kind::Float:
        return shortest(float_);
    case Kind::Double:
        return shortest(double_);
    case Kind::Bool:
        return bool_ ? "1" : "0";
    case Kind::String:
        return string_;
    case Kind::Array: {
        std::string out;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i) out += ' ';
            out += items_[i].format();
        }
        return out;
    }
    }
    return {};
}

bool Value::operator==(const Value& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::None:
        return true;
    case Kind::Int:
        return int_ == o.int_;
    case Kind::Float:
        return float_ == o.float_;
    case Kind::Double:
        return double_ == o.double_;
    case Kind::Bool:
        return bool_ == o.bool_;
    case Kind::String:
        return string_ == o.string_;
    case Kind::Array:
        return items_ == o.items_;
    }
    return false;
}

} // namespace qel::mel
