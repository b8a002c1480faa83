#include "mel_parser.h"

#include "mel_messages.h"

#include <functional>
#include <utility>

namespace qel::mel {
namespace {

bool isArgument(TokenKind k) {
    return k == TokenKind::Flag || k == TokenKind::String || k == TokenKind::Number ||
           k == TokenKind::Word;
}

bool isKeyword(const Token& t) {
    return t.kind == TokenKind::Word && (t.text == "global" || t.text == "proc");
}

// Recursive descent is not needed: procedures do not nest, so one loop per level suffices
// and no input can exhaust the stack.
class Parser {
public:
    Parser(std::string_view source, const std::function<bool(Statement&)>& onStatement)
        : lexer_(source), onStatement_(onStatement) {
        advance();
    }

    // A fault of the lexer anywhere in the text comes first, as if the whole text were split
    // into tokens before parsing: the rest of the text is still read after a parse error.
    std::optional<SyntaxError> run() {
        while (!error_ && peek().kind != TokenKind::End) {
            const Token& t = peek();
            if (t.kind == TokenKind::Semicolon) {
                take();
            } else if (isKeyword(t)) {
                if (auto def = procedure()) deliver(Statement(std::move(*def)));
            } else if (auto call = invocation(/*topLevel=*/true)) {
                deliver(Statement(std::move(*call)));
            }
        }
        Token rest;
        while (!lexer_.error() && current_.kind != TokenKind::End && lexer_.next(rest) &&
               rest.kind != TokenKind::End) {
        }
        if (lexer_.error()) return lexer_.error();
        return error_;
    }

private:
    void deliver(Statement statement) {
        if (delivering_) delivering_ = onStatement_(statement);
    }
    void advance() {
        if (!lexer_.next(current_)) current_ = Token{TokenKind::End, {}, current_.line};
    }
    const Token& peek() const { return current_; }
    // The parser never looks back: what it takes is moved out.
    Token take() {
        Token t = std::move(current_);
        if (t.kind == TokenKind::End) {
            current_ = t;
        } else {
            advance();
        }
        return t;
    }
    bool expect(TokenKind kind) {
        if (peek().kind == kind) {
            take();
            return true;
        }
        fail();
        return false;
    }
    void fail() {
        if (!error_) error_ = SyntaxError{peek().line, text::syntaxError()};
    }

    std::optional<ProcedureDefinition> procedure() {
        ProcedureDefinition def;
        def.line = peek().line;
        if (peek().text == "global") {
            take();
            if (peek().kind != TokenKind::Word || peek().text != "proc") {
                fail();
                return std::nullopt;
            }
        } else {
            def.global = false;
        }
        take(); // "proc"
        if (peek().kind != TokenKind::Word || !isIdentifier(peek().text) || isKeyword(peek())) {
            fail();
            return std::nullopt;
        }
        def.name = std::move(take().text);
        if (!expect(TokenKind::LeftParen) || !expect(TokenKind::RightParen) ||
            !expect(TokenKind::LeftBrace))
            return std::nullopt;
        while (peek().kind != TokenKind::RightBrace) {
            if (peek().kind == TokenKind::Semicolon) {
                take();
                continue;
            }
            if (isKeyword(peek())) {
                fail();
                return std::nullopt;
            }
            auto call = invocation(/*topLevel=*/false);
            if (!call) return std::nullopt;
            def.body.push_back(std::move(*call));
        }
        take(); // "}"
        return def;
    }

    std::optional<Invocation> invocation(bool topLevel) {
        if (peek().kind != TokenKind::Word || !isIdentifier(peek().text)) {
            fail();
            return std::nullopt;
        }
        Invocation call;
        call.line = peek().line;
        call.name = std::move(take().text);
        if (peek().kind == TokenKind::LeftParen) {
            take();
            if (!expect(TokenKind::RightParen)) return std::nullopt;
        } else {
            while (isArgument(peek().kind))
                call.arguments.push_back(std::move(take()));
        }
        if (peek().kind == TokenKind::Semicolon) {
            take();
        } else if (!(topLevel && peek().kind == TokenKind::End)) {
            fail();
            return std::nullopt;
        }
        return call;
    }

    Lexer lexer_;
    const std::function<bool(Statement&)>& onStatement_;
    Token current_;
    bool delivering_ = true;
    std::optional<SyntaxError> error_;
};

} // namespace

std::optional<SyntaxError> parseEach(std::string_view source,
                                     const std::function<bool(Statement&)>& onStatement) {
    return Parser(source, onStatement).run();
}

ParseResult parse(std::string_view source) {
    ParseResult result;
    result.error = parseEach(source, [&result](Statement& statement) {
        result.script.statements.push_back(std::move(statement));
        return true;
    });
    if (result.error) result.script.statements.clear();
    return result;
}

} // namespace qel::mel
