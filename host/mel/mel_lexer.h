// Splits MEL source text into tokens, each stamped with the line it starts on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::mel {

enum class TokenKind {
    Word,       // command and procedure names, node and plug names, bare paths
    Number,     // 12, -3, 1.5, -.5, 2e-3 (text kept as written)
    String,     // "..." with its escapes already decoded
    Flag,       // -name (text kept as written, with the dash)
    Semicolon,  // ;
    LeftBrace,  // {
    RightBrace, // }
    LeftParen,  // (
    RightParen, // )
    End,        // end of input; always the last token
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t line = 1;
};

// A fault in the source text, with the line it belongs to.
struct SyntaxError {
    std::size_t line = 1;
    std::string message;
};

struct LexResult {
    std::vector<Token> tokens; // ends with an End token when there is no error
    std::optional<SyntaxError> error;
};

// Tokens one at a time, so a long text never exists as a whole token list. next() gives the
// next token (End, again and again, once the text is used up) or false at the first fault,
// then error() says what and where.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}
    bool next(Token& out);
    const std::optional<SyntaxError>& error() const { return error_; }

private:
    std::string_view source_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::optional<SyntaxError> error_;
};

// The whole text at once, with the rules below.
// Comments (// to end of line, /* ... */) are skipped. A string ends on its line: a raw line
// break before the closing quote makes it unterminated. Escapes \n \t \r \" \\ are decoded;
// any other backslash pair stands for the character after the backslash.
LexResult lex(std::string_view source);

// True for the text of a number token: optional '-', digits with an optional fraction (or a
// fraction alone), optional exponent.
bool isNumberText(std::string_view text);

// True for a name that may open a statement or name a procedure: [A-Za-z_][A-Za-z0-9_]*.
bool isIdentifier(std::string_view text);

} // namespace qel::mel
