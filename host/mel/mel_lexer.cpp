#include "mel_lexer.h"

#include "mel_messages.h"

namespace qel::mel {
namespace {

// Explicit sets rather than <cctype>: input bytes may be negative chars.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// A line ends at LF, CRLF or a lone CR (old Mac text).
bool endsLine(char c) {
    return c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// What ends a bare run of a command's arguments.
bool endsRun(char c) {
    return isSpace(c) || c == ';' || c == '{' || c == '}' || c == '(' || c == ')' || c == '"' ||
           c == '`';
}
bool opensComment(std::string_view s, std::size_t i) {
    return s[i] == '/' && i + 1 < s.size() && (s[i + 1] == '/' || s[i + 1] == '*');
}

std::size_t skipDigits(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigit(t[i]))
        ++i;
    return i;
}

std::size_t skipIdentifier(std::string_view t, std::size_t i) {
    while (i < t.size() && (isLetter(t[i]) || isDigit(t[i])))
        ++i;
    return i;
}

char decodeEscape(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    default:
        return c; // covers \" and \\ too
    }
}

// An unsigned number in an expression: digits with an optional fraction, or a fraction
// alone, and an optional exponent. Returns its end (== i when there is none).
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 0x1F: "0x" or "0X" and at least one hexadecimal digit. Returns its end (== i when there is
// none).
std::size_t scanHex(std::string_view s, std::size_t i) {
    if (i + 2 >= s.size() || s[i] != '0' || (s[i + 1] != 'x' && s[i + 1] != 'X') ||
        !isHexDigit(s[i + 2]))
        return i;
    std::size_t end = i + 2;
    while (end < s.size() && isHexDigit(s[end]))
        ++end;
    return end;
}

std::size_t scanNumber(std::string_view s, std::size_t i) {
    if (const std::size_t hex = scanHex(s, i); hex > i) return hex;
    const std::size_t start = i;
    i = skipDigits(s, i);
    bool digits = i > start;
    if (i < s.size() && s[i] == '.' && (digits || (i + 1 < s.size() && isDigit(s[i + 1])))) {
        const std::size_t fraction = ++i;
        i = skipDigits(s, i);
        digits = digits || i > fraction;
    }
    if (!digits) return start;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        const std::size_t end = skipDigits(s, e);
        if (end > e) i = end;
    }
    return i;
}

constexpr std::string_view kTwoCharOperators[] = {"<=", ">=", "==", "!=", "&&", "||",
                                                  "+=", "-=", "*=", "/=", "++", "--"};
constexpr std::string_view kOneCharOperators = "+-*/%^<>!=";

} // namespace

bool isNumberText(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const std::size_t intStart = i;
    i = skipDigits(t, i);
    bool digits = i > intStart;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fracStart = ++i;
        i = skipDigits(t, i);
        digits = digits || i > fracStart;
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t expStart = i;
        i = skipDigits(t, i);
        if (i == expStart) return false;
    }
    return i == t.size();
}

bool isIdentifier(std::string_view t) {
    if (t.empty() || !isLetter(t[0])) return false;
    for (char c : t)
        if (!isLetter(c) && !isDigit(c)) return false;
    return true;
}

void Lexer::advanceTo(std::size_t position) {
    for (std::size_t k = position_; k < position; ++k) {
        if (source_[k] == '\n' ||
            (source_[k] == '\r' && (k + 1 == source_.size() || source_[k + 1] != '\n'))) {
            ++line_;
            column_ = 1;
        } else if (!continuationByte(source_[k])) {
            ++column_;
        }
    }
    position_ = position;
}

void Lexer::rewind(const Token& token) {
    if (error_) return;
    position_ = token.offset;
    line_ = token.line;
    column_ = token.column;
}

