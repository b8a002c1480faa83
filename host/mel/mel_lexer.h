// Splits MEL source text into tokens, each stamped with the line and column it starts on.
// The language reads a command's arguments differently from an expression (`-type` is a flag
// there, `a-b` one word), so the lexer reads the next token in the mode the parser asks for
// and can be moved back to a token's start to read it again in the other mode.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::mel {

enum class TokenKind {
    Word,         // command and procedure names, node and plug names, bare paths, keywords
    Number,       // 12, -3, 1.5, -.5, 2e-3, 0x1F (text kept as written)
    String,       // "..." with its escapes already decoded
    Flag,         // -name (text kept as written, with the dash)
    Semicolon,    // ;
    LeftBrace,    // {
    RightBrace,   // }
    LeftParen,    // (
    RightParen,   // )
    End,          // end of input; always the last token
    Variable,     // $name (text with the dollar)
    Backquote,    // `
    LeftBracket,  // [   (expression mode)
    RightBracket, // ]
    Comma,        // ,
    Colon,        // :
    Question,     // ?
    VectorOpen,   // <<
    VectorClose,  // >>
    Operator,     // + - * / % ^ < <= > >= == != && || ! = += -= *= /= ++ -- .
    Other,        // a character the language has no use for (text: the character)
};

enum class LexMode {
    Command,    // a command's arguments: bare runs are words, numbers or flags
    Expression, // operators, identifiers, numbers without sign
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t line = 1;
    std::size_t column = 1; // in characters (UTF-8 sequences count once), from 1
    std::size_t offset = 0; // byte offset of its first character
    bool spaced = false;    // white space or a comment comes right before it
};

// A fault in the source text, with where it is. `message` is complete ("Syntax error near
// "for"", "Unterminated string").
struct SyntaxError {
    std::size_t line = 1;
    std::size_t column = 0; // 0: no column known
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
    bool next(Token& out, LexMode mode = LexMode::Command);
    // Reads again from the start of `token` (one this lexer gave).
    void rewind(const Token& token);
    const std::optional<SyntaxError>& error() const { return error_; }

private:
    void advanceTo(std::size_t position); // keeps line and column up to date
    std::string_view source_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    std::optional<SyntaxError> error_;
};

// The whole text at once, in command mode, with the rules below.
// Comments (// to end of line, /* ... */) are skipped. A string ends on its line: a raw line
// break before the closing quote makes it unterminated. Escapes \n \t \r \" \\ are decoded;
// any other backslash pair stands for the character after the backslash. Lines end at LF,
// CRLF or a lone CR, each counting one line; a carriage return is white space.
LexResult lex(std::string_view source);

// True for the text of a number token: optional '-', digits with an optional fraction (or a
// fraction alone), optional exponent.
bool isNumberText(std::string_view text);

// True for a name that may open a statement or name a procedure: [A-Za-z_][A-Za-z0-9_]*.
bool isIdentifier(std::string_view text);

} // namespace qel::mel
