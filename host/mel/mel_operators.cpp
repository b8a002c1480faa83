#include "mel_operators.h"

#include "mel_command.h"
#include "mel_messages.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qel::mel {
namespace {

[[noreturn]] void illegal(std::string_view op, const Datum& operand) {
    throw MelError(text::illegalOperation(op, typeName(operand.type())));
}

bool isNumber(const Datum& d) {
    return d.type() == DataType::Int || d.type() == DataType::Float;
}

// 32-bit wrapping without signed overflow.
int wrap(std::int64_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

Datum intOperation(std::string_view op, int a, int b) {
    const std::int64_t x = a, y = b;
    switch (op[0]) {
    case '+':
        return Datum(wrap(x + y));
    case '-':
        return Datum(wrap(x - y));
    case '*':
        return Datum(wrap(x * y));
    case '/':
        if (b == 0) throw MelError(text::divideByZero());
        return Datum(wrap(x / y));
    case '%':
        if (b == 0) throw MelError(text::divideByZero());
        return Datum(wrap(x % y));
    default:
        break;
    }
    throw MelError(text::illegalOperation(op, "int"));
}

Datum floatOperation(std::string_view op, double a, double b) {
    switch (op[0]) {
    case '+':
        return Datum(a + b);
    case '-':
        return Datum(a - b);
    case '*':
        return Datum(a * b);
    case '/':
        return Datum(a / b);
    case '%':
        return Datum(std::fmod(a, b));
    default:
        break;
    }
    throw MelError(text::illegalOperation(op, "float"));
}

Datum vectorOperation(std::string_view op, const Datum& l, const Datum& r) {
    const bool bothVectors = l.type() == DataType::Vector && r.type() == DataType::Vector;
    const Vector3 a = toVector(l), b = toVector(r);
    switch (op[0]) {
    case '+':
        return Datum(Vector3{a.x + b.x, a.y + b.y, a.z + b.z});
    case '-':
        return Datum(Vector3{a.x - b.x, a.y - b.y, a.z - b.z});
    case '*':
        if (bothVectors) return Datum(a.x * b.x + a.y * b.y + a.z * b.z);
        return Datum(Vector3{a.x * b.x, a.y * b.y, a.z * b.z});
    case '/':
        if (r.type() == DataType::Vector) break;
        return Datum(Vector3{a.x / b.x, a.y / b.y, a.z / b.z});
    case '^':
        if (!bothVectors) break;
        return Datum(Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
    default:
        break;
    }
    illegal(op, Datum(Vector3{}));
}

int compareTexts(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Datum comparison(std::string_view op, const Datum& l, const Datum& r) {
    int order = 0; // -1, 0, 1; 2 when unordered (NaN)
    bool equal = false;
    if (l.type() == DataType::String || r.type() == DataType::String) {
        order = compareTexts(toText(l), toText(r));
        equal = order == 0;
    } else if (l.type() == DataType::Vector && r.type() == DataType::Vector) {
        equal = l.as<Vector3>() == r.as<Vector3>();
        const double a = toFloat(l), b = toFloat(r);
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else if (l.type() == DataType::Int && r.type() == DataType::Int) {
        const int a = l.as<int>(), b = r.as<int>();
        order = a < b ? -1 : (a > b ? 1 : 0);
        equal = a == b;
    } else {
        const double a = toFloat(l), b = toFloat(r);
        order = a < b ? -1 : (a > b ? 1 : (a == b ? 0 : 2));
        equal = a == b;
    }
    bool result = false;
    if (op == "==")
        result = equal;
    else if (op == "!=")
        result = !equal;
    else if (op == "<")
        result = order == -1;
    else if (op == "<=")
        result = order == -1 || order == 0;
    else if (op == ">")
        result = order == 1;
    else
        result = order == 1 || order == 0;
    return Datum(result ? 1 : 0);
}

} // namespace

Datum binaryOperation(std::string_view op, const Datum& l, const Datum& r) {
    auto operand = [](const Datum& d) {
        return !isArray(d.type()) && !d.isNone() && d.type() != DataType::Matrix;
    };
    if (!operand(l)) illegal(op, l);
    if (!operand(r)) illegal(op, r);
    if (op.size() == 2 || op == "<" || op == ">") return comparison(op, l, r);
    if (l.type() == DataType::String || r.type() == DataType::String) {
        if (op != "+") illegal(op, Datum(std::string()));
        return Datum(toText(l) + toText(r));
    }
    if (l.type() == DataType::Vector || r.type() == DataType::Vector)
        return vectorOperation(op, l, r);
    if (op == "^") illegal(op, l);
    if (l.type() == DataType::Int && r.type() == DataType::Int)
        return intOperation(op, l.as<int>(), r.as<int>());
    return floatOperation(op, toFloat(l), toFloat(r));
}

Datum unaryOperation(std::string_view op, const Datum& d) {
    if (op == "!") return Datum(isTrue(d) ? 0 : 1);
    if (!isNumber(d) && d.type() != DataType::Vector) illegal(op, d);
    if (op == "+") return d;
    switch (d.type()) {
    case DataType::Int:
        return Datum(wrap(-static_cast<std::int64_t>(d.as<int>())));
    case DataType::Float:
        return Datum(-d.as<double>());
    default: {
        const Vector3& v = d.as<Vector3>();
        return Datum(Vector3{-v.x, -v.y, -v.z});
    }
    }
}

bool isTrue(const Datum& d) {
    switch (d.type()) {
    case DataType::Int:
        return d.as<int>() != 0;
    case DataType::Float:
        return d.as<double>() != 0.0;
    case DataType::String:
        return !d.as<std::string>().empty();
    case DataType::Vector:
        return !(d.as<Vector3>() == Vector3{});
    default:
        throw MelError(text::notACondition(typeName(d.type())));
    }
}

std::optional<Datum> foldConstant(const Expr& e) {
    try {
        switch (e.kind) {
        case ExprKind::Literal:
            return e.literal;
        case ExprKind::Unary: {
            const auto v = foldConstant(*e.operands[0]);
            if (!v) return std::nullopt;
            return unaryOperation(e.text, *v);
        }
        case ExprKind::Binary: {
            const auto a = foldConstant(*e.operands[0]);
            if (!a) return std::nullopt;
            const auto b = foldConstant(*e.operands[1]);
            if (!b) return std::nullopt;
            return binaryOperation(e.text, *a, *b);
        }
        case ExprKind::Logical: {
            const auto a = foldConstant(*e.operands[0]);
            if (!a) return std::nullopt;
            const bool left = isTrue(*a);
            if (left == (e.text == "||")) return Datum(left ? 1 : 0);
            const auto b = foldConstant(*e.operands[1]);
            if (!b) return std::nullopt;
            return Datum(isTrue(*b) ? 1 : 0);
        }
        case ExprKind::Cast: {
            // Constants are ints, floats and strings; a vector or an array is none.
            if (e.cast.array || e.cast.base == DataType::Vector) return std::nullopt;
            const auto v = foldConstant(*e.operands[0]);
            if (!v) return std::nullopt;
            return convert(*v, e.cast.type());
        }
        case ExprKind::Ternary: {
            const auto c = foldConstant(*e.operands[0]);
            if (!c) return std::nullopt;
            return foldConstant(*e.operands[isTrue(*c) ? 1 : 2]);
        }
        default:
            return std::nullopt;
        }
    } catch (const MelError&) {
        return std::nullopt;
    }
}

} // namespace qel::mel
