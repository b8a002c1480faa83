#include "mel_parser.h"

#include "mel_messages.h"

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
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    ParseResult run() {
        ParseResult result;
        while (!error_ && peek().kind != TokenKind::End) {
            const Token& t = peek();
            if (t.kind == TokenKind::Semicolon) {
                ++pos_;
            } else if (isKeyword(t)) {
                if (auto def = procedure()) result.script.statements.emplace_back(std::move(*def));
            } else if (auto call = invocation(/*topLevel=*/true)) {
                result.script.statements.emplace_back(std::move(*call));
            }
        }
        if (error_) {
            result.script.statements.clear();
            result.error = std::move(error_);
        }
        return result;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // The parser never looks back: what it takes it may move from.
    Token& take() {
        Token& t = tokens_[pos_];
        if (t.kind != TokenKind::End) ++pos_;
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

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::optional<SyntaxError> error_;
};

} // namespace

ParseResult parse(std::string_view source) {
    LexResult lexed = lex(source);
    if (lexed.error) {
        ParseResult result;
        result.error = std::move(lexed.error);
        return result;
    }
    return Parser(std::move(lexed.tokens)).run();
}

} // namespace qel::mel
