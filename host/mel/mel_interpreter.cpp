#include "mel_interpreter.h"

#include "mel_builtins.h"
#include "mel_messages.h"
#include "mel_operators.h"
#include "mel_script_files.h"
#include "mel_script_parser.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <utility>

namespace qel::mel {

struct Interpreter::Command {
    CommandSpec spec;
    CommandHandler handler;
};

struct Interpreter::Origin {
    std::string file; // empty for text given directly
    bool isFile = false;
    // Non-zero for text run in place of a statement (catch, eval): everything in it stands
    // there.
    std::size_t atLine = 0;

    std::size_t lineOf(std::size_t line) const { return atLine != 0 ? atLine : line; }
    std::size_t columnOf(std::size_t column) const { return atLine != 0 ? 0 : column; }
};

struct Interpreter::Procedure {
    std::shared_ptr<const ProcedureSyntax> syntax;
    std::shared_ptr<const Origin> origin; // where it was defined, for message locations
};

struct Interpreter::Variable {
    DataType type = DataType::Int;
    Datum value;
};

// The variables in reach: one scope per block entered, innermost last.
struct Interpreter::Context {
    std::vector<std::map<std::string, std::shared_ptr<Variable>, std::less<>>> scopes;
    Datum returned;
    Context() : scopes(1) {}
};

// Marks the statement now running, for message locations.
class Interpreter::Frame {
public:
    Frame(Interpreter& in, const Origin& origin, std::size_t line) : in_(in) {
        in_.running_.push_back(Location{&origin, origin.lineOf(line)});
    }
    ~Frame() { in_.running_.pop_back(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    Interpreter& in_;
};

namespace {

bool isCatch(std::string_view name) {
    return name == "catch" || name == "catchQuiet";
}

// Procedures the language itself runs (not built-ins: they take its own statements' forms).
bool isLanguageProcedure(std::string_view name) {
    return name == "print" || name == "eval" || name == "source" || name == "error" ||
           name == "warning";
}

} // namespace

namespace {

// Thrown once an error has been reported: it ends every statement up to a catch or the run.
struct Failure {};

enum class Flow { Normal, Break, Continue, Return };

// Undoes a successful Interpreter::enter.
struct DepthRelease {
    std::size_t& depth;
    ~DepthRelease() { --depth; }
};

template <typename T> struct Restore {
    T& slot;
    T saved;
    Restore(T& s, T value) : slot(s), saved(s) { slot = std::move(value); }
    ~Restore() { slot = std::move(saved); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
};

bool isFlagText(const std::string& s) {
    if (s.size() < 2 || s[0] != '-') return false;
    const char c = s[1];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// Runs statements and expressions of one origin (a script, or a procedure's body).
class Interpreter::Run {
public:
    Run(Interpreter& in, const Origin& origin) : in_(in), origin_(origin) {}

    Flow exec(const Stmt& s) {
        return statement(s, [&] { return execBody(s); });
    }

    // A top-level call: its value, and the command's own when a command ran.
    Datum topCall(const Stmt& s, Value* raw) {
        Datum result;
        statement(s, [&] {
            result = call(*s.expression, raw);
            return Flow::Normal;
        });
        return result;
    }

    Datum takeLastValue() { return std::move(lastValue_); }

private:
    // Everything a statement needs around it: its location, the budget, the nesting bound,
    // and errors thrown as MelError reported where it stands.
    template <typename F> Flow statement(const Stmt& s, F body) {
        Frame frame(in_, origin_, s.position.line);
        // A block is no statement of its own for the budget; loops count their rounds.
        if (s.kind != StmtKind::Block) countIteration();
        Nesting nesting(*this);
        try {
            return body();
        } catch (const MelError& e) {
            fail(e.what());
        }
    }

    class Nesting {
    public:
        explicit Nesting(Run& r) : in_(r.in_) {
            if (++in_.evaluationDepth_ > kMaxEvaluationDepth) {
                --in_.evaluationDepth_;
                r.fail(text::nestingLimitExceeded(kMaxEvaluationDepth));
            }
        }
        ~Nesting() { --in_.evaluationDepth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Interpreter& in_;
    };

    class Scope {
    public:
        explicit Scope(Context& c) : c_(c) { c_.scopes.emplace_back(); }
        ~Scope() { c_.scopes.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Context& c_;
    };

    [[noreturn]] void fail(std::string_view message) {
        in_.error(message);
        throw Failure{};
    }

    Context& context() { return *in_.context_; }

    // --- statements -----------------------------------------------------------------------
    Flow execBody(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty:
        case StmtKind::Break:
        case StmtKind::Continue:
            return s.kind == StmtKind::Break
                       ? Flow::Break
                       : (s.kind == StmtKind::Continue ? Flow::Continue : Flow::Normal);
        case StmtKind::Expression:
            lastValue_ = eval(*s.expression);
            return Flow::Normal;
        case StmtKind::Declaration:
            declare(s);
            return Flow::Normal;
        case StmtKind::Block: {
            Scope scope(context());
            for (const StmtPtr& child : s.body)
                if (const Flow f = exec(*child); f != Flow::Normal) return f;
            return Flow::Normal;
        }
        case StmtKind::If:
            if (isTrue(eval(*s.expression))) return exec(*s.body[0]);
            return s.body.size() > 1 ? exec(*s.body[1]) : Flow::Normal;
        case StmtKind::While:
            while (isTrue(eval(*s.expression))) {
                const Flow f = exec(*s.body[0]);
                if (f == Flow::Break) break;
                if (f == Flow::Return) return f;
                countIteration();
            }
            return Flow::Normal;
        case StmtKind::DoWhile:
            do {
                const Flow f = exec(*s.body[0]);
                if (f == Flow::Break) break;
                if (f == Flow::Return) return f;
                countIteration();
            } while (isTrue(eval(*s.expression)));
            return Flow::Normal;
        case StmtKind::For:
            for (const ExprPtr& e : s.initial)
                eval(*e);
            while (!s.expression || isTrue(eval(*s.expression))) {
                const Flow f = exec(*s.body[0]);
                if (f == Flow::Break) break;
                if (f == Flow::Return) return f;
                for (const ExprPtr& e : s.steps)
                    eval(*e);
                countIteration();
            }
            return Flow::Normal;
        case StmtKind::ForIn:
            return forIn(s);
        case StmtKind::Switch:
            return switchStatement(s);
        case StmtKind::Return:
            context().returned = s.expression ? eval(*s.expression) : Datum();
            return Flow::Return;
        }
        return Flow::Normal;
    }

    // A loop whose body is empty still spends the budget.
    void countIteration() {
        if (in_.budget_ != 0 && ++in_.statementsRun_ > in_.budget_)
            fail(text::statementBudgetExceeded(in_.budget_));
    }

    Flow forIn(const Stmt& s) {
        const Datum list = eval(*s.expression);
        if (!isArray(list.type())) fail(text::illegalOperation("in", typeName(list.type())));
        Scope scope(context());
        const std::string& name = s.variable->text;
        Variable* v = nullptr;
        if (s.declared)
            v = declareLocal(name, s.type.type());
        else if (!(v = find(name)))
            v = declareLocal(name, elementType(list.type()));
        const std::size_t n = list.arraySize();
        for (std::size_t i = 0; i < n; ++i) {
            v->value = convertChecked(elementOf(list, i), v->type);
            const Flow f = exec(*s.body[0]);
            if (f == Flow::Break) break;
            if (f == Flow::Return) return f;
            countIteration();
        }
        return Flow::Normal;
    }

    Flow switchStatement(const Stmt& s) {
        const Datum subject = eval(*s.expression);
        std::size_t start = s.body.size() + 1; // none
        for (const SwitchCase& c : s.cases) {
            if (!c.value) continue;
            if (isTrue(binaryOperation("==", subject, eval(*c.value)))) {
                start = c.statement;
                break;
            }
        }
        if (start > s.body.size())
            for (const SwitchCase& c : s.cases)
                if (!c.value) start = c.statement;
        Scope scope(context());
        for (std::size_t i = start; i < s.body.size(); ++i) {
            const Flow f = exec(*s.body[i]);
            if (f == Flow::Break) break;
            if (f != Flow::Normal) return f;
        }
        return Flow::Normal;
    }

    // --- variables ------------------------------------------------------------------------
    const std::shared_ptr<Variable>* findShared(std::string_view name) {
        auto& scopes = context().scopes;
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
            if (auto v = it->find(name); v != it->end()) return &v->second;
        return nullptr;
    }

    Variable* find(std::string_view name) {
        const std::shared_ptr<Variable>* v = findShared(name);
        return v ? v->get() : nullptr;
    }

    Variable* declareLocal(const std::string& name, DataType type) {
        auto& slot = context().scopes.back()[name];
        if (slot && slot->type != type) fail(text::redeclaredAsOtherType(name));
        if (!slot) slot = std::make_shared<Variable>();
        slot->type = type;
        slot->value = Datum::defaultOf(type);
        return slot.get();
    }

    // `matrix $m[2][3] = ...`: its size is fixed here.
    Datum declaredMatrix(const Declarator& d) {
        if (!d.size || !d.columns) fail(text::matrixSizeNotGiven(d.name));
        const int rows = toInt(eval(*d.size)), columns = toInt(eval(*d.columns));
        if (rows < 1 || columns < 1) fail(text::matrixSizeNotGiven(d.name));
        const auto r = static_cast<std::size_t>(rows), c = static_cast<std::size_t>(columns);
        if (r > in_.maxArrayElements_ / c) fail(text::arrayTooBig(in_.maxArrayElements_));
        if (!d.initializer) return Datum(Matrix(r, c));
        return Datum(fitMatrix(eval(*d.initializer), r, c));
    }

    void declare(const Stmt& s) {
        for (const Declarator& d : s.declarators) {
            const DataType type = d.array ? arrayOf(s.type.base) : s.type.base;
            Datum initial = Datum::defaultOf(type);
            if (type == DataType::Matrix) {
                initial = declaredMatrix(d);
            } else if (d.size) {
                const int n = toInt(eval(*d.size));
                if (n < 0) fail(text::badIndex(n));
                resize(initial, static_cast<std::size_t>(n));
            }
            if (d.initializer && type != DataType::Matrix)
                initial = convertChecked(eval(*d.initializer), type);
            if (s.global) {
                auto& global = in_.globals_[d.name];
                // A global's initializer counts only where the global is made.
                if (!global)
                    global = std::make_shared<Variable>(Variable{type, std::move(initial)});
                if (global->type != type) fail(text::redeclaredAsOtherType(d.name));
                auto& slot = context().scopes.back()[d.name];
                if (slot && slot != global && slot->type != type)
                    fail(text::redeclaredAsOtherType(d.name));
                slot = global;
                continue;
            }
            declareLocal(d.name, type)->value = std::move(initial);
        }
    }

    Datum convertChecked(const Datum& value, DataType type) {
        if (value.isNone()) fail(text::cannotConvert("void", typeName(type)));
        Datum d = convert(value, type);
        checkSize(d);
        return d;
    }

    void checkSize(const Datum& d) {
        if (d.type() == DataType::String && d.as<std::string>().size() > in_.maxStringBytes_)
            fail(text::stringTooLong(in_.maxStringBytes_));
        if (d.arraySize() > in_.maxArrayElements_) fail(text::arrayTooBig(in_.maxArrayElements_));
    }

    void resize(Datum& array, std::size_t n) {
        if (n > in_.maxArrayElements_) fail(text::arrayTooBig(in_.maxArrayElements_));
        resizeArray(array, n);
    }

    std::size_t indexOf(const Expr& e) {
        const int i = toInt(eval(e));
        if (i < 0) fail(text::badIndex(i));
        return static_cast<std::size_t>(i);
    }

    Variable& variable(const Expr& e) {
        Variable* v = find(e.text);
        if (!v) fail(text::undeclaredVariable(e.text));
        return *v;
    }

    // --- expressions ----------------------------------------------------------------------
public:
    Datum eval(const Expr& e) {
        Nesting nesting(*this);
        switch (e.kind) {
        case ExprKind::Literal:
            return e.literal;
        case ExprKind::Word:
            return Datum(e.text);
        case ExprKind::Flag: {
            Frame at(in_, origin_, e.position.line);
            fail(text::invalidFlag(e.text));
        }
        case ExprKind::Variable:
            return variable(e).value;
        case ExprKind::Index: {
            if (double* element = matrixElement(e)) return Datum(*element);
            const std::size_t i = indexOf(*e.operands[1]);
            auto read = [&](const Datum& array) {
                if (!isArray(array.type())) fail(text::notAnArray(e.operands[0]->text));
                return i < array.arraySize() ? elementOf(array, i)
                                             : Datum::defaultOf(elementType(array.type()));
            };
            if (e.operands[0]->kind == ExprKind::Variable)
                return read(variable(*e.operands[0]).value);
            return read(eval(*e.operands[0]));
        }
        case ExprKind::Component: {
            const Datum v = eval(*e.operands[0]);
            if (v.type() != DataType::Vector)
                fail(text::illegalOperation("." + e.text, typeName(v.type())));
            const Vector3& c = v.as<Vector3>();
            return Datum(e.text == "x" ? c.x : (e.text == "y" ? c.y : c.z));
        }
        case ExprKind::Vector:
            return Datum(Vector3{toFloat(eval(*e.operands[0])), toFloat(eval(*e.operands[1])),
                                 toFloat(eval(*e.operands[2]))});
        case ExprKind::Array:
            return arrayLiteral(e);
        case ExprKind::Matrix:
            return matrixLiteral(e);
        case ExprKind::Unary:
            return unaryOperation(e.text, eval(*e.operands[0]));
        case ExprKind::Binary: {
            const Datum left = eval(*e.operands[0]);
            Datum d = binaryOperation(e.text, left, eval(*e.operands[1]));
            checkSize(d);
            return d;
        }
        case ExprKind::Logical: {
            const bool left = isTrue(eval(*e.operands[0]));
            if (left == (e.text == "||")) return Datum(left ? 1 : 0);
            return Datum(isTrue(eval(*e.operands[1])) ? 1 : 0);
        }
        case ExprKind::Ternary:
            return eval(*e.operands[isTrue(eval(*e.operands[0])) ? 1 : 2]);
        case ExprKind::Assign:
            return assign(e);
        case ExprKind::Step:
            return step(e);
        case ExprKind::Call:
            return call(e, nullptr);
        case ExprKind::Cast:
            return convertChecked(eval(*e.operands[0]), e.cast.type());
        }
        return Datum();
    }

private:
    // Rows of different lengths are filled with zeros to the longest.
    Datum matrixLiteral(const Expr& e) {
        std::size_t columns = 0;
        for (const ExprPtr& row : e.operands)
            columns = std::max(columns, row->operands.size());
        Matrix m(e.operands.size(), columns);
        for (std::size_t r = 0; r < m.rows; ++r) {
            const Expr& row = *e.operands[r];
            for (std::size_t c = 0; c < row.operands.size(); ++c)
                m.at(r, c) = toFloat(eval(*row.operands[c]));
        }
        return Datum(std::move(m));
    }

    // $m[i][j] of a matrix variable: the element (an error when it is outside the matrix);
    // null when `e` is no such expression.
    double* matrixElement(const Expr& e) {
        const Expr& base = *e.operands[0];
        if (base.kind != ExprKind::Index || base.operands[0]->kind != ExprKind::Variable)
            return nullptr;
        const Expr& name = *base.operands[0];
        Variable& v = variable(name);
        if (v.type != DataType::Matrix) fail(text::notAMatrix(name.text));
        const int row = toInt(eval(*base.operands[1]));
        const int column = toInt(eval(*e.operands[1]));
        Matrix& m = v.value.as<Matrix>();
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= m.rows ||
            static_cast<std::size_t>(column) >= m.columns)
            fail(text::matrixElementMissing(name.text, row, column));
        return &m.at(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    }

    Datum arrayLiteral(const Expr& e) {
        std::vector<Datum> items;
        items.reserve(e.operands.size());
        DataType type = DataType::Int;
        for (const ExprPtr& operand : e.operands) {
            items.push_back(eval(*operand));
            const DataType t = items.back().type();
            if (isArray(t) || t == DataType::None)
                fail(text::cannotConvert(typeName(t), typeName(DataType::String)));
            if (t == DataType::String || type == DataType::String)
                type = DataType::String;
            else if (t == DataType::Vector || type == DataType::Vector)
                type = DataType::Vector;
            else if (t == DataType::Float)
                type = DataType::Float;
        }
        Datum array = Datum::defaultOf(arrayOf(type));
        resize(array, items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            setElement(array, i, convert(items[i], type));
        return array;
    }

    // `$a = v`, `$a[i] = v` and the compound forms. An unknown variable assigned with `=` is
    // declared with the value's type, as the host does.
    Datum assign(const Expr& e) {
        const Expr& target = *e.operands[0];
        Datum value = eval(*e.operands[1]);
        const bool compound = e.text != "=";
        const std::string_view op = std::string_view(e.text).substr(0, 1);
        if (target.kind == ExprKind::Variable) {
            Variable* v = find(target.text);
            if (!v) {
                if (compound) fail(text::undeclaredVariable(target.text));
                if (value.isNone()) fail(text::cannotConvert("void", "a variable"));
                v = declareLocal(target.text, value.type());
                if (v->type == DataType::Matrix) v->value = value;
            }
            if (compound) value = binaryOperation(op, v->value, value);
            if (v->type == DataType::Matrix) {
                const Matrix& m = v->value.as<Matrix>();
                v->value = fitMatrix(value, m.rows, m.columns);
            } else {
                v->value = convertChecked(value, v->type);
            }
            return v->value;
        }
        // The value is worked out first: it may replace the matrix.
        if (double* element = matrixElement(target)) {
            if (compound) value = binaryOperation(op, Datum(*element), value);
            *element = toFloat(convertChecked(value, DataType::Float));
            return Datum(*element);
        }
        const Expr& base = *target.operands[0];
        const std::size_t i = indexOf(*target.operands[1]);
        Variable* v = find(base.text);
        if (!v) {
            if (compound || isArray(value.type()) || value.isNone())
                fail(text::undeclaredVariable(base.text));
            v = declareLocal(base.text, arrayOf(value.type()));
        }
        if (!isArray(v->type)) fail(text::notAnArray(base.text));
        const DataType type = elementType(v->type);
        if (i >= in_.maxArrayElements_) fail(text::arrayTooBig(in_.maxArrayElements_));
        if (compound) {
            const Datum old =
                i < v->value.arraySize() ? elementOf(v->value, i) : Datum::defaultOf(type);
            value = binaryOperation(op, old, value);
        }
        const Datum converted = convertChecked(value, type);
        if (i >= v->value.arraySize()) resize(v->value, i + 1);
        setElement(v->value, i, converted);
        return converted;
    }

    Datum step(const Expr& e) {
        const Expr& target = *e.operands[0];
        const std::string_view op = std::string_view(e.text).substr(0, 1);
        if (target.kind == ExprKind::Variable) {
            Variable& v = variable(target);
            const Datum old = v.value;
            v.value = convertChecked(binaryOperation(op, old, Datum(1)), v.type);
            return e.prefix ? v.value : old;
        }
        if (double* element = matrixElement(target)) {
            const Datum old(*element);
            *element = toFloat(binaryOperation(op, old, Datum(1)));
            return e.prefix ? Datum(*element) : old;
        }
        Variable& v = variable(*target.operands[0]);
        if (!isArray(v.type)) fail(text::notAnArray(target.operands[0]->text));
        const std::size_t i = indexOf(*target.operands[1]);
        if (i >= in_.maxArrayElements_) fail(text::arrayTooBig(in_.maxArrayElements_));
        const DataType type = elementType(v.type);
        const Datum old = i < v.value.arraySize() ? elementOf(v.value, i) : Datum::defaultOf(type);
        const Datum now = convertChecked(binaryOperation(op, old, Datum(1)), type);
        if (i >= v.value.arraySize()) resize(v.value, i + 1);
        setElement(v.value, i, now);
        return e.prefix ? now : old;
    }

    // --- calls ----------------------------------------------------------------------------
public:
    Datum call(const Expr& e, Value* raw) {
        Frame frame(in_, origin_, e.position.line);
        const std::string& name = e.text;
        if (isCatch(name)) return catchCall(e);
        if (auto it = in_.commands_.find(name); it != in_.commands_.end())
            return command(e, it->second, raw);
        const Builtin* b = findBuiltin(name);
        if (b && !b->scriptProcedure) return builtin(e, *b);
        if (isLanguageProcedure(name)) return languageProcedure(e);
        if (auto p = procedure(name)) return callProcedure(e, *p);
        if (b) return builtin(e, *b);
        // As the host does, an unknown procedure NAME is looked for in a script NAME.mel on
        // the script path, and only there; sourcing it may define the procedure.
        const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
        const auto script =
            in_.fileAccess_
                ? findSourceFile(name + ".mel", scriptPath ? scriptPath : "", AlsoLookIn::Nowhere)
                : std::nullopt;
        if (script) {
            if (!in_.runFileAt(*script, /*display=*/false)) throw Failure{};
            if (auto p = procedure(name)) return callProcedure(e, *p);
        }
        if (in_.hostCalls_ > 0 && in_.fileAccess_)
            fail(text::cannotFindProcedureForHost(name, scriptPath));
        fail(text::cannotFindProcedure(name));
    }

private:
    std::shared_ptr<const Procedure> procedure(const std::string& name) {
        if (auto local = in_.localProcedures_.find(&origin_); local != in_.localProcedures_.end())
            if (auto it = local->second.find(name); it != local->second.end()) return it->second;
        if (auto it = in_.procedures_.find(name); it != in_.procedures_.end()) return it->second;
        return nullptr;
    }

    // Arguments as values: words are strings; a flag is no value.
    std::vector<Datum> values(const Expr& e) {
        std::vector<Datum> args;
        args.reserve(e.operands.size());
        for (const ExprPtr& a : e.operands)
            args.push_back(eval(*a));
        return args;
    }

    Datum catchCall(const Expr& e) {
        const bool quiet = e.text == "catchQuiet";
        if (e.operands.size() != 1) fail(text::wrongArgumentCount(e.text));
        Restore<int> silence(in_.quiet_, in_.quiet_ + (quiet ? 1 : 0));
        const Expr& argument = *e.operands[0];
        // Errors shown inside are the script's to handle (the host's exit status ignores them).
        Restore<std::size_t> catching(in_.catching_, in_.catching_ + 1);
        // `catch "COMMANDS"`: this host's older form runs the string's commands.
        if (e.syntax == CallSyntax::Command && argument.kind == ExprKind::Literal &&
            argument.literal.type() == DataType::String)
            return Datum(in_.evaluateInPlace(argument.literal.as<std::string>()).ok ? 0 : 1);
        try {
            eval(argument);
        } catch (const Failure&) {
            return Datum(1);
        } catch (const MelError& error) {
            in_.error(error.what());
            return Datum(1);
        }
        return Datum(0);
    }

    Datum languageProcedure(const Expr& e) {
        const std::string& name = e.text;
        std::vector<Datum> args = messageFlagsAside(e) ? messageArguments(e) : values(e);
        if (name == "eval") {
            if (args.empty()) fail(text::wrongArgumentCount(name));
            std::string text;
            for (const Datum& a : args) {
                if (!text.empty()) text += ' ';
                text += toText(a);
            }
            Datum last;
            if (!in_.runText(text, in_.inPlaceOrigin(), false, nullptr, &last)) throw Failure{};
            return last;
        }
        if (args.size() != 1) fail(text::wrongArgumentCount(name));
        if (name == "print") {
            in_.out_ << printText(args[0]);
            return Datum();
        }
        if (name == "source") {
            const CommandResult r = in_.source(toText(args[0]));
            if (r.alreadyReported()) throw Failure{};
            if (!r.succeeded()) fail(r.message());
            return Datum();
        }
        if (name == "error") fail(toText(args[0]));
        in_.warning(toText(args[0]));
        return Datum();
    }

    // `warning -noContext "text"`, `error -showLineNumber true "text"`: how the message is
    // shown, which this host's messages do not vary.
    static bool messageFlagsAside(const Expr& e) {
        if (e.text != "error" && e.text != "warning") return false;
        for (const ExprPtr& a : e.operands)
            if (a->kind == ExprKind::Flag) return true;
        return false;
    }

    std::vector<Datum> messageArguments(const Expr& e) {
        std::vector<Datum> args;
        for (std::size_t i = 0; i < e.operands.size(); ++i) {
            const Expr& a = *e.operands[i];
            if (a.kind != ExprKind::Flag) {
                args.push_back(eval(a));
                continue;
            }
            if (a.text == "-showLineNumber" || a.text == "-sl") {
                ++i; // its on/off value
                continue;
            }
            if (a.text != "-noContext" && a.text != "-nc") {
                Frame at(in_, origin_, a.position.line);
                fail(text::invalidFlag(a.text));
            }
        }
        return args;
    }

    Datum builtin(const Expr& e, const Builtin& b) {
        if (e.operands.size() < b.minArguments || e.operands.size() > b.maxArguments)
            fail(text::wrongArgumentCount(e.text));
        // size($a) in a loop's condition must not copy the array each round.
        if (e.text == "size" && e.operands[0]->kind == ExprKind::Variable) {
            const Datum& v = variable(*e.operands[0]).value;
            if (isArray(v.type())) return Datum(static_cast<int>(v.arraySize()));
        }
        std::vector<Datum> args = values(e);
        Datum result = b.run(args);
        checkSize(result);
        if (b.fillsFromEnd == 0) return result;
        const Expr& target = *e.operands[e.operands.size() - b.fillsFromEnd];
        const Datum& filled = args[args.size() - b.fillsFromEnd];
        checkSize(filled);
        if (!b.scriptProcedure) {
            store(target, filled, e.text);
        } else if (target.kind == ExprKind::Variable) {
            // As callProcedure passes an array: by reference only to a variable of its type.
            Variable& v = variable(target);
            if (v.type == filled.type()) v.value = filled;
        }
        return result;
    }

    // Writes back what a built-in filled (tokenize's array, clear's).
    void store(const Expr& target, const Datum& value, const std::string& procedure) {
        if (target.kind != ExprKind::Variable) fail(text::wrongArgumentCount(procedure));
        Variable& v = variable(target);
        v.value = convertChecked(value, v.type);
    }

    Datum callProcedure(const Expr& e, const Procedure& p) {
        const ProcedureSyntax& syntax = *p.syntax;
        if (e.operands.size() != syntax.parameters.size()) fail(text::wrongArgumentCount(e.text));
        Context context;
        for (std::size_t i = 0; i < e.operands.size(); ++i) {
            const Parameter& parameter = syntax.parameters[i];
            const DataType type = parameter.type.type();
            const Expr& argument = *e.operands[i];
            // An array variable is passed by reference, as the host does: the procedure's
            // changes to it are the caller's. Anything else is a copy of its value.
            if (isArray(type) && argument.kind == ExprKind::Variable) {
                const std::shared_ptr<Variable>* caller = findShared(argument.text);
                if (caller && (*caller)->type == type) {
                    context.scopes.back()[parameter.name] = *caller;
                    continue;
                }
            }
            auto v = std::make_shared<Variable>();
            v->type = type;
            v->value = convertChecked(eval(argument), v->type);
            context.scopes.back()[parameter.name] = std::move(v);
        }
        if (!in_.enter()) throw Failure{};
        DepthRelease release{in_.depth_};
        Restore<Context*> switched(in_.context_, &context);
        Run body(in_, *p.origin);
        body.exec(*syntax.body);
        if (!syntax.returns) return Datum();
        const DataType type = syntax.returnType.type();
        if (context.returned.isNone()) return Datum::defaultOf(type);
        return convertChecked(context.returned, type);
    }

    // A command gets its arguments as tokens: words, flags and numbers as written, values of
    // expressions as their text (arrays one argument per element).
    Datum command(const Expr& e, std::shared_ptr<const Command> command, Value* raw) {
        Invocation call;
        call.name = e.text;
        call.line = e.position.line;
        auto push = [&](TokenKind kind, std::string text, const Position& p) {
            Token t;
            t.kind = kind;
            t.text = std::move(text);
            t.line = origin_.lineOf(p.line);
            t.column = p.column;
            call.arguments.push_back(std::move(t));
        };
        const bool functionSyntax = e.syntax == CallSyntax::Function;
        for (const ExprPtr& a : e.operands) {
            switch (a->kind) {
            case ExprKind::Word:
                push(TokenKind::Word, a->text, a->position);
                continue;
            case ExprKind::Flag:
                push(TokenKind::Flag, a->text, a->position);
                continue;
            case ExprKind::Literal:
                if (a->literal.type() != DataType::String) {
                    push(TokenKind::Number, a->text, a->position);
                    continue;
                }
                break;
            default:
                break;
            }
            const Datum v = eval(*a);
            auto pushScalar = [&](const Datum& d) {
                switch (d.type()) {
                case DataType::Int:
                    push(TokenKind::Number, std::to_string(d.as<int>()), a->position);
                    break;
                case DataType::Float: {
                    std::string text = exactFloatText(d.as<double>());
                    const bool number = isNumberText(text);
                    push(number ? TokenKind::Number : TokenKind::Word, std::move(text),
                         a->position);
                    break;
                }
                case DataType::Vector: {
                    const Vector3& c = d.as<Vector3>();
                    for (double x : {c.x, c.y, c.z})
                        push(TokenKind::Number, exactFloatText(x), a->position);
                    break;
                }
                default: {
                    const std::string& s = d.as<std::string>();
                    // In function syntax a flag can only be given as a string: ls("-type", "x").
                    push(functionSyntax && isFlagText(s) ? TokenKind::Flag : TokenKind::String, s,
                         a->position);
                    break;
                }
                }
            };
            if (v.isNone()) fail(text::cannotConvert("void", "an argument"));
            if (v.type() == DataType::Matrix) {
                for (double x : v.as<Matrix>().values)
                    push(TokenKind::Number, exactFloatText(x), a->position);
                continue;
            }
            if (!isArray(v.type())) {
                pushScalar(v);
                continue;
            }
            for (std::size_t i = 0; i < v.arraySize(); ++i)
                pushScalar(elementOf(v, i));
        }
        if (in_.guard_) {
            const std::string refusal = in_.guard_(call.name);
            if (!refusal.empty()) fail(refusal);
        }
        try {
            const CommandArgs args = bindArguments(call, command->spec);
            CommandResult result = command->handler(args, in_);
            if (result.alreadyReported()) throw Failure{};
            if (!result.succeeded()) fail(result.message());
            if (raw) *raw = result.value();
            Datum d = fromValue(result.value());
            checkSize(d);
            return d;
        } catch (const MelError& error) {
            const std::size_t line =
                error.line() != 0 ? origin_.lineOf(error.line()) : origin_.lineOf(call.line);
            in_.report(true, Location{&origin_, line}, error.what());
            throw Failure{};
        }
    }

    Interpreter& in_;
    const Origin& origin_;
    Datum lastValue_; // of the last expression statement (eval's result)
};

bool Interpreter::isLanguageName(std::string_view name) const {
    return hasCommand(name) || findBuiltin(name) || isCatch(name) || isLanguageProcedure(name);
}

Interpreter::Interpreter() : Interpreter(std::cout, std::cerr) {}

Interpreter::Interpreter(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), topLevel_(std::make_unique<Context>()), context_(topLevel_.get()) {}

Interpreter::~Interpreter() = default;

void Interpreter::registerCommand(const std::string& name, CommandSpec spec,
                                  CommandHandler handler) {
    // Every command is dispatched through this wrapper: the language's own errors pass on to
    // be located; any other exception (memory running out, a plug-in's code) is the command's
    // error, reported once, and never ends the host.
    CommandHandler guarded = [name, handler = std::move(handler)](const CommandArgs& args,
                                                                  Interpreter& in) {
        try {
            return handler(args, in);
        } catch (const MelError&) {
            throw;
        } catch (const std::bad_alloc&) {
            return CommandResult::error(name + ": not enough memory.");
        } catch (const std::exception& e) {
            return CommandResult::error(name + " failed: " + e.what());
        } catch (...) {
            return CommandResult::error(name + " failed with an exception of unknown type.");
        }
    };
    commands_[name] = std::make_shared<const Command>(Command{std::move(spec), std::move(guarded)});
}

bool Interpreter::hasCommand(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

void Interpreter::unregisterCommand(std::string_view name) {
    if (auto it = commands_.find(name); it != commands_.end()) commands_.erase(it);
}

std::vector<std::string> Interpreter::commandNames() const {
    std::vector<std::string> names;
    for (const auto& entry : commands_)
        names.push_back(entry.first);
    return names;
}

bool Interpreter::hasProcedure(std::string_view name) const {
    return procedures_.find(name) != procedures_.end();
}

Interpreter::NameDescription Interpreter::describe(std::string_view name) const {
    using Kind = NameDescription::Kind;
    if (!name.empty() && name[0] == '$') {
        if (context_)
            for (auto scope = context_->scopes.rbegin(); scope != context_->scopes.rend(); ++scope)
                if (auto v = scope->find(name); v != scope->end())
                    return {Kind::Variable, typeName(v->second->type)};
        return {};
    }
    const Builtin* builtin = findBuiltin(name);
    if (hasCommand(name) || (builtin && !builtin->scriptProcedure) || isCatch(name) ||
        isLanguageProcedure(name))
        return {Kind::Command, {}};
    // As a call looks a procedure up: the text's own first, then the global ones.
    std::shared_ptr<const Procedure> procedure;
    const Origin* here = running_.empty() ? nullptr : running_.back().origin;
    if (auto local = localProcedures_.find(here); here && local != localProcedures_.end())
        if (auto it = local->second.find(name); it != local->second.end()) procedure = it->second;
    if (!procedure)
        if (auto it = procedures_.find(name); it != procedures_.end()) procedure = it->second;
    if (procedure)
        return {Kind::Procedure, procedure->origin->isFile ? procedure->origin->file : ""};
    // The host's script procedures this host builds in give way to a script's own.
    if (builtin) return {Kind::Command, {}};
    if (!fileAccess_ || name.empty()) return {};
    // A script's file name asks for that file (`whatIs "tool.mel"`).
    const bool fileName = name.size() > 4 && name.substr(name.size() - 4) == ".mel";
    const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
    if (const auto script = findSourceFile(std::string(name) + (fileName ? "" : ".mel"),
                                           scriptPath ? scriptPath : "", AlsoLookIn::Nowhere))
        return {Kind::Script, *script};
    return {};
}

bool Interpreter::runScript(std::string_view text, const std::string& sourceName) {
    const auto origin = std::make_shared<const Origin>(Origin{sourceName, !sourceName.empty()});
    return runText(text, origin, /*display=*/true, nullptr);
}

bool Interpreter::runFile(const std::string& path) {
    return runFileAt(path, /*display=*/true);
}

Evaluation Interpreter::evaluate(std::string_view text, bool display) {
    Evaluation result;
    result.ok = runText(text, std::make_shared<const Origin>(), display, &result.value);
    return result;
}

std::shared_ptr<const Interpreter::Origin> Interpreter::inPlaceOrigin() const {
    Origin here;
    if (!running_.empty()) {
        const Location& statement = running_.back();
        if (statement.origin) {
            here.file = statement.origin->file;
            here.isFile = statement.origin->isFile;
        }
        here.atLine = statement.line;
    }
    return std::make_shared<const Origin>(std::move(here));
}

Evaluation Interpreter::evaluateInPlace(std::string_view text) {
    struct Count {
        std::size_t& calls;
        ~Count() { --calls; }
    } count{++catching_};
    Evaluation result;
    result.ok = runText(text, inPlaceOrigin(), /*display=*/false, &result.value);
    return result;
}

Evaluation Interpreter::evaluateForHost(std::string_view text, bool display) {
    struct Count {
        std::size_t& calls;
        ~Count() { --calls; }
    } count{++hostCalls_};
    Evaluation result;
    result.ok = runText(text, inPlaceOrigin(), display, &result.value);
    return result;
}

CommandResult Interpreter::source(const std::string& name) {
    if (!fileAccess_) return CommandResult::error(text::cannotFindSourceFile(name));
    const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
    const auto path = findSourceFile(name, scriptPath ? scriptPath : "");
    if (!path)
        return CommandResult::error(std::filesystem::path(name).is_absolute()
                                        ? text::cannotFindSourceFile(name)
                                        : text::cannotFindSourceFileOnPath(name, scriptPath));
    return runFileAt(*path, /*display=*/false) ? CommandResult::ok() : CommandResult::reported();
}

void Interpreter::warning(std::string_view message) {
    report(false, running_.empty() ? Location{nullptr, 0} : running_.back(), message);
}

void Interpreter::error(std::string_view message) {
    report(true, running_.empty() ? Location{nullptr, 0} : running_.back(), message);
}

bool Interpreter::runFileAt(const std::string& path, bool display) {
    std::string reason = "file access is off";
    const auto content = fileAccess_ ? readScriptFile(path, &reason) : std::nullopt;
    if (!content) {
        error(text::cannotReadFile(path, reason));
        return false;
    }
    // Editors on Windows often start UTF-8 text with a byte-order mark: it is no part of the
    // script.
    std::string_view script = *content;
    if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
    return runText(script, std::make_shared<const Origin>(Origin{path, true}), display, nullptr);
}

bool Interpreter::runText(std::string_view text, const std::shared_ptr<const Origin>& origin,
                          bool display, Value* last, Datum* lastDatum) {
    if (!enter()) return false;
    DepthRelease release{depth_};
    std::vector<TopLevelItem> items;
    if (const auto error = parseScript(text, &items)) {
        report(true, Location{origin.get(), origin->lineOf(error->line)}, error->message,
               origin->columnOf(error->column));
        return false;
    }
    // A text's procedures are known from its start, so its statements may call one it
    // defines further down (an installer script's helper at its end); one already defined
    // keeps its definition until the text's own comes, in order.
    for (const TopLevelItem& item : items) {
        if (!item.procedure) continue;
        const std::string& name = item.procedure->name;
        auto& locals = localProcedures_[origin.get()];
        if (procedures_.count(name) != 0 || locals.count(name) != 0) continue;
        (item.procedure->global ? procedures_ : locals)[name] =
            std::make_shared<const Procedure>(Procedure{item.procedure, origin});
    }
    // Every script's top level shares one set of variables, whatever called it.
    Restore<Context*> topLevel(context_, topLevel_.get());
    Run run(*this, *origin);
    try {
        for (TopLevelItem& item : items) {
            if (item.procedure) {
                // Redefinition replaces. A running procedure keeps its own copy alive, so
                // replacing it mid-call is safe.
                auto proc = std::make_shared<const Procedure>(Procedure{item.procedure, origin});
                if (item.procedure->global)
                    procedures_[item.procedure->name] = std::move(proc);
                else
                    localProcedures_[origin.get()][item.procedure->name] = std::move(proc);
                if (last) *last = Value();
                if (lastDatum) *lastDatum = Datum();
                continue;
            }
            const Stmt& s = *item.statement;
            Value raw;
            Datum value;
            const bool isCall =
                s.kind == StmtKind::Expression && s.expression->kind == ExprKind::Call;
            if (isCall) {
                value = run.topCall(s, &raw);
            } else {
                run.exec(s);
                if (s.kind == StmtKind::Expression) value = run.takeLastValue();
            }
            if (display && isCall && !value.isNone())
                out_ << text::resultEcho(raw.isNone() ? resultText(value) : raw.format());
            if (last) *last = raw.isNone() ? toValue(value) : raw;
            if (lastDatum) *lastDatum = value;
        }
    } catch (const Failure&) {
        return false;
    }
    return true;
}

bool Interpreter::enter() {
    if (depth_ >= maxDepth_) {
        error(text::callDepthExceeded(maxDepth_));
        return false;
    }
    ++depth_;
    return true;
}

void Interpreter::report(bool isError, const Location& where, std::string_view message,
                         std::size_t column) {
    if (isError && quiet_ > 0) return;
    const std::string* file =
        where.origin != nullptr && where.origin->isFile ? &where.origin->file : nullptr;
    out_.flush(); // keep printed output ahead of the message on a shared terminal
    err_ << text::diagnostic(isError ? text::Severity::Error : text::Severity::Warning, file,
                             where.line, column, message);
}

} // namespace qel::mel
