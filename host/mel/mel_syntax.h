// The parsed form of a script: expressions, statements and procedure definitions.
#pragma once

#include "mel_datum.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qel::mel {

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

struct TypeName {
    DataType base = DataType::Int; // Int, Float, String, Vector or (declarations) Matrix
    bool array = false;
    DataType type() const { return array ? arrayOf(base) : base; }
};

enum class ExprKind {
    Literal,   // a number or a string; `literal` holds it, `text` the number as written
    Word,      // a bare word among a command's arguments (a string)
    Flag,      // -name among a command's arguments
    Variable,  // text: the name with its dollar
    Index,     // operands[0][operands[1]]
    Component, // operands[0].x (text "x", "y" or "z")
    Vector,    // <<a, b, c>>
    Matrix,    // <<a, b; c, d>>: operands are the rows, each an Array of its elements
    Array,     // {a, b, ...}
    Unary,     // text: "-", "+" or "!"
    Binary,    // text: the operator
    Logical,   // text: "&&" or "||" (the right operand only when needed)
    Ternary,   // operands: condition, then, else
    Assign,    // text: "=", "+=", "-=", "*=" or "/="; operands: target, value
    Step,      // ++ or -- (text), before or after (`prefix`) operands[0]
    Call,      // text: the name; operands: the arguments
    Cast,      // `int(x)` or `(int) x`: operands[0] converted to `cast`
};

// How a call was written: `name arg arg` (command syntax, arguments read as words) or
// `name(arg, arg)` (function syntax). A backquoted call is one in command syntax.
enum class CallSyntax { Command, Function };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    Position position;
    std::string text;
    Datum literal;
    bool prefix = false;
    CallSyntax syntax = CallSyntax::Function;
    TypeName cast;          // a Cast's type
    std::size_t height = 1; // of the tree below it, itself included
    std::vector<std::unique_ptr<Expr>> operands;
};
using ExprPtr = std::unique_ptr<Expr>;

enum class StmtKind {
    Empty,
    Expression,  // expression
    Declaration, // [global] TYPE $a [= x], $b[] ...
    Block,       // { body }
    If,          // expression; body[0] then, body[1] else (when present)
    While,       // expression; body[0]
    DoWhile,     // body[0]; expression
    For,         // initial; expression (may be null); steps; body[0]
    ForIn,       // variable (a Variable expression; `declared` when typed); expression; body[0]
    Switch,      // expression; cases; body: the statements every case label points into
    Break,
    Continue,
    Return, // expression may be null
};

struct Declarator {
    std::string name; // with the dollar
    Position position;
    bool array = false;
    ExprPtr size;        // `$a[4]`: the size given, if any; a matrix's rows
    ExprPtr columns;     // a matrix's columns (`$m[2][3]`)
    ExprPtr initializer; // may be null
};

struct SwitchCase {
    ExprPtr value;             // null for `default`
    std::size_t statement = 0; // index into the switch's body where it starts
};

struct Stmt {
    StmtKind kind = StmtKind::Empty;
    Position position;
    ExprPtr expression;
    std::vector<ExprPtr> initial; // for: comma-separated
    std::vector<ExprPtr> steps;   // for: comma-separated
    ExprPtr variable;             // for-in
    bool global = false;          // declaration
    TypeName type;                // declaration, typed for-in variable
    bool declared = false;        // for-in: `for (string $s in ...)`
    std::vector<Declarator> declarators;
    std::vector<SwitchCase> cases;
    std::vector<std::unique_ptr<Stmt>> body;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct Parameter {
    TypeName type;
    std::string name; // with the dollar
};

struct ProcedureSyntax {
    std::string name;
    bool global = false;
    Position position;
    bool returns = false; // a return type was given
    TypeName returnType;
    std::vector<Parameter> parameters;
    std::shared_ptr<const Stmt> body; // a Block; shared so a running call outlives redefinition
};

// One item at the top of a script: a statement or a procedure definition.
struct TopLevelItem {
    StmtPtr statement;                          // when not a procedure
    std::shared_ptr<ProcedureSyntax> procedure; // when one
};

} // namespace qel::mel