bool Lexer::next(Token& out, LexMode mode) {
    const std::string_view s = source_;
    const std::size_t n = s.size();
    auto fail = [&](std::size_t line, std::size_t column, std::string message) {
        error_ = SyntaxError{line, column, std::move(message)};
        position_ = n;
        return false;
    };
    if (error_) return false;
    bool spaced = position_ == 0;
    while (position_ < n) {
        const std::size_t i = position_;
        const char c = s[i];
        if (isSpace(c)) {
            advanceTo(i + 1);
            spaced = true;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            const std::size_t eol = s.find_first_of("\r\n", i);
            advanceTo(eol == std::string_view::npos ? n : eol);
            spaced = true;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t line = line_, column = column_;
            const std::size_t close = s.find("*/", i + 2);
            if (close == std::string_view::npos)
                return fail(line, column, text::unterminatedComment());
            advanceTo(close + 2);
            spaced = true;
            continue;
        }
        Token token{TokenKind::End, {}, line_, column_, i, spaced};
        auto finish = [&](TokenKind kind, std::size_t end, bool keepText = true) {
            token.kind = kind;
            if (keepText) token.text.assign(s.substr(i, end - i));
            advanceTo(end);
            out = std::move(token);
            return true;
        };
        if (c == '"') {
            std::size_t k = i + 1;
            bool closed = false;
            while (k < n && !endsLine(s[k])) {
                if (s[k] == '"') {
                    closed = true;
                    ++k;
                    break;
                }
                if (s[k] == '\\') {
                    if (k + 1 >= n || endsLine(s[k + 1])) break;
                    token.text += decodeEscape(s[k + 1]);
                    k += 2;
                } else {
                    token.text += s[k++];
                }
            }
            if (!closed) return fail(token.line, token.column, text::unterminatedString());
            return finish(TokenKind::String, k, /*keepText=*/false);
        }
        switch (c) {
        case ';':
            return finish(TokenKind::Semicolon, i + 1);
        case '{':
            return finish(TokenKind::LeftBrace, i + 1);
        case '}':
            return finish(TokenKind::RightBrace, i + 1);
        case '(':
            return finish(TokenKind::LeftParen, i + 1);
        case ')':
            return finish(TokenKind::RightParen, i + 1);
        case '`':
            return finish(TokenKind::Backquote, i + 1);
        default:
            break;
        }
        if (c == '$' && i + 1 < n && isLetter(s[i + 1]))
            return finish(TokenKind::Variable, skipIdentifier(s, i + 1));
        if (mode == LexMode::Command) {
            // A bare run: everything up to white space, punctuation or a comment.
            std::size_t end = i;
            while (end < n && !endsRun(s[end]) && !opensComment(s, end))
                ++end;
            const std::string_view run = s.substr(i, end - i);
            TokenKind kind = TokenKind::Word;
            if (isNumberText(run) || (!run.empty() && scanHex(run, 0) == run.size()))
                kind = TokenKind::Number;
            else if (run.size() > 1 && run[0] == '-' && isLetter(run[1]))
                kind = TokenKind::Flag;
            return finish(kind, end);
        }
        if (isLetter(c)) return finish(TokenKind::Word, skipIdentifier(s, i));
        if (const std::size_t end = scanNumber(s, i); end > i)
            return finish(TokenKind::Number, end);
        switch (c) {
        case '[':
            return finish(TokenKind::LeftBracket, i + 1);
        case ']':
            return finish(TokenKind::RightBracket, i + 1);
        case ',':
            return finish(TokenKind::Comma, i + 1);
        case ':':
            return finish(TokenKind::Colon, i + 1);
        case '?':
            return finish(TokenKind::Question, i + 1);
        case '.':
            return finish(TokenKind::Operator, i + 1);
        default:
            break;
        }
        const std::string_view two = s.substr(i, 2);
        if (two == "<<") return finish(TokenKind::VectorOpen, i + 2);
        if (two == ">>") return finish(TokenKind::VectorClose, i + 2);
        for (std::string_view op : kTwoCharOperators)
            if (two == op) return finish(TokenKind::Operator, i + 2);
        if (kOneCharOperators.find(c) != std::string_view::npos)
            return finish(TokenKind::Operator, i + 1);
        std::size_t end = i + 1;
        while (end < n && continuationByte(s[end]))
            ++end;
        return finish(TokenKind::Other, end);
    }
    out = Token{TokenKind::End, {}, line_, column_, n, spaced};
    return true;
}

LexResult lex(std::string_view s) {
    LexResult result;
    Lexer lexer(s);
    Token token;
    while (lexer.next(token)) {
        const bool end = token.kind == TokenKind::End;
        result.tokens.push_back(std::move(token));
        if (end) return result;
    }
    result.tokens.clear();
    result.error = lexer.error();
    return result;
}

} // namespace qel::mel
