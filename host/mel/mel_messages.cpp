#include "mel_messages.h"

namespace qel::mel::text {
namespace {

std::string quoted(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

// The folders of the script path, as a message names them; empty when MAYA_SCRIPT_PATH is
// not set (or empty).
std::string scriptPathFolders(const char* scriptPath) {
    return scriptPath && *scriptPath
               ? "the folders of MAYA_SCRIPT_PATH (" + quoted(scriptPath) + ")"
               : std::string();
}

} // namespace

std::string syntaxError() {
    return "Syntax error";
}
std::string syntaxErrorNear(std::string_view token) {
    if (token.empty()) return "Syntax error at the end of the text";
    return "Syntax error near " + quoted(token);
}
std::string nestingTooDeep(std::size_t limit, std::string_view token) {
    return "Syntax error near " + quoted(token) + ": nested more than " + std::to_string(limit) +
           " levels deep";
}
std::string expressionTooDeep(std::size_t limit, std::string_view token) {
    return "Syntax error near " + quoted(token) + ": an expression more than " +
           std::to_string(limit) + " operators deep";
}
std::string onlyCommandsHere() {
    return "Syntax error: only commands are taken here";
}
std::string unterminatedString() {
    return "Unterminated string";
}
std::string unterminatedComment() {
    return "Unterminated comment";
}

std::string cannotFindProcedure(std::string_view name) {
    return "Cannot find procedure " + quoted(name) + ".";
}
std::string cannotFindProcedureForHost(std::string_view name, const char* scriptPath) {
    const std::string folders = scriptPathFolders(scriptPath);
    const std::string where =
        folders.empty() ? "anywhere: MAYA_SCRIPT_PATH is not set" : "in " + folders;
    return cannotFindProcedure(name) + " A plug-in called it; no " + std::string(name) +
           ".mel was found " + where + ".";
}
std::string invalidFlag(std::string_view flag) {
    return "Invalid flag: " + std::string(flag);
}
std::string flagNeedsValues(std::string_view flag, int count) {
    const std::string what = count == 1 ? "a value" : std::to_string(count) + " values";
    return "Flag " + std::string(flag) + " needs " + what;
}
std::string wrongArgumentCount(std::string_view command) {
    return "Wrong number of arguments on call to " + std::string(command);
}
std::string expectedInteger(std::string_view arg) {
    return "Invalid argument " + quoted(arg) + ": expected an integer";
}
std::string expectedNumber(std::string_view arg) {
    return "Invalid argument " + quoted(arg) + ": expected a number";
}
std::string expectedBoolean(std::string_view arg) {
    return "Invalid argument " + quoted(arg) + ": expected a boolean";
}
std::string integerOutOfRange(std::string_view arg) {
    return "Integer out of range: " + std::string(arg);
}
std::string numberTooLarge(std::string_view arg) {
    return "Number out of range: " + std::string(arg) +
           " is larger than the largest number, 1.7976931348623157e+308";
}

std::string cannotConvert(std::string_view from, std::string_view to) {
    return "Cannot convert data of type " + std::string(from) + " to type " + std::string(to) + ".";
}
std::string illegalOperation(std::string_view op, std::string_view type) {
    return "Illegal operation " + quoted(op) + " on data of type " + std::string(type) + ".";
}
std::string divideByZero() {
    return "Divide by zero.";
}
std::string notACondition(std::string_view type) {
    return "Data of type " + std::string(type) + " cannot be a condition.";
}
std::string undeclaredVariable(std::string_view name) {
    return quoted(name) + " is an undeclared variable.";
}
std::string redeclaredAsOtherType(std::string_view name) {
    return "Invalid redeclaration of variable " + quoted(name) + " as a different type.";
}
std::string notAnArray(std::string_view name) {
    return quoted(name) + " is not an array.";
}
std::string badIndex(long long index) {
    return "Array index " + std::to_string(index) + " is out of bounds.";
}
std::string matrixElementMissing(std::string_view name, long long row, long long column) {
    return "Element " + std::string(name) + "[" + std::to_string(row) + "][" +
           std::to_string(column) +
           "] doesn't exist: a matrix keeps the size it was declared with.";
}
std::string matrixSizeNotGiven(std::string_view name) {
    return "Size not specified for matrix " + quoted(name) + ": declare it as " +
           std::string(name) + "[ROWS][COLUMNS].";
}
std::string matrixTooLarge(std::size_t rows, std::size_t columns, std::size_t toRows,
                           std::size_t toColumns) {
    return "A matrix of " + std::to_string(rows) + " by " + std::to_string(columns) +
           " does not fit one of " + std::to_string(toRows) + " by " + std::to_string(toColumns) +
           ".";
}
std::string notAMatrix(std::string_view name) {
    return quoted(name) + " is not a matrix.";
}
std::string arrayTooBig(std::size_t limit) {
    return "An array may hold at most " + std::to_string(limit) + " elements.";
}
std::string stringTooLong(std::size_t limit) {
    return "A string may hold at most " + std::to_string(limit) + " bytes.";
}
std::string notAProcedureArgument(std::string_view flag) {
    return "Invalid flag: " + std::string(flag);
}
std::string nestingLimitExceeded(std::size_t limit) {
    return "Evaluation nested more than " + std::to_string(limit) + " levels deep";
}
std::string callDepthExceeded(std::size_t limit) {
    return "Call depth limit of " + std::to_string(limit) + " exceeded";
}
std::string statementBudgetExceeded(std::size_t limit) {
    return "Statement limit of " + std::to_string(limit) + " exceeded";
}

std::string cannotFindSourceFile(std::string_view name) {
    return "Cannot find file " + quoted(name) + " for source statement.";
}
std::string cannotFindSourceFileOnPath(std::string_view name, const char* scriptPath) {
    const std::string folders = scriptPathFolders(scriptPath);
    return cannotFindSourceFile(name) + " It was looked for in " +
           (folders.empty() ? "the current folder only: MAYA_SCRIPT_PATH is not set"
                            : folders + " and the current folder") +
           ".";
}
std::string cannotReadFile(std::string_view path, std::string_view reason) {
    return "Cannot read file " + quoted(path) + ": " + std::string(reason) + ".";
}

namespace {

// A message quoting a huge token (a line of megabytes) keeps its start and its end around an
// ellipsis; the cuts never split a UTF-8 sequence.
constexpr std::size_t kMessageHead = 300;
constexpr std::size_t kMessageTail = 100;

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view shortened(std::string_view message, std::string& storage) {
    if (message.size() <= kMessageHead + kMessageTail + 3) return message;
    std::size_t head = kMessageHead;
    while (head > 0 && continuationByte(message[head]))
        --head;
    std::size_t tail = message.size() - kMessageTail;
    while (tail < message.size() && continuationByte(message[tail]))
        ++tail;
    storage.assign(message.substr(0, head));
    storage += "...";
    storage += message.substr(tail);
    return storage;
}

} // namespace

std::string diagnostic(Severity severity, const std::string* file, std::size_t line,
                       std::string_view message) {
    return diagnostic(severity, file, line, 0, message);
}

std::string diagnostic(Severity severity, const std::string* file, std::size_t line,
                       std::size_t column, std::string_view message) {
    std::string storage;
    message = shortened(message, storage);
    std::string out = severity == Severity::Error ? "// Error: " : "// Warning: ";
    if (line != 0) {
        if (file) out += "file: " + *file + " ";
        out += "line " + std::to_string(line);
        if (column != 0) out += ", column " + std::to_string(column);
        out += ": ";
    }
    out += message;
    out += " //\n";
    return out;
}

std::string resultEcho(std::string_view formattedValue) {
    return "// Result: " + std::string(formattedValue) + " //\n";
}

} // namespace qel::mel::text
