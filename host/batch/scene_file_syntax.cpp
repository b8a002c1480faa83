#include "scene_file_syntax.h"

#include "mel_lexer.h"

namespace qel::batch {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Ends a word: white space, quotes, separators and brackets.
bool endsWord(char c) {
    return isBlank(c) || c == '"' || c == ';' || c == '(' || c == ')' || c == '{' || c == '}' ||
           c == ',';
}

} // namespace

SceneStatementReader::SceneStatementReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") position_ = start_ = 3;
}

bool SceneStatementReader::skipBlank() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '\n') {
            ++line_;
            ++position_;
        } else if (isBlank(c)) {
            ++position_;
        } else if (c == '/' && position_ + 1 < text_.size() && text_[position_ + 1] == '/') {
            const std::size_t end = text_.find('\n', position_);
            position_ = end == std::string_view::npos ? text_.size() : end;
        } else if (c == '/' && position_ + 1 < text_.size() && text_[position_ + 1] == '*') {
            const std::size_t startLine = line_;
            const std::size_t end = text_.find("*/", position_ + 2);
            if (end == std::string_view::npos) {
                error_ = SceneSyntaxError{startLine, "A comment is never closed (\"/*\" without "
                                                     "\"*/\")"};
                return false;
            }
            for (std::size_t i = position_; i < end; ++i)
                if (text_[i] == '\n') ++line_;
            position_ = end + 2;
        } else {
            return true;
        }
    }
    return true;
}

bool SceneStatementReader::next(RawStatement* statement, std::vector<SceneToken>* tokens) {
    tokens->clear();
    const std::size_t spanBegin = position_;
    if (!skipBlank()) return false;
    if (position_ >= text_.size()) {
        position_ = spanBegin; // what follows the last statement stays with the file's end
        return false;
    }
    statement->spanBegin = spanBegin;
    statement->begin = position_;
    statement->line = line_;
    int depth = 0; // braces and parentheses open
    std::size_t parenLine = line_;
    while (true) {
        if (!skipBlank()) return false;
        if (position_ >= text_.size()) {
            error_ = SceneSyntaxError{
                depth > 0 ? parenLine : line_,
                depth > 0 ? "The file ends early, inside a value: a parenthesis or brace is "
                            "never closed (cut short?)"
                          : "The file ends early, inside a statement: its ';' is missing (cut "
                            "short?)"};
            return false;
        }
        const char c = text_[position_];
        SceneToken token;
        token.offset = position_;
        token.line = line_;
        if (c == ';' && depth == 0) {
            ++position_;
            break;
        }
        if (c == '"') {
            std::size_t i = position_ + 1;
            while (i < text_.size() && text_[i] != '"' && text_[i] != '\n') {
                if (text_[i] == '\\' && i + 1 < text_.size() && text_[i + 1] != '\n') ++i;
                ++i;
            }
            if (i >= text_.size() || text_[i] != '"') {
                error_ = SceneSyntaxError{line_, i >= text_.size()
                                                     ? "The file ends early, inside a string "
                                                       "(cut short?)"
                                                     : "Unterminated string"};
                return false;
            }
            token.kind = SceneToken::Kind::String;
            token.length = i + 1 - position_;
            position_ = i + 1;
        } else if (c == '(' || c == '{') {
            if (depth == 0) parenLine = line_;
            ++depth;
            token.kind = c == '(' ? SceneToken::Kind::LeftParen : SceneToken::Kind::LeftBrace;
            token.length = 1;
            ++position_;
        } else if (c == ')' || c == '}') {
            if (depth == 0) {
                error_ = SceneSyntaxError{line_, std::string("Unexpected '") + c + "'"};
                return false;
            }
            --depth;
            token.kind = c == ')' ? SceneToken::Kind::RightParen : SceneToken::Kind::RightBrace;
            token.length = 1;
            ++position_;
        } else if (c == ',' || c == ';') {
            // A separator in a list; a ';' inside brackets would be a fault the value's own
            // reading reports.
            ++position_;
            continue;
        } else {
            std::size_t i = position_;
            while (i < text_.size() && !endsWord(text_[i])) {
                // A comment may follow a word directly.
                if (text_[i] == '/' && i + 1 < text_.size() &&
                    (text_[i + 1] == '/' || text_[i + 1] == '*') && i > position_)
                    break;
                ++i;
            }
            token.kind = SceneToken::Kind::Word;
            token.length = i - position_;
            position_ = i;
        }
        tokens->push_back(token);
        if (tokens->size() == 1 && token.kind == SceneToken::Kind::Word) {
            const std::string_view word = rawTokenText(text_, token);
            if (word == "proc" || word == "global") {
                error_ = SceneSyntaxError{line_, "A scene file holds no procedures"};
                return false;
            }
        }
    }
    statement->end = position_;
    // The rest of the line goes with the statement when it holds only blanks or a comment.
    std::size_t i = position_;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\r'))
        ++i;
    if (i + 1 < text_.size() && text_[i] == '/' && text_[i + 1] == '/') {
        const std::size_t end = text_.find('\n', i);
        i = end == std::string_view::npos ? text_.size() : end;
    }
    if (i < text_.size() && text_[i] == '\n') {
        position_ = i + 1;
        ++line_;
    } else if (i >= text_.size()) {
        position_ = i;
    }
    statement->spanEnd = position_;
    if (tokens->empty() || tokens->front().kind != SceneToken::Kind::Word) {
        error_ = SceneSyntaxError{statement->line, "A statement must begin with a command name"};
        return false;
    }
    return true;
}

