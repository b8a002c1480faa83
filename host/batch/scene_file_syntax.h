// The statements of an ASCII scene file as the host writes it, found without interpreting
// them: each statement's place in the text (so it can be written back verbatim) and its
// tokens. One pass, no recursion: braces and parentheses are counted, never descended into.
//
// A statement is a command word followed by tokens up to a ';' outside strings, braces and
// parentheses; it may run over several lines. Between statements stand white space and
// comments (`//` to the end of the line, `/* … */`). A byte-order mark before the first line
// is skipped; CRLF line ends are kept as they are in each statement's span.
#pragma once

#include "mel_command.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::batch {

struct SceneSyntaxError {
    std::size_t line = 0;
    std::string message;
};

struct SceneToken {
    enum class Kind : std::uint8_t { Word, String, LeftParen, RightParen, LeftBrace, RightBrace };
    Kind kind = Kind::Word;
    // Where it stands in the text: a String's quotes included.
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t line = 0;
};

// One statement: its text runs from `begin` to `end` (the ';' included). Its span, what a
// verbatim copy writes, runs from `spanBegin` (just after the span before it: the indentation
// and comments before the statement) to `spanEnd` (past the line end after the ';' when only
// white space or a comment follows it on that line).
struct RawStatement {
    std::size_t spanBegin = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t spanEnd = 0;
    std::size_t line = 0;
};

class SceneStatementReader {
public:
    // `text` must outlive the reader. Skips a leading byte-order mark.
    explicit SceneStatementReader(std::string_view text);

    // The next statement and its tokens (the command word first; the ';' not included).
    // False at the end of the text (error() empty) or at a fault (error() says where).
    bool next(RawStatement* statement, std::vector<SceneToken>* tokens);
    const std::optional<SceneSyntaxError>& error() const { return error_; }

    // After next() returned false without an error: where the text after the last statement
    // begins (comments such as the closing `// End of` line).
    std::size_t position() const { return position_; }
    // Where the first statement's span begins: past the byte-order mark.
    std::size_t start() const { return start_; }

private:
    // Skips white space and comments; false at a comment that is never closed.
    bool skipBlank();

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t start_ = 0;
    std::size_t line_ = 1;
    std::optional<SceneSyntaxError> error_;
};

// The text of a token: a String's quotes removed and its escapes decoded (\n \t \r \" \\;
// a backslash before any other character stands for that character).
std::string tokenText(std::string_view text, const SceneToken& token);
std::string_view rawTokenText(std::string_view text, const SceneToken& token);

// A statement's arguments after the command word, as the script language's arguments: words
// (numbers as written; flags with their dash), strings (joined: `("a" + "b")` is one string
// "ab"), and a `{…}` list given as its items one by one. Throws MelError when a parenthesised
// value is not strings joined by '+'.
std::vector<mel::Argument> statementArguments(std::string_view text,
                                              const std::vector<SceneToken>& tokens);

// Whether a word is a flag (a dash and a letter), not a negative number.
bool isFlagWord(std::string_view word);

} // namespace qel::batch
