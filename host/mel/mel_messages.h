// Every user-visible text of the interpreter, so that its wording lives in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qel::mel::text {

// Lexer and parser.
std::string syntaxError();
std::string syntaxErrorNear(std::string_view token); // empty token: at the end of the text
std::string nestingTooDeep(std::size_t limit, std::string_view token);
std::string expressionTooDeep(std::size_t limit, std::string_view token);
std::string onlyCommandsHere();
std::string unterminatedString();
std::string unterminatedComment();

// Command lookup and argument binding.
std::string cannotFindProcedure(std::string_view name);
// The same for a call a plug-in made, saying where NAME.mel was looked for (`scriptPath` is
// MAYA_SCRIPT_PATH's value; null when it is not set).
std::string cannotFindProcedureForHost(std::string_view name, const char* scriptPath);
std::string invalidFlag(std::string_view flagAsWritten);
std::string flagNeedsValues(std::string_view flagAsWritten, int count);
std::string wrongArgumentCount(std::string_view command);
std::string expectedInteger(std::string_view argument);
std::string expectedNumber(std::string_view argument);
std::string expectedBoolean(std::string_view argument);
std::string integerOutOfRange(std::string_view argument);
std::string numberTooLarge(std::string_view argument);

// Values and operators.
std::string cannotConvert(std::string_view fromType, std::string_view toType);
std::string illegalOperation(std::string_view op, std::string_view type);
std::string divideByZero();
std::string notACondition(std::string_view type);
std::string undeclaredVariable(std::string_view name);
std::string redeclaredAsOtherType(std::string_view name);
std::string notAnArray(std::string_view name);
std::string badIndex(long long index);
// A matrix never grows: an element outside its declared size does not exist.
std::string matrixElementMissing(std::string_view name, long long row, long long column);
std::string matrixSizeNotGiven(std::string_view name);
std::string matrixTooLarge(std::size_t rows, std::size_t columns, std::size_t toRows,
                           std::size_t toColumns);
std::string notAMatrix(std::string_view name);
std::string arrayTooBig(std::size_t limit);
std::string stringTooLong(std::size_t limit);
std::string notAProcedureArgument(std::string_view flag);

// Execution limits.
std::string nestingLimitExceeded(std::size_t limit);
std::string callDepthExceeded(std::size_t limit);
std::string statementBudgetExceeded(std::size_t limit);

// Files.
std::string cannotFindSourceFile(std::string_view name);
// The same for a name looked for on the script path, saying where (`scriptPath` as above).
std::string cannotFindSourceFileOnPath(std::string_view name, const char* scriptPath);
std::string cannotReadFile(std::string_view path, std::string_view reason);

// Echo lines, each ending in a line break. A file name makes the location
// "file: PATH line N: "; without one it is "line N: "; line 0 means no location at all. A
// message of more than a few hundred bytes is cut in the middle, marked by "...".
enum class Severity { Warning, Error };
std::string diagnostic(Severity severity, const std::string* file, std::size_t line,
                       std::string_view message);
// The same with a column after the line ("line 3, column 7: "), for faults in the text.
std::string diagnostic(Severity severity, const std::string* file, std::size_t line,
                       std::size_t column, std::string_view message);
std::string resultEcho(std::string_view formattedValue);

} // namespace qel::mel::text