std::string_view rawTokenText(std::string_view text, const SceneToken& token) {
    return text.substr(token.offset, token.length);
}

std::string tokenText(std::string_view text, const SceneToken& token) {
    const std::string_view raw = rawTokenText(text, token);
    if (token.kind != SceneToken::Kind::String) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\' && i + 2 < raw.size()) {
            c = raw[++i];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            default:
                break;
            }
        }
        out += c;
    }
    return out;
}

bool isFlagWord(std::string_view word) {
    return word.size() >= 2 && word[0] == '-' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

std::vector<mel::Argument> statementArguments(std::string_view text,
                                              const std::vector<SceneToken>& tokens) {
    using Kind = SceneToken::Kind;
    std::vector<mel::Argument> out;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const SceneToken& t = tokens[i];
        switch (t.kind) {
        case Kind::String:
            out.emplace_back(mel::TokenKind::String, tokenText(text, t), t.line);
            break;
        case Kind::Word: {
            const std::string word(rawTokenText(text, t));
            const mel::TokenKind kind = isFlagWord(word)          ? mel::TokenKind::Flag
                                        : mel::isNumberText(word) ? mel::TokenKind::Number
                                                                  : mel::TokenKind::Word;
            out.emplace_back(kind, word, t.line);
            break;
        }
        case Kind::LeftBrace:
        case Kind::RightBrace:
            break; // a list's items stand as arguments of their own
        case Kind::LeftParen: {
            // Strings joined by '+', parentheses around any part of it: one string.
            std::string joined;
            int depth = 1;
            bool wantString = true;
            const std::size_t line = t.line;
            for (++i; i < tokens.size() && depth > 0; ++i) {
                const SceneToken& u = tokens[i];
                if (u.kind == Kind::LeftParen) {
                    ++depth;
                } else if (u.kind == Kind::RightParen) {
                    --depth;
                } else if (u.kind == Kind::String && wantString) {
                    joined += tokenText(text, u);
                    wantString = false;
                } else if (u.kind == Kind::Word && rawTokenText(text, u) == "+" && !wantString) {
                    wantString = true;
                } else {
                    throw mel::MelError("A value in parentheses must be strings joined by '+'",
                                        u.line);
                }
            }
            --i;
            if (wantString)
                throw mel::MelError("A value in parentheses must be strings joined by '+'", line);
            out.emplace_back(mel::TokenKind::String, std::move(joined), line);
            break;
        }
        case Kind::RightParen:
            throw mel::MelError("Unexpected ')'", t.line);
        }
    }
    return out;
}

} // namespace qel::batch
