// The language core: types and conversions, operators, control flow, procedures, calls in
// both syntaxes, the built-in procedures, catch, and the bounds that keep a run safe.
#include "mel_interpreter.h"
#include "mel_script_parser.h"
#include "mel_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace qel::mel {
namespace {

using testing_support::CapturedInterpreter;

struct Case {
    const char* name;
    const char* script;
    const char* out;
    const char* err;
    bool ok;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Language : public testing::TestWithParam<Case> {};

TEST_P(Language, RunsAsTheHost) {
    const Case& c = GetParam();
    CapturedInterpreter h;
    EXPECT_EQ(h.in.runScript(c.script), c.ok) << h.err.str();
    EXPECT_EQ(h.out.str(), c.out);
    EXPECT_EQ(h.err.str(), c.err);
}

std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Values, Language,
    testing::Values(
        Case{"PrintFormats",
             "print 3.0; print \" \"; print 0.1; print \" \"; print (1.0/3); print \" \"; "
             "print 1e20; print \" \"; print (-7); print \" \"; print (<<1, 2.5, -3>>);",
             "3 0.1 0.3333333333 1e+20 -7 1 2.5 -3", "", true},
        Case{"ArraysOneElementALine",
             "print ({1, 2}); print ({1.5, 2}); print ({\"a\", \"b\"}); print ({<<1,2,3>>});",
             "1\n2\n1.5\n2\na\nb\n1 2 3\n", "", true},
        Case{"DeclarationsAndDefaults",
             "int $i; float $f; string $s; vector $v; int $a[]; string $b[3];\n"
             "print ($i + \"|\" + $f + \"|\" + $s + \"|\" + $v + \"|\" + size($a) + \"|\" + "
             "size($b));",
             "0|0||0 0 0|0|3", "", true},
        Case{"Conversions",
             "int $i = 3.9; float $f = 3; string $s = 2.50; int $t = \"12abc\"; "
             "float $u = \"-1.5e1x\"; vector $v = 2; int $w = -3.9; float $len = <<3, 4, 0>>;\n"
             "print ($i + \" \" + $f + \" \" + $s + \" \" + $t + \" \" + $u + \" \" + $v + \" \" "
             "+ $w + \" \" + $len);",
             "3 3 2.5 12 -15 2 2 2 -3 5", "", true},
        Case{"ImplicitDeclarationTakesTheValuesType",
             "$a = 5; $a = 2.7; $b = 2.7; $c = \"x\"; $c += 1; $d = {1.5, 2};\n"
             "print ($a + \" \" + $b + \" \" + $c + \" \" + size($d));",
             "2 2.7 x1 2", "", true},
        Case{"ArrayGrowthAndReadsPastTheEnd",
             "int $a[]; $a[3] = 7; print ($a[0] + \" \" + $a[3] + \" \" + $a[9] + \" \" + "
             "size($a)); $a[1] += 2; $a[1]++; print (\" \" + $a[1]);",
             "0 7 0 4 3", "", true},
        Case{"NegativeIndex", "int $a[] = {1};\nprint $a[-1];", "",
             "// Error: line 2: Array index -1 is out of bounds. //\n", false},
        Case{"Undeclared", "print \"a\";\nprint ($nope + 1);", "a",
             "// Error: line 2: \"$nope\" is an undeclared variable. //\n", false},
        Case{"RedeclaredAsAnotherType", "int $a = 1;\nstring $a;", "",
             "// Error: line 2: Invalid redeclaration of variable \"$a\" as a different type. //\n",
             false},
        Case{"ScalarIntoArrayRefused", "int $a[];\n$a = 1;", "",
             "// Error: line 2: Cannot convert data of type int to type int[]. //\n", false}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Operators, Language,
    testing::Values(
        Case{"Precedence",
             "print (2 + 3 * 4 - 10 / 4); print \" \"; print (7 % 3 * 2); print \" \"; "
             "print (1 + 2 < 4 && 3 > 2 || 0); print \" \"; print (!0 + -2); print \" \"; "
             "print (2 > 1 ? \"y\" : \"n\");",
             "12 2 1 -1 y", "", true},
        Case{"IntStaysIntFloatWins",
             "print (5 / 2); print \" \"; print (5 / 2.0); print \" \"; print (2147483647 + 1); "
             "print \" \"; print (-7 / 2); print \" \"; print (7.5 % 2);",
             "2 2.5 -2147483648 -3 1.5", "", true},
        Case{"StringsJoinAndCompare",
             "print (\"a\" + 1 + 2.5); print \" \"; print (1 + 2 + \"a\"); print \" \"; "
             "print (\"abc\" == \"abc\"); print (\"a\" < \"b\"); print (\"10\" == 10);",
             "a12.5 3a 111", "", true},
        Case{"Vectors",
             "vector $a = <<1, 2, 3>>; vector $b = <<0, 1, 0>>;\n"
             "print ($a + $b); print \"|\"; print ($a * 2); print \"|\"; print ($a * $b); "
             "print \"|\"; print (<<1,0,0>> ^ $b); print \"|\"; print ($a.y + $a.z); "
             "print \"|\"; print (-$a);",
             "1 3 3|2 4 6|2|0 0 1|5|-1 -2 -3", "", true},
        Case{"CompoundAndSteps",
             "int $i = 5; $i += 3; $i -= 1; $i *= 2; $i /= 4; print $i; print \" \"; "
             "print ($i++); print ($i); print (++$i); print (--$i); print ($i--); print $i; "
             "string $s = \"a\"; $s += \"b\"; print (\" \" + $s);",
             "3 345443 ab", "", true},
        Case{"ShortCircuit", "int $n = 0; if (0 && $n++) print \"x\"; if (1 || $n++) print $n;",
             "0", "", true},
        Case{"DivideByZero", "print \"a\";\nint $x = 1 / 0;", "a",
             "// Error: line 2: Divide by zero. //\n", false},
        Case{"IllegalOnStrings", "string $s = \"a\" - \"b\";", "",
             "// Error: line 1: Illegal operation \"-\" on data of type string. //\n", false}),
    caseName);

// Casts in function syntax `int(x)` and C syntax `(int) x`, converting as assignment does.
INSTANTIATE_TEST_SUITE_P(
    Casts, Language,
    testing::Values(
        Case{"FunctionSyntaxConverts",
             "print (int(3.67) + \" \" + int(-3.67) + \" \" + float(3) / 2 + \" \" + "
             "int(\"12abc\") + \" \" + float(\"-1.5e1x\") + \" \" + string(2.50) + \" \" + "
             "float(<<3, 4, 0>>) + \" \" + int(<<3, 4, 0>>) + \" \" + int(\"abc\"));",
             "3 -3 1.5 12 -15 2.5 5 5 0", "", true},
        Case{"VectorCasts",
             "print (vector(2)); print \"|\"; print ((vector)\"1 2.5 3\"); print \"|\"; "
             "print ((string)<<1, 2, 3>> + \"!\"); print \"|\"; print (vector(\"4\") + 1);",
             "2 2 2|1 2.5 3|1 2 3!|5 1 1", "", true},
        Case{"CSyntaxBindsAsUnaryOperator",
             "vector $v = <<1.5, 2.5, 3.5>>;\n"
             "print ((float)7 / 2); print \" \"; print ((int)7.9 / 2); print \" \"; "
             "print ((int)2.5 * 2.5); print \" \"; print (-(int)2.7); print \" \"; "
             "print ((int)-2.7 + 1); print \" \"; print ((int)$v.y); print \" \"; "
             "print ((string)1 + 2); print \" \"; print ( (float) 1/4 );",
             "3.5 3 5 -2 -1 2 12 0.25", "", true},
        Case{"NestedCasts",
             "print (int(float(\"2.9\") * 2)); print \" \"; print ((string)(int)\"7.9\" + 1); "
             "print \" \"; print (float(int(9.99)) / 2); print \" \"; "
             "print ((int)(float)\"3.5abc\" * 2); print \" \"; print (int(int(int(8.5))));",
             "5 71 4.5 6 8", "", true},
        Case{"BackquotedCommandResult",
             "int $i = int(`value double`); float $f = (float)`value int` / 8;\n"
             "string $s = string(`value float`) + \"!\"; print ($i + \" \" + $f + \" \" + $s);",
             "3 5.25 0.3!", "", true},
        Case{"ArrayCastsConvertEachElement",
             "int $a[] = {1, 2}; string $s[] = (string[])$a; print ($s[0] + $s[1]); "
             "print \" \"; float $f[] = (float[]){\"1.5\", \"2x\"}; print ($f[0] + $f[1]); "
             "print \" \"; print (size((vector[])$a));",
             "12 3.5 2", "", true},
        Case{"DeclarationsBesideCasts",
             "int $i = int(2.5); float$r = 2.5; string$s=\"a\"; vector$v = <<1, 2, 3>>;\n"
             "int$a[] = {1, 2}; float $g = float(1) / 4, $h = (float)1 / 8; global float$gf = "
             "1.5;\nproc p() { global float$gf; int$k = 3; print (\" \" + $k + $gf); }\n"
             "print ($i + \" \" + $r + \" \" + $s + \" \" + $v + \" \" + size($a) + \" \" + $g + "
             "\" \" + $h); p(); for (string$e in {\"x\"}) print (\" \" + $e);\n"
             "int(3.5); (float)7 / 2; string(1);",
             "2 2.5 a 1 2 3 2 0.25 0.125 31.5 x", "", true},
        Case{"ParenthesesStayExpressions",
             "int $x = 3; print ((int($x * 1.5)) + 1); print \" \"; print (($x + 1) / 2); "
             "print \" \"; print ((($x)));",
             "5 2 3", "", true},
        Case{"ArrayToScalarRefused", "int $a[] = {1};\nint $i = (int)$a;", "",
             "// Error: line 2: Cannot convert data of type int[] to type int. //\n", false},
        Case{"ScalarToArrayRefused", "print 1;\nstring $s[] = (string[])\"a\";", "1",
             "// Error: line 2: Cannot convert data of type string to type string[]. //\n", false},
        Case{"CommandArrayToScalarRefused", "int $i = int(`value strings`);", "",
             "// Error: line 1: Cannot convert data of type string[] to type int. //\n", false},
        Case{"NothingToCast", "proc p() {}\nint $i = int(p());", "",
             "// Error: line 2: Cannot convert data of type void to type int. //\n", false},
        Case{"TypeNameAloneIsNoValue", "int $i = int;", "",
             "// Error: line 1, column 10: Syntax error near \"int\" //\n", false},
        Case{"CSyntaxNeedsItsParenthesis", "print ((int 3));", "",
             "// Error: line 1, column 13: Syntax error near \"3\" //\n", false},
        Case{"MatrixIsNoCast", "matrix $m[1][1];\nprint ((matrix)$m);", "",
             "// Error: line 2, column 9: Syntax error near \"matrix\" //\n", false}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    ControlFlow, Language,
    testing::Values(
        Case{"IfElseChains",
             "for ($i = 0; $i < 4; $i++) { if ($i == 0) print \"a\"; else if ($i == 1) "
             "print \"b\"; else { print \"c\"; } }",
             "abcc", "", true},
        Case{"LoopsBreakContinue",
             "int $i = 0; while (1) { $i++; if ($i == 2) continue; if ($i > 4) break; print $i; }"
             " do { print \"d\"; } while (0); for (;;) { break; }",
             "134d", "", true},
        Case{"ForInDeclaredOrNot",
             "string $l[] = {\"x\", \"y\"}; for ($s in $l) print $s; for (int $n in {1, 2}) "
             "print ($n * 10); for ($s in {}) print \"never\";",
             "xy1020", "", true},
        Case{"ForWithCommas",
             "int $j; for ($i = 0, $j = 10; $i < 3; $i++, $j--) print ($i + $j + \" \");",
             "10 10 10 ", "", true},
        Case{"SwitchFallsThroughUntilBreak",
             "for ($v in {\"a\", \"b\", \"z\"}) switch ($v) { case \"a\": print 1; case \"b\": "
             "print 2; break; default: print 0; }",
             "1220", "", true},
        Case{"BlocksScopeVariables",
             "int $a = 1; { int $a = 2; int $b = 3; print $a; } print $a; print $b;", "21",
             "// Error: line 1: \"$b\" is an undeclared variable. //\n", false},
        Case{"TopLevelVariablesStay", "int $kept = 4;", "", "", true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Procedures, Language,
    testing::Values(
        Case{"TypedParametersAndReturns",
             "global proc float half(int $n) { return $n / 2.0; }\n"
             "proc string[] pair(string $a, string $b) { return {$a, $b}; }\n"
             "global proc int noReturn() { }\n"
             "print (half(3) + \" \"); print (pair(\"p\", 1)); print (noReturn());\n"
             "half 5;\nhalf(\"8\");",
             "1.5 p\n1\n0// Result: 2.5 //\n// Result: 4 //\n", "", true},
        Case{"ArraysAsParameters",
             "global proc int total(int $v[]) { int $t; for ($x in $v) $t += $x; return $t; }\n"
             "int $a[] = {1, 2, 3}; print (total($a));",
             "6", "", true},
        Case{"GlobalsNeedDeclaringInside",
             "global int $g = 1;\nglobal proc show() { global int $g; print $g; $g++; }\n"
             "global proc hidden() { print $g; }\nshow; show(); print $g;\nhidden;",
             "123", "// Error: line 3: \"$g\" is an undeclared variable. //\n", false},
        Case{"LocalsDoNotLeak", "int $top = 1;\nglobal proc p() { print $top; }\np;", "",
             "// Error: line 2: \"$top\" is an undeclared variable. //\n", false},
        Case{"WrongArgumentCount", "global proc p(int $a) {}\np(1, 2);", "",
             "// Error: line 2: Wrong number of arguments on call to p //\n", false},
        Case{"Recursion",
             "global proc int fact(int $n) { if ($n <= 1) return 1; return $n * fact($n - 1); }\n"
             "print (fact(10));",
             "3628800", "", true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    ArraysByReference, Language,
    testing::Values(
        Case{
            "ProcedureChangesTheCallersArray",
            "global proc fill(string $out[], int $n) { clear($out); for ($i = 0; $i < $n; $i++)"
            " $out[$i] = \"n\" + $i; }\n"
            "proc grow(int $v[]) { $v[size($v)] = 9; $v[0] += 1; }\n"
            "string $names[] = {\"old\"}; fill($names, 2); int $a[] = {1}; grow($a); grow($a);\n"
            "print ($names[0] + $names[1] + \" \" + size($names) + \" \" + $a[0] + $a[1] + $a[2]);",
            "n0n1 2 399", "", true},
        Case{"GlobalArrayThroughAProcedure",
             "global string $g[];\nglobal proc add(string $list[], string $s) "
             "{ $list[size($list)] = $s; }\n"
             "global proc addGlobal() { global string $g[]; add($g, \"x\"); }\n"
             "addGlobal; addGlobal; print (size($g));",
             "2", "", true},
        // What is not a variable of the parameter's type is a copy: the caller keeps its own.
        Case{"CopiesWhereNoVariableOfTheType",
             "proc change(float $v[]) { $v[0] = 5; }\n"
             "int $i[] = {1}; change($i); change({1.0}); float $f[] = {1}; string $s[] = {\"1\"};"
             " change($s);\nprint ($i[0] + \" \" + $s[0]);",
             "1 1", "", true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    MatrixAndLiterals, Language,
    testing::Values(
        Case{"MatrixDeclaredFilledIndexedPrinted",
             "matrix $m[2][3] = <<1, 2, 3; 4, 5.5, 6>>; matrix $z[2][2] = <<7; 8, 9>>;\n"
             "$m[1][2] = 10; $m[0][0] += 0.5; $m[0][1]++; print $m; print \"|\"; print $z;"
             " print (\"|\" + $m[1][1] * 2);\nmatrix $v[1][4] = <<1, 2, 3>>; print $v;",
             "<< 1.5, 3, 3; 4, 5.5, 10 >>|<< 7, 0; 8, 9 >>|11<< 1, 2, 3, 0 >>", "", true},
        Case{"MatrixKeepsItsSize", "matrix $m[2][2];\nprint $m[0][1];\n$m[2][0] = 1;", "0",
             "// Error: line 3: Element $m[2][0] doesn't exist: a matrix keeps the size it was "
             "declared with. //\n",
             false},
        Case{"MatrixLiteralTooLarge", "matrix $m[1][2];\n$m = <<1, 2; 3, 4>>;", "",
             "// Error: line 2: A matrix of 2 by 2 does not fit one of 1 by 2. //\n", false},
        Case{"MatrixNeedsItsSize", "matrix $m[][];", "",
             "// Error: line 1: Size not specified for matrix \"$m\": declare it as "
             "$m[ROWS][COLUMNS]. //\n",
             false},
        Case{"MatrixIsNoScalar", "matrix $m[1][1];\nfloat $f = $m;", "",
             "// Error: line 2: Cannot convert data of type matrix to type float. //\n", false},
        Case{"HexLiterals",
             "int $h = 0x1F; print ($h + 0XfF + \" \"); print 0x10; print \" \"; "
             "print (0xFFFFFFFF);",
             "286 16 -1", "", true},
        // Forms met in pipeline scripts written elsewhere.
        Case{"BooleanConstants", "$b = true; int $c = off; print ($b + $c + yes + no + on);", "3",
             "", true},
        Case{"MessageFlagsAreTaken", "warning -noContext \"w\";\nerror -showLineNumber true \"e\";",
             "", "// Warning: line 1: w //\n// Error: line 2: e //\n", false},
        Case{"CallBeforeTheDefinitionInTheSameText",
             "print (twice(2));\nglobal proc int twice(int $x) { return 2 * $x; }\n"
             "proc string later() { return \"L\"; }\nprint (later());",
             "4L", "", true},
        Case{"NameRunsIntoItsArgument", "print..;", "..", "", true},
        Case{"BareLiteralsAsCommandArguments",
             "print <<1, 2.5, -3>>; print \"|\"; print {\"a\", \"b\"}; print <<1, 2; 3, 4>>;",
             "1 2.5 -3|a\nb\n<< 1, 2; 3, 4 >>", "", true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Calls, Language,
    testing::Values(
        Case{"CommandResultsFeedVariables",
             "$i = `value int`; $f = `value float`; string $n[] = `value strings`;\n"
             "float $c[] = `value compound`; print ($i + \" \" + $f + \" \" + $n[1] + \" \" + "
             "$c[2]);",
             "42 0.3 n2 0.01", "", true},
        Case{"FunctionSyntaxAndParenthesizedFirstArgument",
             "string $k = \"in\"; print(`value (\"i\" + \"nt\")`); value($k + \"t\"); "
             "value (\"str\" + \"ings\");",
             "42// Result: 42 //\n// Result: n1 n2 //\n", "", true},
        Case{"EvalReturnsTheLastValue",
             "print (eval(\"value int\")); $x = eval(\"1 + 2\"); print (\" \" + $x);", "42 3", "",
             true},
        Case{"EvalErrorEndsTheCaller", "\neval \"print 1; fail; print 2\";\nprint 3;", "1",
             "// Error: line 2: it failed //\n", false},
        Case{"CatchExpressionAndQuiet",
             "int $r = catch(`fail`); print $r; print (catch(error(\"boom\")));\n"
             "print (catchQuiet(`fail`)); print (catch(1 / 0)); print (catch(`value int`));",
             "11110",
             "// Error: line 1: it failed //\n// Error: line 1: boom //\n"
             "// Error: line 2: Divide by zero. //\n",
             true},
        Case{"WarningGoesOn", "warning \"careful\";\nprint \"on\";", "on",
             "// Warning: line 1: careful //\n", true},
        Case{"ErrorEnds", "print \"a\";\nerror (\"stop \" + 1);\nprint \"b\";", "a",
             "// Error: line 2: stop 1 //\n", false}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Builtins, Language,
    testing::Values(
        Case{"Strings",
             "print (substring(\"abcdef\", 2, 4) + \"|\" + substring(\"ab\", 2, 9) + \"|\" + "
             "toupper(\"aB1\") + tolower(\"Ab\") + \"|\" + strcmp(\"a\", \"b\") + strcmp(\"b\", "
             "\"b\") + \"|\" + startsWith(\"abc\", \"ab\") + endsWith(\"abc\", \"bc\") + "
             "endsWith(\"c\", \"abc\") + \"|\" + substituteAllString(\"a.b.c\", \".\", \"::\") + "
             "\"|\" + size(\"abc\"));",
             "bcd|b|AB1ab|-10|110|a::b::c|3", "", true},
        Case{"Tokenize",
             "string $p[]; int $n = tokenize(\"a, b,,c\", \", \", $p); print ($n + \":\"); "
             "print (stringArrayToString($p, \"/\")); $n = tokenize(\"  x  y \", $p); "
             "print (\" \" + $n + $p[1]);",
             "3:a/b/c 2y", "", true},
        Case{"RegularExpressions",
             "print (match(\"[0-9]+\", \"ab123c45\") + \"|\" + match(\"^a.*c$\", \"abc\") + "
             "\"|\" + match(\"x|yz+\", \"ayzzz\") + \"|\" + match(\"(ab)+\", \"xababa\") + "
             "\"|\" + substitute(\"o+\", \"foo boo\", \"0\") + \"|\" + match(\"\\\\.\", \"a.b\") "
             "+ \"|\" + match(\"q\", \"abc\") + \"|\");",
             "123|abc|yzzz|abab|f0 boo|.||", "", true},
        Case{"Wildcards",
             "print (\"\" + gmatch(\"scene.ma\", \"*.ma\") + gmatch(\"a1\", \"a?\") + "
             "gmatch(\"ab\", "
             "\"a\") + gmatch(\"b\", \"[a-c]\") + gmatch(\"d\", \"[!a-c]\") + gmatch(\"\", "
             "\"*\"));",
             "110111", "", true},
        Case{"StringArrays",
             "string $a[] = {\"b\", \"a\", \"b\", \"c\"}; print (\"\" + stringArrayContains(\"c\", "
             "$a) "
             "+ stringArrayContains(\"z\", $a)); print (stringArrayRemoveDuplicates($a)); "
             "print (sort($a)); clear($a); print (size($a));",
             "10b\na\nc\na\nb\nb\nc\n0", "", true},
        Case{"SortNumbers", "print (sort({3, 1, 2})); print (sort({2.5, -1}));",
             "1\n2\n3\n-1\n2.5\n", "", true},
        Case{"Math",
             "print (abs(-3) + \" \" + abs(-2.5) + \" \" + min(2, 3) + \" \" + max(2, 3.5) + \" \" "
             "+ pow(2, 10) + \" \" + sqrt(16) + \" \" + floor(-2.5) + \" \" + ceil(2.1) + \" \" + "
             "trunc(-2.7) + \" \" + fmod(7, 2.5) + \" \" + clamp(0, 1, 1.5) + clamp(0, 1, -1));",
             "3 2.5 2 3.5 1024 4 -3 3 -2 2 10", "", true},
        Case{"MoreMathAndCatenate",
             "print (log(exp(2.0)) + \" \" + atan2(1, 1) * 4 + \" \" + sign(-3) + \" \" + "
             "rad_to_deg(deg_to_rad(90)) + \" \" + log10(1000) + \" \" + cos(0) + hypot(3, 4) + "
             "\" \" + stringArrayToString(stringArrayCatenate({\"a\"}, {\"b\", \"c\"}), \",\"));",
             "2 3.141592654 -1 90 3 15 a,b,c", "", true},
        Case{"BadRegularExpression", "match(\"(a\", \"a\");", "",
             "// Error: line 1: Invalid regular expression \"(a\": unbalanced (. //\n", false},
        Case{"BuiltinArgumentCount", "print (size());", "",
             "// Error: line 1: Wrong number of arguments on call to size //\n", false}),
    caseName);

// The host's standard script procedures, a table per family. Arrays show joined by ","
// (or " ") so each row's result stays on one line.
INSTANTIATE_TEST_SUITE_P(
    StringArrayProcedures, Language,
    testing::Values(
        Case{"FindAsDocumented",
             "string $array[] = {\"item1\", \"item2\", \"item3\"};\n"
             "print (stringArrayFind(\"item1\", 0, $array) + \" \" + stringArrayFind(\"item2\", "
             "0, $array) + \" \" + stringArrayFind(\"item3\", 4, $array) + \" \" + "
             "stringArrayFind(\"blah\", 0, $array));",
             "0 1 -1 -1", "", true},
        Case{"FindFromAStartAndInNothing",
             "string $a[] = {\"x\", \"y\", \"x\"}; string $e[];\n"
             "print (stringArrayFind(\"x\", 1, $a) + \" \" + stringArrayFind(\"x\", -5, $a) + "
             "\" \" + stringArrayFind(\"x\", 3, $a) + \" \" + stringArrayFind(\"\", 0, $e));",
             "2 0 -1 -1", "", true},
        Case{"Count",
             "string $a[] = {\"item1\", \"item2\", \"item1\"}; string $e[];\n"
             "print (stringArrayCount(\"item1\", $a) + \" \" + stringArrayCount(\"item2\", $a) + "
             "\" \" + stringArrayCount(\"plotz\", $a) + \" \" + stringArrayCount(\"\", $e));",
             "2 1 0 0", "", true},
        Case{"RemoveEveryOccurrenceIntoANewArray",
             "string $list[] = {\"a\", \"b\", \"c\", \"d\", \"b\", \"e\", \"f\", \"a\", \"g\"};\n"
             "string $items[] = {\"a\", \"c\", \"e\", \"g\"}; string $e[];\n"
             "string $diff[] = stringArrayRemove($items, $list);\n"
             "print (stringArrayToString($diff, \",\") + \"|\" + size($list) + \"|\" + "
             "size(stringArrayRemove({\"z\"}, $list)) + \"|\" + size(stringArrayRemove($list, "
             "$list)) + size(stringArrayRemove($e, $e)));",
             "b,d,b,f|9|9|00", "", true},
        Case{"RemoveExactTakesOneForEach",
             "string $list[] = {\"a\", \"b\", \"a\", \"a\", \"c\"};\n"
             "string $items[] = {\"a\", \"c\", \"a\"};\n"
             "print (stringArrayToString(stringArrayRemoveExact($items, $list), \",\") + \"|\" + "
             "size($list) + \"|\" + stringArrayToString(stringArrayRemoveExact({\"a\", \"a\", "
             "\"a\", \"a\"}, {\"a\", \"b\", \"a\"}), \",\"));",
             "b,a|5|b", "", true},
        Case{"RemoveAtIndexChangesTheCallersArray",
             "string $a[] = {\"item1\", \"item2\", \"item3\"};\n"
             "int $r = stringArrayRemoveAtIndex(1, $a); print ($r + \":\" + "
             "stringArrayToString($a, \",\"));\n"
             "$r = stringArrayRemoveAtIndex(2, $a); print (\" \" + $r + "
             "stringArrayRemoveAtIndex(-1, $a) + \":\" + stringArrayToString($a, \",\"));",
             "1:item1,item3 00:item1,item3", "", true},
        Case{"InsertAtIndexAsDocumented",
             "string $list[] = {\"item1\", \"item3\"};\n"
             "print (stringArrayInsertAtIndex(1, $list, \"item2\"));\n"
             "print (stringArrayInsertAtIndex(-1, $list, \"item4\"));\n"
             "print (stringArrayInsertAtIndex(10, $list, \"item4\"));\n"
             "print (stringArrayInsertAtIndex(0, $list, \"item0\"));\n"
             "print (\" \" + stringArrayToString($list, \" \"));",
             "1011 item0 item1 item2 item3 item4", "", true},
        Case{"InsertIntoNothingAndIntoAValue",
             "string $e[]; stringArrayInsertAtIndex(5, $e, \"x\"); print (size($e) + $e[0]);\n"
             "print (stringArrayInsertAtIndex(0, {\"a\"}, \"b\"));",
             "// Result: 1 //\n1x1", "", true},
        Case{"InsideAProcedureTheArrayIsStillTheCallers",
             "proc add(string $l[]) { stringArrayInsertAtIndex(0, $l, \"first\"); }\n"
             "string $a[] = {\"second\"}; add($a); print (stringArrayToString($a, \",\"));",
             "first,second", "", true},
        Case{"FindWithTooFewArguments", "stringArrayFind(\"a\", {\"a\"});", "",
             "// Error: line 1: Wrong number of arguments on call to stringArrayFind //\n", false},
        Case{"ScalarForTheArray", "stringArrayCount(\"a\", \"a\");", "",
             "// Error: line 1: Cannot convert data of type string to type string[]. //\n", false}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    StringProcedures, Language,
    testing::Values(
        Case{"StartAndEndString",
             "print (startString(\"abc\", 1) + \"|\" + startString(\"abc\", 8) + \"|\" + "
             "startString(\"abc\", 0) + startString(\"\", 3) + startString(\"abc\", -2) + \"|\" + "
             "endString(\"abc\", 1) + \"|\" + endString(\"abc\", 8) + \"|\" + endString(\"abc\", "
             "0) + endString(\"\", 3) + endString(\"abc\", -1) + \"|\" + endString(\"abcd\", "
             "2));",
             "a|abc||c|abc||cd", "", true},
        Case{"StringToStringArrayAsDocumented",
             "print (stringArrayToString(stringToStringArray(\"red blue green\", \" \"), \",\") + "
             "\"|\" + stringArrayToString(stringToStringArray(\"Hey, what's your name?\", \" "
             ",?\"), \",\") + \"|\" + "
             "stringArrayToString(stringToStringArray(\"/user/directory/documents/file\", "
             "\"/\"), \",\") + \"|\" + size(stringToStringArray(\"\", \" \")) + "
             "size(stringToStringArray(\" , \", \" ,\")) + \"|\" + "
             "stringArrayToString(stringToStringArray(\"a b\", \"\"), \",\"));",
             "red,blue,green|Hey,what's,your,name|user,directory,documents,file|00|a b", "", true},
        Case{"CapitalizeAndStrip",
             "print (capitalizeString(\"maya\") + \"|\" + capitalizeString(\"fooBAR\") + \"|\" + "
             "capitalizeString(\"1a\") + \"|\" + capitalizeString(\"\") + \"|\" + strip(\" hi \") "
             "+ \"|\" + strip(\"\\t a  b \\n\") + \"|\" + strip(\"  \") + \"|\");",
             "Maya|FooBAR|1a||hi|a  b||", "", true},
        Case{"IsValidStringMatchesTheWholeText",
             "print (\"\" + isValidString(\"Name1\", \"[a-zA-Z][a-zA-Z0-9_]*\") + "
             "isValidString(\"My Name\", \"[a-zA-Z][a-zA-Z0-9_]*\") + isValidString(\"My Name\", "
             "\"[a-zA-Z][a-zA-Z0-9_ ]*\") + isValidString(\"abcd\", \"bc\") + "
             "isValidString(\"abcd\", \"^abcd$\") + isValidString(\"\", \"a*\"));",
             "101011", "", true},
        Case{"ObjectNames",
             "print (\"\" + isValidObjectName(\"Name\") + isValidObjectName(\" Name\") + "
             "isValidObjectName(\"1 Name\") + isValidObjectName(\"New Name\") + "
             "isValidObjectName(\"New_Name\") + isValidObjectName(\"New Name 1\") + "
             "isValidObjectName(\"\"));\n"
             "print (\" \" + formValidObjectName(\"FBX Export\") + \"|\" + "
             "formValidObjectName(\"2FBX Export\") + \"|\" + formValidObjectName(\"_FBX Export\") "
             "+ \"|\" + formValidObjectName(\"F!BX Ex#$port\") + \"|\" + formValidObjectName(\"\") "
             "+ \"|\" + formValidObjectName(\"!\") + \"|\" + formValidObjectName(\"b\") + \"|\" + "
             "formValidObjectName(\"caf\xc3\xa9s\"));",
             "1000100 FBX_Export|a2FBX_Export|a_FBX_Export|F_BX_Ex__port|defaultObject|a_|b|caf_s",
             "", true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    PathProcedures, Language,
    testing::Values(
        Case{"BasenameAsDocumented",
             "string $path = \"/usr/people/gamera/gamera.mel\";\n"
             "print (basename($path, \".mel\") + \"|\" + basename($path, \"\") + \"|\" + "
             "basename(\"C:/aw/godzilla/hello.c\", \".c\") + \"|\" + basename(\"/a/dir//\", "
             "\"\") + \"|\" + basename(\"name\", \"\") + \"|\" + basename(\"/\", \"\") + \"|\" + "
             "basename(\"x.c.c\", \".c\") + \"|\" + basename(\"a\\\\b\", \"\"));",
             "gamera|gamera.mel|hello|dir|name||x.c|a\\b", "", true},
        Case{"DirnameJoinsBack",
             "string $p = \"/usr/people/gamera/gamera.mel\";\n"
             "print (dirname($p) + \"|\" + dirname(\"C:/aw/godzilla/hello.c\") + \"|\" + "
             "dirname(\"name\") + \"|\" + dirname(\"/name\") + \"|\" + dirname(\"/a/b/\") + \"|\" "
             "+ (dirname($p) + \"/\" + basename($p, \"\")));",
             "/usr/people/gamera|C:/aw/godzilla|||/a/b|/usr/people/gamera/gamera.mel", "", true},
        Case{"ExtensionsAsDocumented",
             "print (fileExtension(\"file.txt\") + \"|\" + fileExtension(\"c:/Images/image.bmp\") "
             "+ \"|\" + fileExtension(\"/usr/images/picture.jpg\") + \"|\" + "
             "fileExtension(\"frame.012.tif\") + \"|\" + fileExtension(\"noext\") + \"|\" + "
             "fileExtension(\"dir.d/file\") + \"|\" + fileExtension(\"file.\") + \"|\");\n"
             "print (basenameEx(\"/usr/people/gamera/gamera.mel\") + \"|\" + "
             "basenameEx(\"C:/aw/godzilla/hello.c\") + \"|\" + basenameEx(\"frame.012.tif\") + "
             "\"|\" + basenameEx(\"dir.d/noext\"));",
             "txt|bmp|jpg|tif||||gamera|hello|frame.012|noext", "", true},
        Case{"NativePathsAreTheSameTextHere",
             "print (toNativePath(\"D:/Projects/projectOne/scene2\") + \"|\" + "
             "fromNativePath(\"c:\\\\examples\\\\city\") + \"|\" + toNativePath(\"\"));",
             "D:/Projects/projectOne/scene2|c:\\examples\\city|", "", true},
        Case{"BasenameWithOneArgument", "basename(\"a/b\");", "",
             "// Error: line 1: Wrong number of arguments on call to basename //\n", false}),
    caseName);

// A script that defines its own procedure of a standard script procedure's name gets its own,
// as the host's scripts give way to it; the language's own procedures do not.
TEST(StandardProcedures, AScriptsOwnDefinitionReplacesThem) {
    CapturedInterpreter h;
    EXPECT_TRUE(h.in.runScript("global proc string basename(string $p) { return \"mine:\" + $p; }\n"
                               "proc int startsWith(string $s, string $p) { return 7; }\n"
                               "print (basename(\"a/b\") + \" \" + startsWith(\"ab\", \"a\") + \" "
                               "\" + dirname(\"a/b\"));"))
        << h.err.str();
    EXPECT_EQ(h.out.str(), "mine:a/b 7 a");
    EXPECT_EQ(h.err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, Language,
    testing::Values(
        Case{"ErrorNamesLineColumnAndToken",
             "int $i;\nfor ($i = 0; $i < 3; $i++) {\n  print $i for;\n}", "",
             "// Error: line 3, column 12: Syntax error near \"for\" //\n", false},
        Case{"MissingOperand", "int $a = (1 + );", "",
             "// Error: line 1, column 15: Syntax error near \")\" //\n", false},
        Case{"ColumnsCountCharacters", "string $s = \"\xc3\xa9\xc3\xa9\" $x;", "",
             "// Error: line 1, column 18: Syntax error near \"$x\" //\n", false},
        Case{"CrlfReadsAsLf", "int $a = 1;\r\nif ($a)\r\n  print \"yes\\n\";\r\n  print )\r\n", "",
             "// Error: line 4, column 9: Syntax error near \")\" //\n", false},
        Case{"CrlfRuns", "int $a = 1;\r\nif ($a)\r\n  print \"yes\";\r\n", "yes", "", true},
        Case{"LoneCrEndsALine", "int $a = 1;\rif ($a)\r  print \"yes\\n\";\r  print )\r", "",
             "// Error: line 4, column 9: Syntax error near \")\" //\n", false},
        Case{"LoneCrRuns", "int $a = 2; // a comment\rprint ($a + 1);\r", "3", "", true},
        Case{"LoneCrLinesLocateRunErrors", "print 1;\r\n\rprint 2;\rint $b = 1 / 0;\r", "12",
             "// Error: line 4: Divide by zero. //\n", false}),
    caseName);

// Deep nesting is an error with a message, never a crash, however it nests.
TEST(LanguageLimits, DeepNestingIsAnError) {
    const std::size_t deep = 100000;
    const struct {
        const char* what;
        std::string script;
        const char* message;
    } rows[] = {
        {"parentheses", "int $a = " + std::string(deep, '(') + "1" + std::string(deep, ')') + ";",
         "nested more than 200 levels deep"},
        {"blocks", std::string(deep, '{') + std::string(deep, '}'),
         "nested more than 200 levels deep"},
        {"unary operators", "int $a = " + std::string(deep, '-') + "1;", "nested more than"},
        {"a long chain",
         "int $a = 1" +
             [&] {
                 std::string s;
                 for (std::size_t i = 0; i < deep; ++i)
                     s += "+1";
                 return s;
             }() +
             ";",
         "an expression more than 1000 operators deep"},
        {"ifs",
         [&] {
             std::string s;
             for (std::size_t i = 0; i < deep; ++i)
                 s += "if (1) ";
             return s + "print 1;";
         }(),
         "nested more than 200 levels deep"},
    };
    for (const auto& r : rows) {
        CapturedInterpreter h;
        EXPECT_FALSE(h.in.runScript(r.script)) << r.what;
        EXPECT_NE(h.err.str().find(r.message), std::string::npos) << r.what << ": " << h.err.str();
    }
}

// Recursion through procedures whose bodies nest as deep as the parser lets them stops at a
// bound as well.
TEST(LanguageLimits, DeepEvaluationThroughProceduresIsAnError) {
    CapturedInterpreter h;
    h.in.setMaxCallDepth(100000);
    std::string body = "r()";
    for (int i = 0; i < 150; ++i)
        body = "(" + body + ")";
    EXPECT_FALSE(h.in.runScript("global proc int r() { return " + body + "; }\nr;"));
    EXPECT_NE(h.err.str().find("Evaluation nested more than 4096 levels deep"), std::string::npos)
        << h.err.str();
}

TEST(LanguageLimits, ArraysAndStringsHaveABound) {
    CapturedInterpreter h;
    h.in.setValueLimits(1000, 1000);
    EXPECT_FALSE(h.in.runScript("int $a[];\n$a[1000] = 1;"));
    EXPECT_FALSE(h.in.runScript("string $s = \"ab\";\nwhile (1) $s += $s;"));
    EXPECT_EQ(h.err.str(), "// Error: line 2: An array may hold at most 1000 elements. //\n"
                           "// Error: line 2: A string may hold at most 1000 bytes. //\n");
}

TEST(LanguageLimits, LoopsSpendTheStatementBudget) {
    CapturedInterpreter h;
    h.in.setStatementBudget(1000);
    EXPECT_FALSE(h.in.runScript("while (1);"));
    EXPECT_FALSE(h.in.runScript("for (;;) {}"));
    EXPECT_NE(h.err.str().find("Statement limit of 1000 exceeded"), std::string::npos);
}

// The expression values a scene file may carry become one argument of the command list.
TEST(CommandList, ConstantExpressionsBecomeOneArgument) {
    const ParseResult r = parse("setAttr \".nts\" -type \"string\" (\"a\" + \"b\" + 1);\n"
                                "setAttr \".v\" (2 * 3) (1.0 / 4) (-1);");
    ASSERT_FALSE(r.error) << r.error->message;
    ASSERT_EQ(r.script.statements.size(), 2u);
    const auto& first = std::get<Invocation>(r.script.statements[0]);
    ASSERT_EQ(first.arguments.size(), 4u);
    EXPECT_EQ(first.arguments[3].kind, TokenKind::String);
    EXPECT_EQ(first.arguments[3].text, "ab1");
    const auto& second = std::get<Invocation>(r.script.statements[1]);
    ASSERT_EQ(second.arguments.size(), 4u);
    EXPECT_EQ(second.arguments[1].text, "6");
    EXPECT_EQ(second.arguments[2].text, "0.25");
    EXPECT_EQ(second.arguments[3].kind, TokenKind::Number);
    EXPECT_EQ(second.arguments[3].text, "-1");
}

// Casts of constants to a number or a string are constants; a vector or an array is no
// command argument there.
TEST(CommandList, ConstantCastsBecomeOneArgument) {
    const ParseResult r =
        parse("setAttr \".v\" ((int)2.7) (float(\"1.5\") * 2) (string(3) + \"x\");");
    ASSERT_FALSE(r.error) << r.error->message;
    const auto& call = std::get<Invocation>(r.script.statements.at(0));
    ASSERT_EQ(call.arguments.size(), 4u);
    EXPECT_EQ(call.arguments[1].kind, TokenKind::Number);
    EXPECT_EQ(call.arguments[1].text, "2");
    EXPECT_EQ(call.arguments[2].text, "3");
    EXPECT_EQ(call.arguments[3].kind, TokenKind::String);
    EXPECT_EQ(call.arguments[3].text, "3x");
    for (const char* notConstant : {"setAttr \".v\" ((vector)1);", "setAttr \".v\" ((int[])1);"})
        EXPECT_TRUE(parse(notConstant).error) << notConstant;
}

} // namespace
} // namespace qel::mel
