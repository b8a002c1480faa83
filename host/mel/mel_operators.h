// The language's operators on values, apart from the interpreter so that constant
// expressions (a scene file's `("a" + "b")`) are worked out the same way.
#pragma once

#include "mel_datum.h"
#include "mel_syntax.h"

#include <optional>
#include <string_view>

namespace qel::mel {

// `op` is one of + - * / % ^ == != < <= > >=. Numbers: int with int stays int (wrapping at 32
// bits, as the host's ints do), otherwise float. A string on either side of + joins the two
// texts; == != < <= > >= compare texts when either side is a string. Vectors add, subtract,
// scale, * is the dot product and ^ the cross product. Throws MelError for what has no
// meaning (e.g. "-" on strings, an array operand, an int divided by 0).
Datum binaryOperation(std::string_view op, const Datum& left, const Datum& right);
// "-", "+" or "!".
Datum unaryOperation(std::string_view op, const Datum& operand);
// Conditions: a number other than 0, a non-empty string, a vector other than <<0, 0, 0>>.
// Arrays are refused (MelError).
bool isTrue(const Datum& value);

// The value of an expression of literals, operators and casts to int, float or string alone
// (no variables, no calls), or nothing when it has anything else or an operator fails.
std::optional<Datum> foldConstant(const Expr& expression);

} // namespace qel::mel
