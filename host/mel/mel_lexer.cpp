#include "mel_lexer.h"

#include "mel_messages.h"

namespace qel::mel {
namespace {

// Explicit sets rather than <cctype>: input bytes may be negative chars.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isPunctuation(char c) {
    return c == ';' || c == '{' || c == '}' || c == '(' || c == ')' || c == '"';
}
bool opensComment(std::string_view s, std::size_t i) {
    return s[i] == '/' && i + 1 < s.size() && (s[i + 1] == '/' || s[i + 1] == '*');
}

std::size_t skipDigits(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigit(t[i]))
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

bool Lexer::next(Token& out) {
    const std::string_view s = source_;
    const std::size_t n = s.size();
    std::size_t& i = position_;
    auto fail = [&](std::size_t at, std::string message) {
        error_ = SyntaxError{at, std::move(message)};
        i = n;
        return false;
    };
    if (error_) return false;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line_;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t startLine = line_;
            const std::size_t close = s.find("*/", i + 2);
            if (close == std::string_view::npos)
                return fail(startLine, text::unterminatedComment());
            for (std::size_t k = i; k < close; ++k)
                if (s[k] == '\n') ++line_;
            i = close + 2;
        } else if (c == '"') {
            Token token{TokenKind::String, {}, line_};
            ++i;
            bool closed = false;
            while (i < n && s[i] != '\n') {
                if (s[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (s[i] == '\\') {
                    if (i + 1 >= n || s[i + 1] == '\n') break;
                    token.text += decodeEscape(s[i + 1]);
                    i += 2;
                } else {
                    token.text += s[i++];
                }
            }
            if (!closed) return fail(token.line, text::unterminatedString());
            out = std::move(token);
            return true;
        } else if (isPunctuation(c)) {
            static constexpr TokenKind kinds[] = {TokenKind::Semicolon, TokenKind::LeftBrace,
                                                  TokenKind::RightBrace, TokenKind::LeftParen,
                                                  TokenKind::RightParen};
            const std::size_t index = std::string_view(";{}()").find(c);
            out = Token{kinds[index], std::string(1, c), line_};
            ++i;
            return true;
        } else {
            // A bare run: everything up to white space, punctuation or a comment.
            const std::size_t start = i;
            while (i < n && !isSpace(s[i]) && !isPunctuation(s[i]) && !opensComment(s, i))
                ++i;
            const std::string_view run = s.substr(start, i - start);
            TokenKind kind = TokenKind::Word;
            if (isNumberText(run))
                kind = TokenKind::Number;
            else if (run.size() > 1 && run[0] == '-' && isLetter(run[1]))
                kind = TokenKind::Flag;
            out = Token{kind, std::string(run), line_};
            return true;
        }
    }
    out = Token{TokenKind::End, {}, line_};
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
