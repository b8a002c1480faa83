#!/usr/bin/env python3
"""The conformance checker finds each kind of difference, and nothing on a header that
matches. Each case: a one-class manifest, our header for it, the differences expected."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_api  # noqa: E402

CLANG = os.environ.get("QEL_CLANGXX", "clang++")


def member(kind, signature=None, access="public", returns=None, flags=None, name=None, type_=None):
    m = {"access": access, "kind": kind}
    if signature is not None:
        m["signature"] = signature
        m["name"] = name or signature.split("(")[0]
    if returns is not None:
        m["returns"] = returns
    if flags:
        m["flags"] = flags
    if name is not None:
        m["name"] = name
    if type_ is not None:
        m["type"] = type_
    return m


# The manifest's class every case starts from: MThing in MThing.h.
BASE_MEMBERS = [
    member("constructor", "MThing()"),
    member("constructor", "MThing(const MThing &)"),
    member("destructor", "~MThing()", flags=["virtual"]),
    member("method", "value(int * = NULL) const", returns="float"),
    member("method", "setValue(float, bool = false)", returns="int"),
    member("method", "make(const char *)", returns="MThing", flags=["static"]),
    member("method", "operator&()", access="private", returns="MThing *"),
    member("static data", name="kNone", type_="MThing"),
    member("friend function", "bool (int, const MThing &)", access="friend", name="operator=="),
]
BASE_ENUM = {"Kind": {"access": "public", "values": {"kA": 0, "kB": 4, "kC": 5}}}

# The header that matches BASE_MEMBERS exactly.
MATCHING = """
#pragma once
#include <cstddef>
class MThing {
public:
    enum Kind { kA, kB = 4, kC };
    MThing();
    MThing(const MThing&);
    virtual ~MThing();
    float value(int* status = NULL) const;
    int setValue(float v, bool force = false);
    static MThing make(const char* name);
    static MThing kNone;
    friend bool operator==(int, const MThing&);
private:
    MThing* operator&();
    int data_;
};
"""


# MTypes.h in the manifest, and the start of ours: what API 500's includes.
TYPES = {"MTypes.h": {"classes": {}, "functions": [], "enums": {}}}
TYPES_TOP = "#pragma once\n#include <sys/types.h>\n#include <sys/stat.h>\n"


def run(header_text, members=None, enums=None, omissions=(), extra_headers=None,
        manifest_extra=None, includes=()):
    with tempfile.TemporaryDirectory() as tmp:
        maya = os.path.join(tmp, "include", "maya")
        os.makedirs(maya)
        with open(os.path.join(maya, "MThing.h"), "w") as f:
            f.write(header_text)
        for name, text in (extra_headers or {}).items():
            with open(os.path.join(maya, name), "w") as f:
                f.write(text)
        headers = {"MThing.h": {"classes": {"MThing": {
            "bases": [], "members": BASE_MEMBERS if members is None else members,
            "enums": BASE_ENUM if enums is None else enums}}, "functions": [], "enums": {},
            "includes": list(includes)}}
        headers.update(manifest_extra or {})
        with open(os.path.join(tmp, "manifest.json"), "w") as f:
            json.dump({"include": "maya/", "headers": headers}, f)
        with open(os.path.join(tmp, "omissions.json"), "w") as f:
            json.dump(list(omissions), f)
        manifest = check_api.Manifest(os.path.join(tmp, "manifest.json"))
        report = check_api.check(manifest, check_api.Headers(os.path.join(tmp, "include"), CLANG, []),
                                 check_api.Omissions(os.path.join(tmp, "omissions.json"), manifest))
        return [text for _, _, text in report.lines], [text for _, _, text in report.notes]


def edit(old, new):
    assert old in MATCHING, old
    return MATCHING.replace(old, new)


class CheckerTest(unittest.TestCase):
    def test_matching_header_has_no_difference(self):
        self.assertEqual(run(MATCHING), ([], []))

    def test_spelling_alone_is_no_difference(self):
        # nullptr for NULL, a qualified enumerator, a by-value parameter's own const.
        text = edit("float value(int* status = NULL) const;",
                    "float value(int * status = nullptr) const;")
        text = text.replace("int setValue(float v, bool force = false);",
                            "int setValue(const float v, bool force = false);")
        self.assertEqual(run(text), ([], []))

    def test_each_difference_is_reported(self):
        cases = [
            ("extra public member", edit("    static MThing kNone;", "    static MThing kNone;\n    int extra() const;"),
             "public member not in API 500: extra() const -> int"),
            ("extra protected member", edit("private:", "protected:\n    int data2_;\nprivate:"),
             "protected member not in API 500: int data2_ (API 500's protected data has no name a "
             "plug-in may use: keep it private)"),
            ("missing member", edit("    static MThing make(const char* name);\n", ""),
             "missing public member: static make(const char *) -> MThing"),
            ("constness", edit("float value(int* status = NULL) const;", "float value(int* status = NULL);"),
             "signature differs: public value(int * = NULL) -> float; API 500: public value(int * = NULL) const -> float"),
            ("default argument", edit("bool force = false", "bool force = true"),
             "default of parameter 2 of setValue(float, bool = false): true; API 500: false"),
            ("missing default", edit("bool force = false", "bool force"),
             "default of parameter 2 of setValue(float, bool = false): none; API 500: false"),
            ("return type", edit("int setValue(", "long setValue("),
             "return type of setValue(float, bool = false): long; API 500: int"),
            ("static", edit("static MThing make(", "MThing make("),
             "make(const char *): not static here; API 500: static"),
            ("virtual", edit("virtual ~MThing();", "~MThing();"),
             "~MThing(): not virtual here; API 500: virtual"),
            ("access", edit("    MThing(const MThing&);\n", "").replace("private:", "private:\n    MThing(const MThing&);"),
             "access of MThing(const MThing &): private; API 500: public"),
            ("explicit", edit("    MThing();", "    explicit MThing();"),
             "explicit here, not in API 500: MThing()"),
            ("operator& left public", edit("    MThing* operator&();\n", ""),
             "operator& is usable here (built in); API 500: private operator&() -> MThing *"),
            ("enum value", edit("kB = 4", "kB = 3"), "enumerator Kind::kB = 3; API 500: 4"),
            ("extra enumerator", edit("kC };", "kC, kD };"), "enumerator Kind::kD = 6 not in API 500"),
            ("static data type", edit("static MThing kNone;", "static const MThing kNone;"),
             "type of kNone: const MThing; API 500: MThing"),
            ("friend function", edit("friend bool operator==(int, const MThing&);",
                                     "friend bool operator==(int, const MThing&);\n    friend bool operator!=(int, const MThing&);"),
             "friend function not in API 500: bool operator!=(int, const MThing &)"),
            ("missing friend function", edit("    friend bool operator==(int, const MThing&);\n", ""),
             "missing function: operator== bool (int, const MThing &)"),
            ("internal namespace", "namespace impl { struct Data { int x; }; }\n" + MATCHING,
             "not in API 500: class impl::Data (complete)"),
            ("free function", MATCHING + "int helper(MThing&);\n",
             "free function not in API 500: int helper(MThing &)"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                diffs, _ = run(text)
                self.assertIn(expected, diffs)

    def test_implicit_copy_assignment_is_public(self):
        members = BASE_MEMBERS + [member("method", "operator=(const MThing &)", access="private",
                                         returns="MThing &")]
        diffs, _ = run(MATCHING, members=members)
        self.assertIn("implicitly public here; API 500: private operator=(const MThing &) -> MThing &",
                      diffs)

    def test_a_base_refusing_address_and_assignment_refuses_them_for_the_derived_too(self):
        derived = {"MDerived.h": {"classes": {"MDerived": {
            "bases": ["public MThing"], "enums": {}, "members": [
                member("method", "operator&()", access="private", returns="MDerived *"),
                member("method", "operator=(const MDerived &)", access="private",
                       returns="MDerived &")]}}, "functions": [], "enums": {}}}
        text = "#pragma once\n#include <maya/MThing.h>\nclass MDerived : public MThing {};\n"
        base = MATCHING.replace("private:", "private:\n    MThing& operator=(const MThing&);")
        members = BASE_MEMBERS + [member("method", "operator=(const MThing &)", access="private",
                                         returns="MThing &")]
        self.assertEqual(run(base, members=members, manifest_extra=derived,
                             extra_headers={"MDerived.h": text}), ([], []))
        # With the base's operators public, the derived class's are usable: both reported.
        diffs, _ = run(MATCHING.replace("private:\n    MThing* operator&();", "private:"),
                       manifest_extra=derived, extra_headers={"MDerived.h": text})
        self.assertIn("operator& is usable here (built in); API 500: private operator&() -> MDerived *",
                      diffs)
        self.assertIn("implicitly public here; API 500: private operator=(const MDerived &) -> MDerived &",
                      diffs)

    def test_extra_header_and_class(self):
        diffs, _ = run(MATCHING, extra_headers={"MOther.h": "#pragma once\nclass MOther { public: int a; };\n"})
        self.assertIn("header not in API 500", diffs)
        self.assertIn("class not in API 500", diffs)

    def test_api_version_is_a_plain_char_array_with_c_linkage(self):
        cases = [
            ('extern "C" char MApiVersion[] = "500";', []),
            ('extern "C" const char MApiVersion[] = "500";',
             ["MApiVersion is const char[4]; API 500: a non-const char array"]),
            ('char MApiVersion[] = "500";', ["MApiVersion has C++ linkage; API 500: C linkage"]),
        ]
        for line, expected in cases:
            with self.subTest(line):
                diffs, _ = run(MATCHING + line + "\n")
                self.assertEqual(diffs, expected)

    def test_omissions(self):
        text = edit("    static MThing make(const char* name);\n", "")
        covered = {"header": "MThing.h", "class": "MThing", "signature": "make(const char *)",
                   "reason": "needs what we lack"}
        self.assertEqual(run(text, omissions=[covered]), ([], []))
        # Listed but declared after all: the list must not go stale.
        diffs, _ = run(MATCHING, omissions=[covered])
        self.assertEqual(len(diffs), 1)
        self.assertIn("omission matches nothing missing", diffs[0])
        # Every entry says why.
        diffs, _ = run(text, omissions=[dict(covered, reason="")])
        self.assertTrue(any("omission without a reason" in d for d in diffs))

    def test_a_reason_needing_a_class_the_headers_define_is_stale(self):
        text = edit("    static MThing make(const char* name);\n", "")
        cases = [("needs MOther, which the stand-in does not provide", []),
                 ("needs MOther or MThing", ["omission of make(const char *) says it needs "
                                             "MThing, which the headers define now"])]
        for reason, expected in cases:
            with self.subTest(reason):
                omission = {"header": "MThing.h", "class": "MThing",
                            "signature": "make(const char *)", "reason": reason}
                diffs, _ = run(text, omissions=[omission])
                self.assertEqual(diffs, expected)

    def test_missing_header_unless_omitted(self):
        other = {"MOther.h": {"classes": {"MOther": {"bases": [], "members": [], "enums": {}}},
                              "functions": [], "enums": {}}}
        diffs, _ = run(MATCHING, manifest_extra=other)
        self.assertEqual(diffs, ["missing header (classes MOther)"])
        whole = {"header": "MOther.h", "class": "*", "signature": "*", "reason": "not used"}
        self.assertEqual(run(MATCHING, manifest_extra=other, omissions=[whole]), ([], []))

    def test_api_version_macro(self):
        cases = [("500", []), ("400", ["MAYA_API_VERSION is 400; API 500: 500"]),
                 (None, ["MAYA_API_VERSION is not defined (API 500: 500)"])]
        for value, expected in cases:
            with self.subTest(value):
                text = TYPES_TOP + ("#define MAYA_API_VERSION %s\n" % value if value else "")
                diffs, _ = run(MATCHING, extra_headers={"MTypes.h": text}, manifest_extra=TYPES)
                self.assertEqual(diffs, expected)

    def test_export_macro(self):
        linux = "#ifndef PLUGIN_EXPORT\n#define PLUGIN_EXPORT\n#endif\n"
        cases = [
            ("#ifdef _WIN32\n#define PLUGIN_EXPORT _declspec(dllexport)\n#else\n" + linux + "#endif\n",
             []),
            (linux, ["PLUGIN_EXPORT on Windows is ''; API 500: _declspec(dllexport)"]),
            ("#ifdef _WIN32\n#define PLUGIN_EXPORT __declspec(dllimport)\n#else\n" + linux + "#endif\n",
             ["PLUGIN_EXPORT on Windows is '__declspec(dllimport)'; API 500: _declspec(dllexport)"]),
            ('#define PLUGIN_EXPORT extern "C"\n',
             ["PLUGIN_EXPORT is 'extern \"C\"'; API 500 on Linux: empty",
              "PLUGIN_EXPORT replaces the build's own definition; API 500 defines it only when not defined",
              "PLUGIN_EXPORT on Windows is 'extern \"C\"'; API 500: _declspec(dllexport)"]),
        ]
        for text, expected in cases:
            with self.subTest(text):
                header = TYPES_TOP + "#define MAYA_API_VERSION 500\n" + text
                diffs, _ = run(MATCHING, extra_headers={"MTypes.h": header}, manifest_extra=TYPES)
                self.assertEqual(diffs, expected)

    def test_system_headers_the_host_header_includes_must_be_brought_in(self):
        # API 500's MTypes.h includes <sys/types.h> and <sys/stat.h>; code relies on them.
        cases = [
            ("", ["does not bring in <sys/stat.h>, which API 500's MTypes.h includes",
                  "does not bring in <sys/types.h>, which API 500's MTypes.h includes"]),
            ("#include <sys/types.h>\n",
             ["does not bring in <sys/stat.h>, which API 500's MTypes.h includes"]),
            ("#include <sys/types.h>\n#include <sys/stat.h>\n", []),
        ]
        for includes, expected in cases:
            with self.subTest(includes):
                header = "#pragma once\n" + includes + "#define MAYA_API_VERSION 500\n"
                diffs, _ = run(MATCHING, extra_headers={"MTypes.h": header}, manifest_extra=TYPES)
                self.assertEqual(sorted(diffs), expected)

    def test_function_set_macros_are_defined_where_the_host_defines_them(self):
        base = {"MFnBase.h": {"classes": {}, "functions": [], "enums": {}}}
        minimal = "#define declareMinimalMFn(C) C* self()\n"
        others = ("#define declareMFnNoConstructor(C, P) C()\n"
                  "#define declareMFn(C, P) C(int)\n")
        cases = [
            (minimal + others, "", []),
            (others, "", ["declareMinimalMFn is not defined (API 500's MFnBase.h defines it)"]),
            (others, minimal,
             ["declareMinimalMFn is defined here; API 500 defines it in MFnBase.h"]),
        ]
        for in_base, in_thing, expected in cases:
            with self.subTest(in_base=in_base, in_thing=in_thing):
                diffs, notes = run(MATCHING + in_thing, manifest_extra=base,
                                   extra_headers={"MFnBase.h": "#pragma once\n" + in_base})
                self.assertEqual(diffs, expected)
                self.assertFalse(any("macro not known" in n for n in notes), notes)

    def test_header_that_needs_another_first(self):
        # MThing.h names MOther without including it: fine after MOther.h, not on its own.
        other = {"MOther.h": {"classes": {"MOther": {"bases": [], "members": [], "enums": {}}},
                              "functions": [], "enums": {}}}
        diffs, _ = run("#pragma once\nclass MThing { public: MOther value(); };\n", members=[
            member("method", "value()", returns="MOther")], enums={}, manifest_extra=other,
            extra_headers={"MOther.h": "#pragma once\nclass MOther {};\n"})
        self.assertEqual(len(diffs), 1, diffs)
        self.assertTrue(diffs[0].startswith("does not compile on its own"), diffs)

    def test_types_made_complete_beyond_need_are_noted(self):
        other = {"MOther.h": {"classes": {"MOther": {"bases": [], "members": [], "enums": {}}},
                              "functions": [], "enums": {}}}
        text = MATCHING.replace("#include <cstddef>", "#include <cstddef>\n#include <maya/MOther.h>")
        diffs, notes = run(text, manifest_extra=other,
                           extra_headers={"MOther.h": "#pragma once\nclass MOther {};\n"})
        self.assertEqual(diffs, [])
        self.assertEqual(notes, ["makes complete: MOther; its declarations need only the basic headers"])

    def test_includes_of_the_host_header_must_be_brought_in(self):
        # API 500's MThing.h includes MOther.h (which we provide) and MGone.h (which we do not).
        other = {"MOther.h": {"classes": {"MOther": {"bases": [], "members": [], "enums": {}}},
                              "functions": [], "enums": {}, "includes": []}}
        cases = [
            ("#include <cstddef>", ["does not bring in MOther.h, which API 500's MThing.h includes"]),
            ("#include <cstddef>\n#include <maya/MOther.h>", []),
        ]
        for includes, expected in cases:
            with self.subTest(includes):
                manifest_extra = dict(other)
                text = MATCHING.replace("#include <cstddef>", includes)
                diffs, notes = run(text, manifest_extra=manifest_extra,
                                   extra_headers={"MOther.h": "#pragma once\nclass MOther {};\n"},
                                   includes=["MOther.h", "MGone.h"])
                self.assertEqual(diffs, expected)
                self.assertEqual(notes, [], "what the host's header includes may be complete")

    def test_a_default_spelled_by_a_tolerance_macro_compares_by_its_value(self):
        members = [member("method", "near(float = 9.99999974E-6) const", returns="bool")]
        cases = [("1.0e-5F", []),
                 ("1.0e-4F", ["MFloatVector_kTol is 1.0e-4F; API 500: 1e-05",
                              "default of parameter 1 of near(float = 9.99999974E-6) const: "
                              "MFloatVector_kTol; API 500: 9.99999974E-6"])]
        for value, expected in cases:
            with self.subTest(value):
                text = ("#pragma once\n#define MFloatVector_kTol %s\n"
                        "class MThing { public: bool near(float t = MFloatVector_kTol) const; };\n"
                        % value)
                diffs, _ = run(text, members=members, enums={})
                self.assertEqual(sorted(diffs), sorted(expected))


if __name__ == "__main__":
    unittest.main()
