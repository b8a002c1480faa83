#include "mel_script_parser.h"

#include "mel_messages.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace qel::mel {
namespace {

// Ends parsing at the first fault (the message is already kept).
struct Stop {};

bool isAssignmentOperator(const Token& t) {
    return t.kind == TokenKind::Operator &&
           (t.text == "=" || t.text == "+=" || t.text == "-=" || t.text == "*=" || t.text == "/=");
}

bool isStatementKeyword(std::string_view w) {
    static constexpr std::string_view words[] = {"if",     "else",   "for",     "while", "do",
                                                 "switch", "case",   "default", "break", "continue",
                                                 "return", "global", "proc",    "int",   "float",
                                                 "string", "vector", "in",      "matrix"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// Words that steer control flow are reserved: `print $i for;` is a syntax error, not a
// second argument. Type names stay words (`-type float`).
bool isControlKeyword(std::string_view w) {
    static constexpr std::string_view words[] = {"if",     "else", "for",     "while", "do",
                                                 "switch", "case", "default", "break", "continue",
                                                 "return", "proc", "global"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// A vector, matrix or array literal among a command's arguments (`print <<1, 2, 3>>`), read
// again as an expression.
bool opensLiteral(const Token& t) {
    return t.kind == TokenKind::LeftBrace ||
           (t.kind == TokenKind::Word && t.text.compare(0, 2, "<<") == 0);
}

// What may stand as a command's argument, read in command mode.
bool opensArgument(const Token& t) {
    switch (t.kind) {
    case TokenKind::LeftBrace:
        return true;
    case TokenKind::Word:
        return !isControlKeyword(t.text);
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Flag:
    case TokenKind::Variable:
    case TokenKind::LeftParen:
    case TokenKind::Backquote:
        return true;
    default:
        return false;
    }
}

// $a, $a[i], and a matrix's element $m[i][j].
bool isLvalue(const Expr& e) {
    if (e.kind == ExprKind::Variable) return true;
    if (e.kind != ExprKind::Index) return false;
    const Expr& base = *e.operands[0];
    return base.kind == ExprKind::Variable ||
           (base.kind == ExprKind::Index && base.operands[0]->kind == ExprKind::Variable);
}

// `setParent..;`: a command's name runs straight into its first argument.
bool namePrefixesArgument(std::string_view run) {
    const std::size_t dot = run.find('.');
    return dot != std::string_view::npos && dot > 0 && isIdentifier(run.substr(0, dot));
}

// The words the language takes as constants in expressions.
std::optional<int> booleanConstant(std::string_view w) {
    if (w == "true" || w == "on" || w == "yes") return 1;
    if (w == "false" || w == "off" || w == "no") return 0;
    return std::nullopt;
}

bool isDeclarationType(std::string_view w) {
    return isTypeKeyword(w) || w == "matrix";
}

class ScriptParser {
public:
    explicit ScriptParser(std::string_view source) : lexer_(source) {}

    std::optional<SyntaxError> run(const std::function<bool(TopLevelItem&)>& onItem) {
        bool delivering = true;
        try {
            while (peek(LexMode::Command).kind != TokenKind::End) {
                TopLevelItem item = topLevelItem();
                if (delivering && (item.statement || item.procedure)) delivering = onItem(item);
            }
        } catch (const Stop&) {
        }
        // A fault of the lexer further on comes first.
        if (!lexer_.error()) {
            if (have_) lexer_.rewind(current_);
            Token rest;
            while (lexer_.next(rest) && rest.kind != TokenKind::End) {
            }
        }
        if (lexer_.error()) return lexer_.error();
        return error_;
    }

private:
    // --- tokens ---------------------------------------------------------------------------
    const Token& peek(LexMode mode) {
        if (have_ && mode_ == mode) return current_;
        if (have_) lexer_.rewind(current_);
        if (!lexer_.next(current_, mode)) throw Stop{};
        have_ = true;
        mode_ = mode;
        return current_;
    }
    Token take(LexMode mode) {
        peek(mode);
        if (current_.kind == TokenKind::End) return current_; // End stays
        have_ = false;
        return std::move(current_);
    }
    bool peekIs(LexMode mode, TokenKind kind) { return peek(mode).kind == kind; }
    bool peekWord(LexMode mode, std::string_view word) {
        const Token& t = peek(mode);
        return t.kind == TokenKind::Word && t.text == word;
    }
    bool peekOperator(std::string_view op) {
        const Token& t = peek(LexMode::Expression);
        return t.kind == TokenKind::Operator && t.text == op;
    }
    Token expect(TokenKind kind, LexMode mode = LexMode::Expression) {
        if (peek(mode).kind != kind) fail();
        return take(mode);
    }
    void expectWord(std::string_view word) {
        if (!peekWord(LexMode::Expression, word)) fail();
        take(LexMode::Expression);
    }
    // Reads `t`, a token taken already, and what follows it again.
    void putBack(const Token& t) {
        lexer_.rewind(t);
        have_ = false;
    }
    [[noreturn]] void fail() { failAt(current_, text::syntaxErrorNear(nearText(current_))); }
    [[noreturn]] void failAt(const Token& t, std::string message) {
        if (!error_) error_ = SyntaxError{t.line, t.column, std::move(message)};
        throw Stop{};
    }
    static std::string nearText(const Token& t) {
        if (t.kind == TokenKind::End) return {};
        return t.text;
    }
    static Position at(const Token& t) { return Position{t.line, t.column}; }

    // Counts one level of nesting for as long as it lives.
    class Nest {
    public:
        explicit Nest(ScriptParser& p) : p_(p) {
            if (++p_.depth_ > kMaxNesting) {
                const Token& t = p_.current_;
                p_.failAt(t, text::nestingTooDeep(kMaxNesting, nearText(t)));
            }
        }
        ~Nest() { --p_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        ScriptParser& p_;
    };

    ExprPtr node(ExprKind kind, Position position, std::string text = {}) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->position = position;
        e->text = std::move(text);
        return e;
    }
    void add(Expr& parent, ExprPtr child, const Token& where) {
        parent.height = std::max(parent.height, child->height + 1);
        if (parent.height > kMaxExpressionHeight)
            failAt(where, text::expressionTooDeep(kMaxExpressionHeight, nearText(where)));
        parent.operands.push_back(std::move(child));
    }

    // --- top level and statements ---------------------------------------------------------
    TopLevelItem topLevelItem() {
        TopLevelItem item;
        const Token& t = peek(LexMode::Command);
        if (t.kind == TokenKind::Word && (t.text == "global" || t.text == "proc")) {
            const Token first = take(LexMode::Command);
            if (first.text == "proc" || peekWord(LexMode::Command, "proc")) {
                item.procedure = procedure(first);
                return item;
            }
            item.statement = declaration(first, /*global=*/true, /*topLevel=*/true);
            return item;
        }
        item.statement = statement(/*topLevel=*/true);
        return item;
    }

    std::shared_ptr<ProcedureSyntax> procedure(const Token& first) {
        auto proc = std::make_shared<ProcedureSyntax>();
        proc->position = at(first);
        proc->global = first.text == "global";
        if (proc->global) take(LexMode::Command); // "proc"
        const Token& t = peek(LexMode::Expression);
        if (t.kind == TokenKind::Word && isTypeKeyword(t.text)) {
            proc->returns = true;
            proc->returnType = typeName(take(LexMode::Expression));
            if (peekIs(LexMode::Expression, TokenKind::LeftBracket)) {
                take(LexMode::Expression);
                expect(TokenKind::RightBracket);
                proc->returnType.array = true;
            }
        }
        const Token& name = peek(LexMode::Expression);
        if (name.kind != TokenKind::Word || isStatementKeyword(name.text)) fail();
        proc->name = take(LexMode::Expression).text;
        expect(TokenKind::LeftParen);
        if (!peekIs(LexMode::Expression, TokenKind::RightParen)) {
            while (true) {
                const Token& type = peek(LexMode::Expression);
                if (type.kind != TokenKind::Word || !isTypeKeyword(type.text)) fail();
                Parameter parameter;
                parameter.type = typeName(take(LexMode::Expression));
                parameter.name = expect(TokenKind::Variable).text;
                if (peekIs(LexMode::Expression, TokenKind::LeftBracket)) {
                    take(LexMode::Expression);
                    expect(TokenKind::RightBracket);
                    parameter.type.array = true;
                }
                proc->parameters.push_back(std::move(parameter));
                if (!peekIs(LexMode::Expression, TokenKind::Comma)) break;
                take(LexMode::Expression);
            }
        }
        expect(TokenKind::RightParen);
        if (!peekIs(LexMode::Command, TokenKind::LeftBrace)) fail();
        proc->body = block();
        return proc;
    }

    static TypeName typeName(const Token& t) {
        TypeName type;
        if (t.text == "float")
            type.base = DataType::Float;
        else if (t.text == "string")
            type.base = DataType::String;
        else if (t.text == "vector")
            type.base = DataType::Vector;
        else if (t.text == "matrix")
            type.base = DataType::Matrix;
        return type;
    }

    // `;` ends a statement; the last one of the text may go without.
    void terminator(bool topLevel) {
        const Token& t = peek(LexMode::Command);
        if (t.kind == TokenKind::Semicolon) {
            take(LexMode::Command);
            return;
        }
        if (topLevel && t.kind == TokenKind::End) return;
        fail();
    }

    StmtPtr make(StmtKind kind, const Token& where) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->position = at(where);
        return s;
    }

    StmtPtr block() {
        const Token open = take(LexMode::Command);
        StmtPtr s = make(StmtKind::Block, open);
        while (!peekIs(LexMode::Command, TokenKind::RightBrace)) {
            if (peekIs(LexMode::Command, TokenKind::End)) fail();
            s->body.push_back(statement(false));
        }
        take(LexMode::Command);
        return s;
    }

    StmtPtr statement(bool topLevel) {
        Nest nest(*this);
        const Token& t = peek(LexMode::Command);
        switch (t.kind) {
        case TokenKind::Semicolon:
            return make(StmtKind::Empty, take(LexMode::Command));
        case TokenKind::LeftBrace:
            return block();
        case TokenKind::Word: {
            // A type opens a declaration, written against its variable too (`float$r`), unless
            // it is a cast in function syntax (`int($f) + 1;`).
            const Token type = peek(LexMode::Expression);
            if (type.kind == TokenKind::Word && isDeclarationType(type.text)) {
                take(LexMode::Expression);
                if (type.text == "matrix" || !peekIs(LexMode::Expression, TokenKind::LeftParen))
                    return declaration(type, false, topLevel);
                putBack(type);
                break;
            }
            peek(LexMode::Command);
            if (isStatementKeyword(t.text)) return keywordStatement(topLevel);
            if (isIdentifier(t.text) || namePrefixesArgument(t.text)) {
                StmtPtr s = make(StmtKind::Expression, t);
                s->expression = call(/*inBackquotes=*/false);
                // A call in function syntax may go on as an expression: `size($a) + 1;`.
                terminator(topLevel);
                return s;
            }
            break;
        }
        default:
            break;
        }
        const Token& first = peek(LexMode::Expression);
        StmtPtr s = make(StmtKind::Expression, first);
        s->expression = expression();
        terminator(topLevel);
        return s;
    }

    StmtPtr keywordStatement(bool topLevel) {
        const Token word = take(LexMode::Command);
        const std::string& w = word.text;
        if (w == "global") return declaration(word, true, topLevel);
        if (w == "if") {
            StmtPtr s = make(StmtKind::If, word);
            s->expression = condition();
            s->body.push_back(statement(false));
            if (peekWord(LexMode::Command, "else")) {
                take(LexMode::Command);
                s->body.push_back(statement(false));
            }
            return s;
        }
        if (w == "while") {
            StmtPtr s = make(StmtKind::While, word);
            s->expression = condition();
            s->body.push_back(statement(false));
            return s;
        }
        if (w == "do") {
            StmtPtr s = make(StmtKind::DoWhile, word);
            s->body.push_back(statement(false));
            if (!peekWord(LexMode::Command, "while")) fail();
            take(LexMode::Command);
            s->expression = condition();
            terminator(topLevel);
            return s;
        }
        if (w == "for") return forStatement(word);
        if (w == "switch") return switchStatement(word);
        if (w == "break" || w == "continue") {
            StmtPtr s = make(w == "break" ? StmtKind::Break : StmtKind::Continue, word);
            terminator(topLevel);
            return s;
        }
        if (w == "return") {
            StmtPtr s = make(StmtKind::Return, word);
            const TokenKind next = peek(LexMode::Command).kind;
            if (next != TokenKind::Semicolon && next != TokenKind::End &&
                next != TokenKind::RightBrace)
                s->expression = expression();
            terminator(topLevel);
            return s;
        }
        failAt(word, text::syntaxErrorNear(word.text)); // proc, else, case, default, in
    }

    ExprPtr condition() {
        expect(TokenKind::LeftParen);
        ExprPtr e = expression();
        expect(TokenKind::RightParen);
        return e;
    }

    StmtPtr declaration(const Token& first, bool global, bool topLevel) {
        Token typeWord = first;
        if (global) {
            const Token& t = peek(LexMode::Expression);
            if (t.kind != TokenKind::Word || !isDeclarationType(t.text)) fail();
            typeWord = take(LexMode::Expression);
        }
        StmtPtr s = make(StmtKind::Declaration, first);
        s->global = global;
        s->type = typeName(typeWord);
        while (true) {
            const Token name = expect(TokenKind::Variable);
            Declarator d;
            d.name = name.text;
            d.position = at(name);
            if (s->type.base == DataType::Matrix) {
                // $m[ROWS][COLUMNS]; sizes left out are the interpreter's error to report.
                for (ExprPtr* size : {&d.size, &d.columns}) {
                    if (!peekIs(LexMode::Expression, TokenKind::LeftBracket)) break;
                    take(LexMode::Expression);
                    if (!peekIs(LexMode::Expression, TokenKind::RightBracket)) *size = expression();
                    expect(TokenKind::RightBracket);
                }
            } else if (peekIs(LexMode::Expression, TokenKind::LeftBracket)) {
                take(LexMode::Expression);
                d.array = true;
                if (!peekIs(LexMode::Expression, TokenKind::RightBracket)) d.size = expression();
                expect(TokenKind::RightBracket);
            }
            if (peekOperator("=")) {
                take(LexMode::Expression);
                d.initializer = expression();
            }
            s->declarators.push_back(std::move(d));
            if (!peekIs(LexMode::Expression, TokenKind::Comma)) break;
            take(LexMode::Expression);
        }
        terminator(topLevel);
        return s;
    }

    StmtPtr forStatement(const Token& word) {
        expect(TokenKind::LeftParen);
        const Token& t = peek(LexMode::Expression);
        if (t.kind == TokenKind::Word && isTypeKeyword(t.text)) {
            // for (string $s in $list)
            StmtPtr s = make(StmtKind::ForIn, word);
            s->declared = true;
            s->type = typeName(take(LexMode::Expression));
            const Token name = expect(TokenKind::Variable);
            s->variable = node(ExprKind::Variable, at(name), name.text);
            expectWord("in");
            s->expression = expression();
            expect(TokenKind::RightParen);
            s->body.push_back(statement(false));
            return s;
        }
        std::vector<ExprPtr> initial;
        if (!peekIs(LexMode::Expression, TokenKind::Semicolon)) {
            initial.push_back(expression());
            if (initial[0]->kind == ExprKind::Variable && peekWord(LexMode::Expression, "in")) {
                StmtPtr s = make(StmtKind::ForIn, word);
                s->variable = std::move(initial[0]);
                take(LexMode::Expression);
                s->expression = expression();
                expect(TokenKind::RightParen);
                s->body.push_back(statement(false));
                return s;
            }
            while (peekIs(LexMode::Expression, TokenKind::Comma)) {
                take(LexMode::Expression);
                initial.push_back(expression());
            }
        }
        StmtPtr s = make(StmtKind::For, word);
        s->initial = std::move(initial);
        expect(TokenKind::Semicolon);
        if (!peekIs(LexMode::Expression, TokenKind::Semicolon)) s->expression = expression();
        expect(TokenKind::Semicolon);
        if (!peekIs(LexMode::Expression, TokenKind::RightParen)) {
            s->steps.push_back(expression());
            while (peekIs(LexMode::Expression, TokenKind::Comma)) {
                take(LexMode::Expression);
                s->steps.push_back(expression());
            }
        }
        expect(TokenKind::RightParen);
        s->body.push_back(statement(false));
        return s;
    }

    StmtPtr switchStatement(const Token& word) {
        StmtPtr s = make(StmtKind::Switch, word);
        s->expression = condition();
        expect(TokenKind::LeftBrace, LexMode::Command);
        while (!peekIs(LexMode::Command, TokenKind::RightBrace)) {
            if (peekWord(LexMode::Expression, "case")) {
                take(LexMode::Expression);
                SwitchCase c;
                c.value = expression();
                c.statement = s->body.size();
                expect(TokenKind::Colon);
                s->cases.push_back(std::move(c));
            } else if (peekWord(LexMode::Expression, "default")) {
                take(LexMode::Expression);
                expect(TokenKind::Colon);
                s->cases.push_back(SwitchCase{nullptr, s->body.size()});
            } else {
                if (peekIs(LexMode::Command, TokenKind::End)) fail();
                s->body.push_back(statement(false));
            }
        }
        take(LexMode::Command);
        return s;
    }

    // --- calls ----------------------------------------------------------------------------
    // NAME args... (command syntax) or NAME(args, ...) (function syntax). `NAME (x) more`
    // is command syntax whose first argument is (x), as in `setAttr ($n + ".v") 1`.
    ExprPtr call(bool inBackquotes) {
        const Token* t = &peek(LexMode::Command);
        if (t->kind == TokenKind::Word && namePrefixesArgument(t->text))
            t = &peek(LexMode::Expression); // the name alone
        if (t->kind != TokenKind::Word || !isIdentifier(t->text) || isStatementKeyword(t->text))
            fail();
        const Token name = take(mode_);
        ExprPtr c = node(ExprKind::Call, at(name), name.text);
        if (peekIs(LexMode::Expression, TokenKind::LeftParen)) {
            const Token open = peek(LexMode::Expression);
            std::vector<ExprPtr> args = parenthesizedArguments();
            const Token& next = peek(LexMode::Command);
            if (args.size() != 1 || !opensArgument(next) ||
                (inBackquotes && next.kind == TokenKind::Backquote)) {
                c->syntax = CallSyntax::Function;
                for (ExprPtr& a : args)
                    add(*c, std::move(a), open);
                return c;
            }
            add(*c, std::move(args[0]), open);
        }
        c->syntax = CallSyntax::Command;
        // Inside backquotes a backquote closes; backquotes do not nest.
        while (opensArgument(peek(LexMode::Command)) &&
               !(inBackquotes && current_.kind == TokenKind::Backquote))
            add(*c, commandArgument(), current_);
        return c;
    }

    std::vector<ExprPtr> parenthesizedArguments() {
        std::vector<ExprPtr> args;
        take(LexMode::Expression); // (
        if (!peekIs(LexMode::Expression, TokenKind::RightParen)) {
            args.push_back(expression());
            while (peekIs(LexMode::Expression, TokenKind::Comma)) {
                take(LexMode::Expression);
                args.push_back(expression());
            }
        }
        expect(TokenKind::RightParen);
        return args;
    }

    ExprPtr commandArgument() {
        if (opensLiteral(peek(LexMode::Command))) {
            Nest nest(*this);
            return primary();
        }
        const Token t = take(LexMode::Command);
        switch (t.kind) {
        case TokenKind::Word:
            return node(ExprKind::Word, at(t), t.text);
        case TokenKind::Flag:
            return node(ExprKind::Flag, at(t), t.text);
        case TokenKind::Number:
            return number(t);
        case TokenKind::String: {
            ExprPtr e = node(ExprKind::Literal, at(t));
            e->literal = Datum(t.text);
            return e;
        }
        case TokenKind::Variable: {
            ExprPtr e = node(ExprKind::Variable, at(t), t.text);
            // $a[2] right after the name.
            while (peekIs(LexMode::Expression, TokenKind::LeftBracket) && !current_.spaced)
                e = index(std::move(e));
            return e;
        }
        case TokenKind::LeftParen: {
            Nest nest(*this);
            ExprPtr e = expression();
            expect(TokenKind::RightParen);
            return e;
        }
        default: // a backquote
            return backquoted(t);
        }
    }

    ExprPtr backquoted(const Token& open) {
        Nest nest(*this);
        ExprPtr c = call(/*inBackquotes=*/true);
        if (!peekIs(LexMode::Command, TokenKind::Backquote)) fail();
        take(LexMode::Command);
        (void)open;
        return c;
    }

    // --- expressions ----------------------------------------------------------------------
    ExprPtr expression() { return assignment(); }

    ExprPtr assignment() {
        Nest nest(*this);
        ExprPtr left = ternary();
        const Token& t = peek(LexMode::Expression);
        if (!isAssignmentOperator(t)) return left;
        if (!isLvalue(*left)) fail();
        const Token op = take(LexMode::Expression);
        ExprPtr e = node(ExprKind::Assign, at(op), op.text);
        add(*e, std::move(left), op);
        add(*e, assignment(), op);
        return e;
    }

    ExprPtr ternary() {
        ExprPtr c = binary(0);
        if (!peekIs(LexMode::Expression, TokenKind::Question)) return c;
        const Token q = take(LexMode::Expression);
        ExprPtr e = node(ExprKind::Ternary, at(q));
        add(*e, std::move(c), q);
        add(*e, assignment(), q);
        expect(TokenKind::Colon);
        add(*e, assignment(), q);
        return e;
    }

    // Binary operators by precedence, lowest first; each level is left-associative.
    static constexpr std::string_view kLevels[][4] = {
        {"||"}, {"&&"}, {"==", "!="}, {"<", "<=", ">", ">="}, {"+", "-"}, {"*", "/", "%", "^"}};
    static constexpr std::size_t kLevelCount = sizeof kLevels / sizeof kLevels[0];

    ExprPtr binary(std::size_t level) {
        if (level == kLevelCount) return unary();
        ExprPtr left = binary(level + 1);
        while (true) {
            const Token& t = peek(LexMode::Expression);
            if (t.kind != TokenKind::Operator) return left;
            const auto& ops = kLevels[level];
            if (std::find(std::begin(ops), std::end(ops), t.text) == std::end(ops) ||
                t.text.empty())
                return left;
            const Token op = take(LexMode::Expression);
            ExprPtr e = node(level < 2 ? ExprKind::Logical : ExprKind::Binary, at(op), op.text);
            add(*e, std::move(left), op);
            add(*e, binary(level + 1), op);
            left = std::move(e);
        }
    }

    ExprPtr cast(TypeName type, ExprPtr operand, const Token& where) {
        ExprPtr e = node(ExprKind::Cast, at(where));
        e->cast = type;
        add(*e, std::move(operand), where);
        return e;
    }

    // `(int)`, `(string[])`: a cast in C syntax, read whole. Anything else (`(x)`,
    // `(int($f) + 1)`) is left unread.
    std::optional<TypeName> castType() {
        const Token open = take(LexMode::Expression);
        const Token& t = peek(LexMode::Expression);
        if (t.kind != TokenKind::Word || !isTypeKeyword(t.text)) {
            putBack(open);
            return std::nullopt;
        }
        const Token word = take(LexMode::Expression);
        if (peekIs(LexMode::Expression, TokenKind::LeftParen)) {
            putBack(open);
            return std::nullopt;
        }
        TypeName type = typeName(word);
        if (peekIs(LexMode::Expression, TokenKind::LeftBracket)) {
            take(LexMode::Expression);
            expect(TokenKind::RightBracket);
            type.array = true;
        }
        expect(TokenKind::RightParen);
        return type;
    }

    ExprPtr unary() {
        const Token& t = peek(LexMode::Expression);
        if (t.kind == TokenKind::LeftParen) {
            const Token open = t;
            if (const std::optional<TypeName> type = castType()) {
                // Binds as a unary operator: `(float)7 / 2` is 3.5.
                Nest nest(*this);
                return cast(*type, unary(), open);
            }
            return postfix(primary());
        }
        if (t.kind == TokenKind::Operator &&
            (t.text == "-" || t.text == "+" || t.text == "!" || t.text == "++" || t.text == "--")) {
            Nest nest(*this);
            const Token op = take(LexMode::Expression);
            ExprPtr operand = unary();
            if (op.text == "++" || op.text == "--") {
                if (!isLvalue(*operand)) failAt(op, text::syntaxErrorNear(op.text));
                ExprPtr e = node(ExprKind::Step, at(op), op.text);
                e->prefix = true;
                add(*e, std::move(operand), op);
                return e;
            }
            ExprPtr e = node(ExprKind::Unary, at(op), op.text);
            add(*e, std::move(operand), op);
            return e;
        }
        return postfix(primary());
    }

    // A number as written; a command is given a hexadecimal one's value in decimal.
    ExprPtr number(const Token& t) {
        ExprPtr e = node(ExprKind::Literal, at(t), t.text);
        e->literal = numberFromText(t.text);
        if (hexNumber(t.text)) e->text = std::to_string(e->literal.as<int>());
        return e;
    }

    // <<x, y, z>> is a vector; rows separated by semicolons, or a row of another length, a
    // matrix: <<1, 2, 3; 4, 5, 6>>.
    ExprPtr vectorOrMatrix() {
        const Token open = take(LexMode::Expression);
        Nest nest(*this);
        ExprPtr matrix = node(ExprKind::Matrix, at(open));
        while (true) {
            ExprPtr row = node(ExprKind::Array, at(peek(LexMode::Expression)));
            add(*row, ternary(), open);
            while (peekIs(LexMode::Expression, TokenKind::Comma)) {
                take(LexMode::Expression);
                add(*row, ternary(), open);
            }
            add(*matrix, std::move(row), open);
            if (!peekIs(LexMode::Expression, TokenKind::Semicolon)) break;
            take(LexMode::Expression);
        }
        expect(TokenKind::VectorClose);
        if (matrix->operands.size() != 1 || matrix->operands[0]->operands.size() != 3)
            return matrix;
        ExprPtr vector = node(ExprKind::Vector, at(open));
        for (ExprPtr& component : matrix->operands[0]->operands)
            add(*vector, std::move(component), open);
        return vector;
    }

    ExprPtr index(ExprPtr base) {
        const Token open = take(LexMode::Expression);
        Nest nest(*this);
        ExprPtr e = node(ExprKind::Index, at(open));
        add(*e, std::move(base), open);
        add(*e, expression(), open);
        expect(TokenKind::RightBracket);
        return e;
    }

    ExprPtr postfix(ExprPtr e) {
        while (true) {
            const Token& t = peek(LexMode::Expression);
            if (t.kind == TokenKind::LeftBracket) {
                e = index(std::move(e));
            } else if (t.kind == TokenKind::Operator && t.text == ".") {
                const Token dot = take(LexMode::Expression);
                const Token& c = peek(LexMode::Expression);
                if (c.kind != TokenKind::Word || (c.text != "x" && c.text != "y" && c.text != "z"))
                    fail();
                ExprPtr comp = node(ExprKind::Component, at(dot), take(LexMode::Expression).text);
                add(*comp, std::move(e), dot);
                e = std::move(comp);
            } else if (t.kind == TokenKind::Operator && (t.text == "++" || t.text == "--")) {
                if (!isLvalue(*e)) fail();
                const Token op = take(LexMode::Expression);
                ExprPtr step = node(ExprKind::Step, at(op), op.text);
                add(*step, std::move(e), op);
                e = std::move(step);
            } else {
                return e;
            }
        }
    }

    ExprPtr primary() {
        const Token& t = peek(LexMode::Expression);
        switch (t.kind) {
        case TokenKind::Number:
            return number(take(LexMode::Expression));
        case TokenKind::String: {
            const Token s = take(LexMode::Expression);
            ExprPtr e = node(ExprKind::Literal, at(s));
            e->literal = Datum(s.text);
            return e;
        }
        case TokenKind::Variable: {
            const Token v = take(LexMode::Expression);
            return node(ExprKind::Variable, at(v), v.text);
        }
        case TokenKind::LeftParen: {
            take(LexMode::Expression);
            ExprPtr e = expression();
            expect(TokenKind::RightParen);
            return e;
        }
        case TokenKind::VectorOpen:
            return vectorOrMatrix();
        case TokenKind::LeftBrace: {
            const Token open = take(LexMode::Expression);
            Nest nest(*this);
            ExprPtr e = node(ExprKind::Array, at(open));
            if (!peekIs(LexMode::Expression, TokenKind::RightBrace)) {
                add(*e, expression(), open);
                while (peekIs(LexMode::Expression, TokenKind::Comma)) {
                    take(LexMode::Expression);
                    add(*e, expression(), open);
                }
            }
            expect(TokenKind::RightBrace);
            return e;
        }
        case TokenKind::Backquote:
            return backquoted(take(LexMode::Expression));
        case TokenKind::Word:
            if (isTypeKeyword(t.text)) {
                // int($f): a cast in function syntax.
                const Token type = take(LexMode::Expression);
                if (!peekIs(LexMode::Expression, TokenKind::LeftParen))
                    failAt(type, text::syntaxErrorNear(type.text));
                take(LexMode::Expression);
                ExprPtr operand = expression();
                expect(TokenKind::RightParen);
                return cast(typeName(type), std::move(operand), type);
            }
            if (!isStatementKeyword(t.text)) {
                const Token name = take(LexMode::Expression);
                if (!peekIs(LexMode::Expression, TokenKind::LeftParen)) {
                    const std::optional<int> constant = booleanConstant(name.text);
                    if (!constant) failAt(name, text::syntaxErrorNear(name.text));
                    ExprPtr e = node(ExprKind::Literal, at(name), std::to_string(*constant));
                    e->literal = Datum(*constant);
                    return e;
                }
                const Token open = peek(LexMode::Expression);
                ExprPtr c = node(ExprKind::Call, at(name), name.text);
                c->syntax = CallSyntax::Function;
                for (ExprPtr& a : parenthesizedArguments())
                    add(*c, std::move(a), open);
                return c;
            }
            break;
        default:
            break;
        }
        fail();
    }

    Lexer lexer_;
    Token current_;
    LexMode mode_ = LexMode::Command;
    bool have_ = false;
    std::size_t depth_ = 0;
    std::optional<SyntaxError> error_;
};

} // namespace

bool isTypeKeyword(std::string_view w) {
    return w == "int" || w == "float" || w == "string" || w == "vector";
}

std::optional<SyntaxError> parseScript(std::string_view source,
                                       const std::function<bool(TopLevelItem&)>& onItem) {
    return ScriptParser(source).run(onItem);
}

std::optional<SyntaxError> parseScript(std::string_view source, std::vector<TopLevelItem>* items) {
    auto error = parseScript(source, [items](TopLevelItem& item) {
        items->push_back(std::move(item));
        return true;
    });
    if (error) items->clear();
    return error;
}

} // namespace qel::mel
