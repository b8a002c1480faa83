// Every user-visible text of the interpreter, so that its wording lives in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qel::mel::text {

// Lexer and parser.
std::string syntaxError();
std::string unterminatedString();
std::string unterminatedComment();

// Command lookup and argument binding.
std::string cannotFindProcedure(std::string_view name);
std::string invalidFlag(std::string_view flagAsWritten);
std::string flagNeedsValues(std::string_view flagAsWritten, int count);
std::string wrongArgumentCount(std::string_view command);
std::string expectedInteger(std::string_view argument);
std::string expectedNumber(std::string_view argument);
std::string expectedBoolean(std::string_view argument);
std::string integerOutOfRange(std::string_view argument);
std::string numberTooLarge(std::string_view argument);

// Execution limits.
std::string callDepthExceeded(std::size_t limit);
std::string statementBudgetExceeded(std::size_t limit);

// Files.
std::string cannotFindSourceFile(std::string_view name);
std::string cannotReadFile(std::string_view path, std::string_view reason);

// Echo lines, each ending in a line break. A file name makes the location
// "file: PATH line N: "; without one it is "line N: "; line 0 means no location at all. A
// message of more than a few hundred bytes is cut in the middle, marked by "...".
enum class Severity { Warning, Error };
std::string diagnostic(Severity severity, const std::string* file, std::size_t line,
                       std::string_view message);
std::string resultEcho(std::string_view formattedValue);

} // namespace qel::mel::text
