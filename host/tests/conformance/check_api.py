#!/usr/bin/env python3
"""Compares the host interface headers (include/maya/*.h) with the API-500 manifest.

The headers are read through clang's JSON AST dump, so what is compared is what a compiler
sees, not what the text looks like. Every difference is printed on its own line; the exit
status is 1 when there is any, 0 when the headers declare exactly what the manifest does
(less the members listed as deliberately omitted).

What counts as a difference:
  - a header, class, nested type, free function or typedef the manifest lacks;
  - a public or protected member the manifest lacks (user-declared; implicitly declared
    copy and move operations only where the manifest makes them non-public);
  - a member whose signature, constness, return type, static/virtual, explicit, default
    argument or access differs from the manifest's;
  - an enum whose enumerators or values differ;
  - a public or protected member, class or header of the manifest that is neither
    declared nor listed in the omissions file (or listed there and declared after all);
  - a private special member of the manifest (copy assignment, operator&, constructors,
    destructor) that is public here through its absence (the implicit one is public);
  - MApiVersion other than a non-const char array with C linkage;
  - a header that does not bring in a header its API-500 counterpart includes (of those
    provided here, and the system headers in SYSTEM_INCLUDES), so code relying on what a
    header brings in would not compile;
  - a macro of MACRO_HOMES not defined by the header API 500 defines it in;
  - an omission whose reason says it needs a class the headers define now.
Notes (printed, not failing): friend classes that differ, deleted members the manifest
does not declare.
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

# Headers the host's SDK has besides the manifest's, which a header of ours may be.
KNOWN_EXTRA_HEADERS = {"MApiVersion.h"}

# Headers every SDK header may read (status and basic types): not noted.
BASIC_HEADERS = {"MTypes.h", "MStatus.h"}

# Macros plug-ins use, by the header of API 500 that defines them (the manifest shows none):
# a header provided here defines them too.
MACRO_HOMES = {"MFAIL": "MStatus.h", "CHECK_MSTATUS": "MStatus.h",
               "CHECK_MSTATUS_AND_RETURN": "MStatus.h", "CHECK_MSTATUS_AND_RETURN_IT": "MStatus.h",
               "IOS_REF": "MIOStream.h", "declareMinimalMFn": "MFnBase.h",
               "declareMFn": "MFnBase.h", "declareMFnNoConstructor": "MFnBase.h"}

# System headers API 500's headers include (the manifest lists the SDK's own only): code
# relying on what they declare compiles against a header provided here too.
SYSTEM_INCLUDES = {"MDataHandle.h": ["string.h"], "MArrayDataHandle.h": ["string.h"],
                   "MObject.h": ["stdio.h"], "MTypes.h": ["sys/types.h", "sys/stat.h"]}

# The tolerance macros' values in API 500 (the manifest shows the defaults they give).
TOLERANCE_MACROS = {"MFloatVector_kTol": 1.0e-5, "MFloatMatrix_kTol": 1.0e-5,
                    "MVector_kTol": 1.0e-10, "MPoint_kTol": 1.0e-10, "MFloatPoint_kTol": 1.0e-10,
                    "MMatrix_kTol": 1.0e-10}

# Macros the SDK's headers define that plug-ins use.
KNOWN_MACROS = ({"MAYA_API_VERSION", "PLUGIN_EXPORT", "NULL"} | set(MACRO_HOMES)
                | set(TOLERANCE_MACROS))

# Macros of our headers by value, so that a default argument spelled by a macro compares by
# what it stands for (set by check()).
MACRO_VALUES = {}

SPECIAL_PRIVATE_NAMES = {"operator=", "operator&"}


def squeeze(text):
    """Spelling-independent form of a C++ type or signature: spaces only between words."""
    text = re.sub(r"\s+", " ", text.strip())
    return re.sub(r"\s*([^\w\s])\s*", r"\1", text)


def param_key(type_):
    """A parameter's type as the signature sees it: a by-value parameter's own const does
    not count (the callers cannot tell)."""
    t = squeeze(type_)
    if t.startswith("const ") and not re.search(r"[*&\[]", t):
        t = t[len("const "):]
    return t


def split_params(text):
    """Splits a parameter list at its top-level commas."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch in "(<[":
            depth += 1
        elif ch in ")>]":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def matching_open(text, close_index):
    depth = 0
    for i in range(close_index, -1, -1):
        if text[i] == ")":
            depth += 1
        elif text[i] == "(":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced: " + text)


class Signature:
    """name(params) quals, with each parameter's type and default kept apart."""

    def __init__(self, name, params, const):
        self.name = name
        self.params = params  # list of (type, default or None)
        self.const = const

    @staticmethod
    def parse(text):
        text = text.strip()
        const = False
        if text.endswith(" const"):
            const = True
            text = text[: -len(" const")].rstrip()
        close = len(text) - 1
        open_ = matching_open(text, close)
        name = text[:open_].strip()
        params = []
        for part in split_params(text[open_ + 1 : close]):
            if part == "void":
                continue
            type_, default = part, None
            m = re.match(r"^(.*?)\s*=\s*(.+)$", part)
            if m:
                type_, default = m.group(1), m.group(2)
            params.append((type_.strip(), default.strip() if default else None))
        return Signature(name, params, const)

    def key(self):
        return squeeze(self.name) + "(" + ",".join(param_key(t) for t, _ in self.params) + ")" + (
            "const" if self.const else ""
        )

    def text(self):
        ps = []
        for t, d in self.params:
            ps.append(t + (" = " + d if d is not None else ""))
        return self.name + "(" + ", ".join(ps) + ")" + (" const" if self.const else "")


def parse_number(text):
    t = text.strip().rstrip("fFlLuU")
    try:
        return float(t)
    except ValueError:
        try:
            return float(int(t, 0))
        except ValueError:
            return None


def as_float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def canon_default(text, type_, enumerators):
    """One spelling for a default argument: null pointers, numbers by value, enumerators bare."""
    if text is None:
        return None
    t = re.sub(r"\b\w+\b", lambda m: MACRO_VALUES.get(m.group(0), m.group(0)), text.strip())
    # A cast to the parameter's own type changes nothing a caller sees.
    cast = re.fullmatch(r"(?:static_cast<\s*(?:float|double)\s*>|float|double)\s*\((.*)\)", t)
    if cast:
        t = cast.group(1)
    t = squeeze(t)
    pointer = squeeze(type_).endswith("*")
    if pointer and t in ("NULL", "nullptr", "0", "__null", "0L", "(void*)0"):
        return "<null>"
    number = parse_number(t)
    if number is not None:
        if squeeze(type_).split("::")[-1] in ("float", "constfloat"):
            number = as_float32(number)
        return "<number %r>" % number
    if t in ("true", "false"):
        return t
    last = t.split("::")[-1]
    if last in enumerators:
        return last
    return t


class Member:
    def __init__(self, kind, access, name, signature=None, returns=None, flags=(), type_=None,
                 explicit=False, deleted=False, overrides=False):
        self.kind = kind  # constructor destructor method conversion field static data friend ...
        self.access = access
        self.name = name
        self.signature = signature  # Signature or None
        self.returns = returns
        self.flags = set(flags)
        self.type = type_
        self.explicit = explicit
        self.deleted = deleted
        self.overrides = overrides  # marked override or final

    def key(self):
        if self.signature is not None:
            return self.signature.key()
        return squeeze(self.name)

    def describe(self):
        if self.kind in ("field", "static data"):
            return "%s%s %s" % ("static " if self.kind == "static data" else "", self.type, self.name)
        if self.kind == "friend":
            return "friend " + self.name
        text = self.signature.text() if self.signature else self.name
        prefix = "".join(f + " " for f in sorted(self.flags))
        if self.explicit:
            prefix = "explicit " + prefix
        if self.returns and self.kind in ("method", "friend function", "function"):
            text += " -> " + self.returns
        return prefix + text


# ---------------------------------------------------------------------------------------
# The manifest


class ManifestClass:
    def __init__(self, header, name, data):
        self.header = header
        self.name = name
        self.bases = data.get("bases", [])
        self.members = []
        self.friend_functions = []
        for m in data.get("members", []):
            kind = m["kind"]
            if kind == "friend function":
                self.friend_functions.append(
                    (free_function_key(m["name"], m["signature"]), m["name"] + " " + m["signature"]))
                continue
            if kind == "field" and m["name"] == "(private data)":
                continue
            sig = Signature.parse(m["signature"]) if "signature" in m else None
            self.members.append(
                Member(kind, m["access"], m["name"], sig, m.get("returns"), m.get("flags", []),
                       m.get("type"))
            )
        self.enums = {name: (e["access"], e["values"]) for name, e in data.get("enums", {}).items()}


def free_function_key(name, function_type):
    """'operator==', 'bool (const A &, const B &)' -> comparable text."""
    function_type = function_type.strip()
    close = len(function_type) - 1
    open_ = matching_open(function_type, close)
    returns = function_type[:open_].strip()
    params = split_params(function_type[open_ + 1 : close])
    return squeeze(name) + "(" + ",".join(param_key(p) for p in params) + ")->" + squeeze(returns)


class Manifest:
    def __init__(self, path):
        with open(path) as f:
            data = json.load(f)
        self.headers = {}
        self.classes = {}
        self.enumerators = set()
        for header, h in data["headers"].items():
            entry = {"classes": {}, "functions": {}, "typedefs": h.get("typedefs", {}),
                     "enums": h.get("enums", {}), "includes": h.get("includes", [])}
            for cname, c in h.get("classes", {}).items():
                mc = ManifestClass(header, cname, c)
                entry["classes"][cname] = mc
                self.classes[cname] = mc
                for _, (_, values) in mc.enums.items():
                    self.enumerators.update(values)
                for key, text in mc.friend_functions:
                    entry["functions"][key] = text
            for text in h.get("functions", []):
                name, ftype = text.split(" ", 1)
                entry["functions"][free_function_key(name, ftype)] = text
            self.headers[header] = entry

    def included_headers(self, header):
        """The SDK headers a source including `header` reads, by the manifest's includes."""
        seen, todo = set(), [header]
        while todo:
            for inc in self.headers.get(todo.pop(), {}).get("includes", []):
                if inc not in seen:
                    seen.add(inc)
                    todo.append(inc)
        seen.discard(header)
        return seen

    def needed_headers(self, header):
        """The headers a header must include for its own declarations: those of its bases
        and of the classes it names members of (X::Type, X::kNullObj), transitively."""
        need, todo = {header}, [header]
        while todo:
            h = todo.pop()
            for mc in self.headers[h]["classes"].values():
                names = {b.split()[-1] for b in mc.bases}
                for m in mc.members:
                    text = " ".join(filter(None, [m.signature.text() if m.signature else None,
                                                  m.returns, m.type]))
                    names.update(re.findall(r"\b(\w+)::", text))
                for n in names:
                    other = self.classes.get(n)
                    if other is not None and other.header not in need:
                        need.add(other.header)
                        todo.append(other.header)
        return need


# ---------------------------------------------------------------------------------------
# Our headers, through clang


class Source:
    """Text of the files clang read, for default arguments and keywords the dump omits."""

    def __init__(self, base):
        self.base = base
        self.cache = {}

    def path(self, name):
        return os.path.realpath(os.path.join(self.base, name))

    def text(self, name):
        p = self.path(name)
        if p not in self.cache:
            with open(p, "rb") as f:
                self.cache[p] = f.read().decode("utf-8", "replace")
        return self.cache[p]


class Walker:
    """Walks the dump in print order so that every location knows its file (the dump names
    a file only where it changes)."""

    def __init__(self):
        self.current = None

    def loc(self, loc):
        """Returns (file, offset, tokLen) of a location, as expanded."""
        if not loc:
            return (self.current, None, None)
        if "spellingLoc" in loc:
            self.loc(loc["spellingLoc"])
            return self.loc(loc["expansionLoc"])
        if "file" in loc:
            self.current = loc["file"]
        return (self.current, loc.get("offset"), loc.get("tokLen"))

    def node(self, node):
        """Advances over a node's own locations; returns (loc, begin, end)."""
        loc = self.loc(node.get("loc"))
        rng = node.get("range", {})
        begin = self.loc(rng.get("begin"))
        end = self.loc(rng.get("end"))
        return loc, begin, end

    def skip(self, node):
        """Advances over a whole subtree."""
        self.node(node)
        for child in node.get("inner", []):
            self.skip(child)


class OurClass:
    def __init__(self, header, name):
        self.header = header
        self.name = name
        self.bases = []
        self.members = []
        self.friends = []  # friend class names
        self.friend_functions = {}  # key -> description
        self.enums = {}  # name -> (access, {enumerator: value})
        self.nested = []  # (access, description) of nested types and typedefs
        self.definition = {}


class Headers:
    def __init__(self, include_dir, clang, extra_flags):
        self.include_dir = os.path.realpath(include_dir)
        self.maya_dir = os.path.join(self.include_dir, "maya")
        self.header_names = sorted(
            n for n in os.listdir(self.maya_dir) if n.endswith(".h")
        )
        self.classes = {}  # name -> OurClass
        self.functions = {}  # header -> {key: description}
        self.typedefs = {}  # header -> {name: type}
        self.globals = []  # (header, description) of other reachable declarations
        self.variables = []  # (header, name, type, c_linkage)
        self.problems = []
        self.dump(clang, extra_flags)
        self.reach = self.headers_reached(clang, extra_flags)
        self.macros = self.defined_macros(clang, extra_flags)

    def headers_reached(self, clang, extra_flags):
        """For each header, the headers of ours a source including only it reads (None
        where it does not compile on its own); every file it reads in self.files_read."""
        reach = {}
        self.files_read = {}
        with tempfile.TemporaryDirectory() as tmp:
            for name in self.header_names:
                tu = os.path.join(tmp, "one.cpp")
                with open(tu, "w") as f:
                    f.write("#include <maya/%s>\n" % name)
                run = subprocess.run([clang, "-x", "c++", "-std=c++17", "-fsyntax-only", "-H",
                                      "-I", self.include_dir] + extra_flags + [tu],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                err = run.stderr.decode("utf-8", "replace")
                if run.returncode != 0:
                    first = next((l for l in err.splitlines() if "error" in l), "?")
                    self.problems.append((name, "", "does not compile on its own: " + first.strip()))
                    reach[name] = None
                    continue
                seen, files = set(), set()
                for line in err.splitlines():
                    m = re.match(r"^\.+ (.*)$", line)
                    if m:
                        files.add(os.path.realpath(m.group(1)))
                    if m and os.path.dirname(os.path.realpath(m.group(1))) == self.maya_dir:
                        seen.add(os.path.basename(m.group(1)))
                reach[name] = seen
                self.files_read[name] = files
            # Where the system headers API 500's include are found.
            self.system_headers = {}
            for inc in sorted({i for incs in SYSTEM_INCLUDES.values() for i in incs}):
                with open(tu, "w") as f:
                    f.write("#include <%s>\n" % inc)
                run = subprocess.run([clang, "-x", "c++", "-std=c++17", "-fsyntax-only", "-H"]
                                     + extra_flags + [tu], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
                first = re.search(r"^\. (.*)$", run.stderr.decode("utf-8", "replace"), re.M)
                if first:
                    self.system_headers[inc] = os.path.realpath(first.group(1))
        return reach

    def defined_macros(self, clang, extra_flags):
        """Macros our headers define, with their values as a source sees them."""
        names = {}
        for name in self.header_names:
            with open(os.path.join(self.maya_dir, name), encoding="utf-8", errors="replace") as f:
                for m in re.finditer(r"^\s*#\s*define\s+(\w+)", f.read(), re.M):
                    names.setdefault(m.group(1), name)
        with tempfile.TemporaryDirectory() as tmp:
            tu = os.path.join(tmp, "all.cpp")
            with open(tu, "w") as f:
                for n in self.header_names:
                    f.write("#include <maya/%s>\n" % n)
            run = subprocess.run([clang, "-x", "c++", "-std=c++17", "-E", "-dM",
                                  "-I", self.include_dir] + extra_flags + [tu],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            values = macro_values(run.stdout)
            # Does a PLUGIN_EXPORT given by the build stand (the SDK defines it only if not)?
            run = subprocess.run([clang, "-x", "c++", "-std=c++17", "-E", "-dM",
                                  "-DPLUGIN_EXPORT=QEL_FROM_BUILD", "-I", self.include_dir]
                                 + extra_flags + [tu], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.export_from_build = macro_values(run.stdout).get("PLUGIN_EXPORT")
            # And in the headers' Windows branch?
            run = subprocess.run([clang, "-x", "c++", "-std=c++17", "-E", "-dM", "-D_WIN32",
                                  "-I", self.include_dir] + extra_flags + [tu],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.windows_export = macro_values(run.stdout).get("PLUGIN_EXPORT")
        return {n: (h, values.get(n)) for n, h in names.items()}

    def dump(self, clang, extra_flags):
        with tempfile.TemporaryDirectory() as tmp:
            tu = os.path.join(tmp, "all_headers.cpp")
            with open(tu, "w") as f:
                for n in self.header_names:
                    f.write("#include <maya/%s>\n" % n)
            cmd = [clang, "-x", "c++", "-std=c++17", "-fsyntax-only", "-Xclang", "-ast-dump=json",
                   "-I", self.include_dir] + extra_flags + [tu]
            run = subprocess.run(cmd, cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if run.returncode != 0:
                sys.stderr.write(run.stderr.decode("utf-8", "replace"))
                raise SystemExit("clang could not read the headers: " + " ".join(cmd))
            self.source = Source(tmp)
            ast = json.loads(run.stdout)
            self.walker = Walker()
            self.walk_scope(ast.get("inner", []), scope="", c_linkage=False)

    def header_of(self, file):
        if not file:
            return None
        p = self.source.path(file)
        if os.path.dirname(p) == self.maya_dir:
            return os.path.basename(p)
        return None

    def text_between(self, file, begin, end_offset):
        if file is None or begin is None or end_offset is None:
            return ""
        return self.source.text(file)[begin:end_offset]

    def range_text(self, begin, end):
        if begin[0] is None or begin[1] is None or end[1] is None:
            return ""
        return self.text_between(begin[0], begin[1], end[1] + (end[2] or 0))

    # -- scopes ------------------------------------------------------------------------

    def walk_scope(self, nodes, scope, c_linkage):
        for node in nodes:
            kind = node.get("kind")
            if kind == "LinkageSpecDecl":
                self.walker.node(node)
                self.walk_scope(node.get("inner", []), scope, node.get("language") == "C")
                continue
            if kind == "NamespaceDecl":
                loc, _, _ = self.walker.node(node)
                header = self.header_of(loc[0])
                if header:
                    self.walk_namespace(node, header, scope + node.get("name", "") + "::")
                else:
                    for child in node.get("inner", []):
                        self.walker.skip(child)
                continue
            if kind == "CXXRecordDecl":
                self.record(node, scope)
                continue
            loc, _, _ = self.walker.node(node)
            header = self.header_of(loc[0])
            # Declarations the compiler makes itself (operator new ...) are nobody's.
            if not header or node.get("isImplicit"):
                for child in node.get("inner", []):
                    self.walker.skip(child)
                continue
            name = node.get("name", "")
            if kind == "FunctionDecl":
                key, desc = self.function(node)
                self.functions.setdefault(header, {})[key] = desc
            elif kind in ("TypedefDecl", "TypeAliasDecl"):
                self.typedefs.setdefault(header, {})[name] = node["type"]["qualType"]
                for child in node.get("inner", []):
                    self.walker.skip(child)
            elif kind == "VarDecl":
                self.variables.append((header, name, node["type"]["qualType"], c_linkage))
                for child in node.get("inner", []):
                    self.walker.skip(child)
            elif kind == "EnumDecl":
                self.globals.append((header, "enum " + (name or "(anonymous)")))
                for child in node.get("inner", []):
                    self.walker.skip(child)
            elif kind in ("FunctionTemplateDecl", "ClassTemplateDecl", "UsingDecl",
                          "UsingDirectiveDecl", "NamespaceAliasDecl"):
                self.globals.append((header, "%s %s" % (kind, name)))
                for child in node.get("inner", []):
                    self.walker.skip(child)
            else:
                for child in node.get("inner", []):
                    self.walker.skip(child)

    def walk_namespace(self, node, header, scope):
        """A named namespace in our headers: plug-ins can name what it defines."""
        for child in node.get("inner", []):
            kind = child.get("kind")
            if kind == "CXXRecordDecl":
                loc, _, _ = self.walker.node(child)
                h = self.header_of(loc[0]) or header
                if child.get("completeDefinition"):
                    self.globals.append((h, "class %s%s (complete)" % (scope, child.get("name"))))
                for c in child.get("inner", []):
                    self.walker.skip(c)
            elif kind == "NamespaceDecl":
                self.walker.node(child)
                self.walk_namespace(child, header, scope + child.get("name", "") + "::")
            else:
                loc, _, _ = self.walker.node(child)
                h = self.header_of(loc[0]) or header
                if not child.get("isImplicit"):
                    self.globals.append((h, "%s %s%s" % (kind, scope, child.get("name", ""))))
                for c in child.get("inner", []):
                    self.walker.skip(c)

    # -- classes -----------------------------------------------------------------------

    def record(self, node, scope):
        loc, _, _ = self.walker.node(node)
        header = self.header_of(loc[0])
        name = node.get("name", "")
        if not header or not node.get("completeDefinition"):
            for child in node.get("inner", []):
                self.walker.skip(child)
            return
        if scope:
            self.globals.append((header, "class %s%s" % (scope, name)))
            for child in node.get("inner", []):
                self.walker.skip(child)
            return
        cls = OurClass(header, name)
        cls.definition = node.get("definitionData", {})
        cls.bases = [
            "%s %s" % (b.get("access", "public"), b["type"]["qualType"]) for b in node.get("bases", [])
        ]
        if name in self.classes:
            self.problems.append((header, name, "class defined twice"))
        self.classes[name] = cls
        access = "public" if node.get("tagUsed") in ("struct", "union") else "private"
        for child in node.get("inner", []):
            kind = child.get("kind")
            if kind == "AccessSpecDecl":
                self.walker.skip(child)
                access = child["access"]
                continue
            if child.get("isImplicit"):
                self.walker.skip(child)
                continue
            if kind in ("CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl",
                        "CXXConversionDecl"):
                cls.members.append(self.method(child, kind, access))
            elif kind == "FieldDecl":
                self.walker.skip(child)
                cls.members.append(Member("field", access, child["name"],
                                          type_=child["type"]["qualType"]))
            elif kind == "VarDecl":
                self.walker.skip(child)
                cls.members.append(Member("static data", access, child["name"],
                                          type_=child["type"]["qualType"]))
            elif kind == "EnumDecl":
                self.walker.skip(child)
                cls.enums[child.get("name", "")] = (access, enum_values(child))
            elif kind == "FriendDecl":
                self.friend(cls, child)
            elif kind == "CXXRecordDecl":
                self.walker.skip(child)
                what = "class " + child.get("name", "(anonymous)")
                if not child.get("completeDefinition"):
                    what += " (declared)"
                cls.nested.append((access, what))
            elif kind in ("TypedefDecl", "TypeAliasDecl"):
                self.walker.skip(child)
                cls.nested.append((access, "typedef %s = %s" % (child["name"],
                                                              child["type"]["qualType"])))
            elif kind in ("StaticAssertDecl",):
                self.walker.skip(child)
            else:
                self.walker.skip(child)
                cls.nested.append((access, "%s %s" % (kind, child.get("name", ""))))

    def params(self, node):
        params = []
        for child in node.get("inner", []):
            if child.get("kind") != "ParmVarDecl":
                self.walker.skip(child)
                continue
            _, begin, end = self.walker.node(child)
            default = None
            inner = child.get("inner", [])
            if child.get("init") and inner:
                # The default's own text: from the first token after '=' to the end.
                self.walker.node(inner[0])
                for c in inner[0].get("inner", []):
                    self.walker.skip(c)
                for c in inner[1:]:
                    self.walker.skip(c)
                whole = self.range_text(begin, end)
                default = whole.split("=", 1)[1].strip() if "=" in whole else None
            else:
                for c in inner:
                    self.walker.skip(c)
            params.append((child["type"]["qualType"], default))
        return params

    def method(self, node, kind, access):
        loc, begin, _ = self.walker.node(node)
        head = self.text_between(begin[0], begin[1], loc[1])
        explicit = re.search(r"\bexplicit\b", head) is not None
        name = node["name"]
        qual = node["type"]["qualType"]
        params = self.params(node)
        const = bool(re.search(r"\)\s*const\b[^()]*$", qual))
        flags = []
        if node.get("storageClass") == "static":
            flags.append("static")
        if node.get("virtual"):
            flags.append("virtual")
        overrides = any(c.get("kind") in ("OverrideAttr", "FinalAttr") for c in node.get("inner", []))
        returns = None
        if kind in ("CXXMethodDecl", "CXXConversionDecl"):
            returns = return_type(qual)
        mkind = {"CXXConstructorDecl": "constructor", "CXXDestructorDecl": "destructor",
                 "CXXConversionDecl": "conversion"}.get(kind, "method")
        return Member(mkind, access, name, Signature(name, params, const), returns, flags,
                      explicit=explicit, deleted=bool(node.get("explicitlyDeleted")),
                      overrides=overrides)

    def function(self, node):
        params = self.params(node)
        returns = return_type(node["type"]["qualType"])
        key = (squeeze(node["name"]) + "(" + ",".join(param_key(t) for t, _ in params) + ")->"
               + squeeze(returns))
        desc = "%s %s(%s)" % (returns, node["name"], ", ".join(t for t, _ in params))
        return key, desc

    def friend(self, cls, node):
        self.walker.node(node)
        inner = node.get("inner", [])
        if inner and inner[0].get("kind") == "FunctionDecl":
            fn = inner[0]
            self.walker.node(fn)
            key, desc = self.function(fn)
            cls.friend_functions[key] = desc
            for c in inner[1:]:
                self.walker.skip(c)
        else:
            for c in inner:
                self.walker.skip(c)
            cls.friends.append(node.get("type", {}).get("qualType", "?"))


def macro_values(dump):
    values = {}
    for line in dump.decode("utf-8", "replace").splitlines():
        m = re.match(r"#define (\w+)(?:\(.*?\))? ?(.*)$", line)
        if m:
            values[m.group(1)] = m.group(2)
    return values


def return_type(function_type):
    t = function_type.strip()
    t = re.sub(r"(\s*(const|volatile|noexcept|&&|&))+$", "", t)
    close = t.rfind(")")
    return t[: matching_open(t, close)].strip()


def enum_values(node):
    values, nxt = {}, 0
    for c in node.get("inner", []):
        if c.get("kind") != "EnumConstantDecl":
            continue
        value = find_constant(c)
        if value is None:
            value = nxt
        values[c["name"]] = value
        nxt = value + 1
    return values


def find_constant(node):
    for c in node.get("inner", []):
        if c.get("kind") == "ConstantExpr" and "value" in c:
            return int(c["value"])
        v = find_constant(c)
        if v is not None:
            return v
    return None


# ---------------------------------------------------------------------------------------
# Comparison


class Omissions:
    def __init__(self, path, manifest):
        self.entries = []
        self.errors = []
        if path and os.path.exists(path):
            with open(path) as f:
                data = json.load(f)
            if not isinstance(data, list):
                self.errors.append("omissions file is not a JSON array")
                data = []
            for e in data:
                if not all(isinstance(e.get(k), str) for k in ("header", "class", "signature")):
                    self.errors.append("omission entry lacks header/class/signature: %r" % e)
                    continue
                if not str(e.get("reason", "")).strip():
                    self.errors.append("omission without a reason: %r" % e)
                self.entries.append(e)
        self.used = set()
        self.manifest = manifest

    def covers(self, header, cls, signature):
        for i, e in enumerate(self.entries):
            if e["header"] != header:
                continue
            whole_header = e["class"] in ("*", "") and e["signature"] == "*"
            if whole_header or (e["class"] == cls and
                                (e["signature"] == "*" or squeeze(e["signature"]) == squeeze(signature))):
                self.used.add(i)
                return True
        return False

    def unused(self):
        return [e for i, e in enumerate(self.entries) if i not in self.used]


class Report:
    def __init__(self):
        self.lines = []
        self.notes = []

    def diff(self, header, cls, text):
        self.lines.append((header or "", cls or "", text))

    def note(self, header, cls, text):
        self.notes.append((header or "", cls or "", text))


def special_kind(class_name, member):
    if member.signature is None:
        return None
    key = member.key()
    if member.kind == "constructor" and key == squeeze("%s(%s &&)" % (class_name, class_name)):
        return "move"
    if member.name == "operator=" and key == squeeze("operator=(%s &&)" % class_name):
        return "move"
    if member.kind == "constructor" and key == squeeze("%s(const %s &)" % (class_name, class_name)):
        return "copy constructor"
    return None


def implicit_special(cls, member):
    """Would the compiler give this class the manifest's special member implicitly (public)?"""
    d = cls.definition
    name = cls.name
    key = member.key()
    if member.kind == "destructor":
        return "userDeclared" not in d.get("dtor", {})
    if member.kind == "constructor":
        if key == squeeze(name + "()"):
            return not d.get("hasUserDeclaredConstructor")
        if key == squeeze(name + "(const %s &)" % name):
            return "userDeclared" not in d.get("copyCtor", {})
    if member.name == "operator=" and key == squeeze("operator=(const %s &)" % name):
        return "userDeclared" not in d.get("copyAssign", {})
    return False


def base_classes(headers, cls):
    for b in cls.bases:
        base = headers.classes.get(b.split()[-1])
        if base is not None:
            yield base
            yield from base_classes(headers, base)


def base_refuses(headers, cls, name):
    """Does a base class declare this operator (copy assignment, operator&) non-public or
    deleted, so that a plug-in cannot use it on the derived class either?"""
    for base in base_classes(headers, cls):
        for m in base.members:
            if m.name == name and (m.access != "public" or m.deleted):
                if name != "operator=" or m.key() == squeeze("operator=(const %s &)" % base.name):
                    return True
    return False


def compare_class(report, omissions, mc, ours, manifest, headers):
    h, c = mc.header, mc.name
    if sorted(squeeze(b) for b in ours.bases) != sorted(squeeze(b) for b in mc.bases):
        report.diff(h, c, "bases: %s; API 500: %s" % (", ".join(ours.bases) or "none",
                                                      ", ".join(mc.bases) or "none"))

    theirs = {}
    for m in mc.members:
        if m.kind == "friend":
            continue
        theirs.setdefault(m.key(), m)
    ours_by_key = {}
    for m in ours.members:
        ours_by_key.setdefault(m.key(), m)

    unmatched_ours = []
    for key, m in ours_by_key.items():
        t = theirs.get(key)
        if t is None:
            unmatched_ours.append(m)
            continue
        compare_member(report, h, c, m, t, manifest.enumerators)

    unmatched_theirs = [t for k, t in theirs.items() if k not in ours_by_key
                        and not (t.access == "public" and implicit_special(ours, t))]

    # Pair what is left by name, to say "differs" rather than "extra" plus "missing".
    for m in unmatched_ours:
        if m.access == "private":
            continue
        if m.deleted:
            report.note(h, c, "deleted here, not declared in API 500: %s" % m.describe())
            continue
        special = special_kind(ours.name, m)
        if special == "move":
            # Callers cannot tell a move from the copy API 500 makes instead.
            report.note(h, c, "move operation, not declared in API 500: %s" % m.describe())
            continue
        if special == "copy constructor" and m.access == "public":
            # API 500 declares none, so it has the public implicit one.
            continue
        same = [t for t in unmatched_theirs if t.name == m.name and t.kind == m.kind]
        pick = None
        if m.signature is not None:
            # The same parameters (so constness differs), else the only one with as many
            # parameters, else the only one of that name.
            params = [param_key(p) for p, _ in m.signature.params]
            exact = [t for t in same if [param_key(p) for p, _ in t.signature.params] == params]
            near = [t for t in same if len(t.signature.params) == len(params)]
            for group in (exact, near, same):
                if len(group) == 1:
                    pick = group[0]
                    break
        if pick is not None and m.signature is not None:
            unmatched_theirs.remove(pick)
            report.diff(h, c, "signature differs: %s %s; API 500: %s %s" % (
                m.access, m.describe(), pick.access, pick.describe()))
        else:
            hint = ""
            if m.kind == "field" and m.access == "protected":
                hint = " (API 500's protected data has no name a plug-in may use: keep it private)"
            report.diff(h, c, "%s member not in API 500: %s%s" % (m.access, m.describe(), hint))

    for t in unmatched_theirs:
        if t.access == "private":
            special = t.kind in ("constructor", "destructor") or t.name in SPECIAL_PRIVATE_NAMES
            if not special:
                continue
            # A base's own non-public operator& or copy assignment refuses it just the same
            # (the implicit assignment is then deleted).
            if t.name == "operator&":
                if not base_refuses(headers, ours, "operator&"):
                    report.diff(h, c, "operator& is usable here (built in); API 500: private %s"
                                % t.describe())
            elif implicit_special(ours, t):
                if not (t.name == "operator=" and base_refuses(headers, ours, "operator=")):
                    report.diff(h, c, "implicitly public here; API 500: private %s" % t.describe())
            continue
        if omissions.covers(h, c, t.signature.text() if t.signature else t.name):
            continue
        report.diff(h, c, "missing %s member: %s" % (t.access, t.describe()))

    # Enums.
    for ename, (eaccess, values) in mc.enums.items():
        mine = ours.enums.get(ename)
        if mine is None:
            if not omissions.covers(h, c, ename + "::*"):
                report.diff(h, c, "missing enum %s" % ename)
            continue
        access, ovalues = mine
        if access != eaccess:
            report.diff(h, c, "enum %s is %s; API 500: %s" % (ename, access, eaccess))
        for n, v in ovalues.items():
            if n not in values:
                report.diff(h, c, "enumerator %s::%s = %d not in API 500" % (ename, n, v))
            elif values[n] != v:
                report.diff(h, c, "enumerator %s::%s = %d; API 500: %d" % (ename, n, v, values[n]))
        missing = [n for n in values if n not in ovalues
                   and not omissions.covers(h, c, "%s::%s" % (ename, n))
                   and not omissions.covers(h, c, "%s::*" % ename)]
        if missing:
            shown = ", ".join("%s = %d" % (n, values[n]) for n in missing[:8])
            more = " and %d more" % (len(missing) - 8) if len(missing) > 8 else ""
            report.diff(h, c, "enum %s lacks %d enumerators of API 500: %s%s" % (
                ename, len(missing), shown, more))
    for ename, (access, values) in ours.enums.items():
        if ename not in mc.enums and access != "private":
            report.diff(h, c, "%s enum %s not in API 500" % (access, ename or "(anonymous)"))

    for access, what in ours.nested:
        if access != "private":
            report.diff(h, c, "%s nested %s not in API 500" % (access, what))

    # Friends: functions are reachable (by argument-dependent lookup); classes are noted.
    their_friend_fns = {key for key, _ in mc.friend_functions}
    for key, desc in ours.friend_functions.items():
        if key not in their_friend_fns:
            report.diff(h, c, "friend function not in API 500: %s" % desc)
    their_friends = {squeeze(m.name.replace("class ", "")) for m in mc.members if m.kind == "friend"}
    for f in ours.friends:
        name = squeeze(f.replace("class ", "").replace("struct ", ""))
        if name not in their_friends:
            defined = name.split("::")[-1] in headers.classes
            report.note(h, c, "friend %s not in API 500%s" % (
                f, "" if defined else " (not defined in these headers: a plug-in could define "
                "a class of that name and reach the internals)"))


def compare_member(report, h, c, m, t, enumerators):
    what = t.signature.text() if t.signature else t.name
    if m.access != t.access:
        report.diff(h, c, "access of %s: %s; API 500: %s" % (what, m.access, t.access))
    if t.access == "private":
        return
    if m.deleted:
        report.diff(h, c, "deleted here; API 500 declares it: %s" % what)
    if m.kind in ("field", "static data"):
        if squeeze(m.type or "") != squeeze(t.type or ""):
            report.diff(h, c, "type of %s: %s; API 500: %s" % (m.name, m.type, t.type))
        return
    if m.kind != t.kind:
        report.diff(h, c, "%s is a %s; API 500: %s" % (what, m.kind, t.kind))
    if m.explicit:
        report.diff(h, c, "explicit here, not in API 500: %s" % what)
    if t.returns is not None and squeeze(m.returns or "") != squeeze(t.returns):
        report.diff(h, c, "return type of %s: %s; API 500: %s" % (what, m.returns, t.returns))
    for flag in ("static", "virtual"):
        if (flag in m.flags) != (flag in t.flags):
            report.diff(h, c, "%s: %s here; API 500: %s" % (
                what, flag if flag in m.flags else "not " + flag,
                flag if flag in t.flags else "not " + flag))
    if m.signature and t.signature:
        for i, ((mt, md), (tt, td)) in enumerate(zip(m.signature.params, t.signature.params)):
            if canon_default(md, mt, enumerators) != canon_default(td, tt, enumerators):
                report.diff(h, c, "default of parameter %d of %s: %s; API 500: %s" % (
                    i + 1, what, md if md is not None else "none", td if td is not None else "none"))


def propagate_virtual(headers):
    """The dump marks only 'virtual' as written; an override is virtual too."""
    def base_names(cls):
        out = []
        for b in cls.bases:
            n = b.split()[-1]
            if n in headers.classes:
                out.append(headers.classes[n])
        return out

    def base_virtual(cls, m):
        for b in base_names(cls):
            for bm in b.members:
                if "virtual" in bm.flags and bm.kind == m.kind and (
                        m.kind == "destructor" or bm.key() == m.key()):
                    return True
            if base_virtual(b, m):
                return True
        return False

    for cls in headers.classes.values():
        for m in cls.members:
            if m.kind in ("method", "destructor", "conversion") and "virtual" not in m.flags:
                if m.overrides or base_virtual(cls, m):
                    m.flags.add("virtual")


def check(manifest, headers, omissions):
    report = Report()
    MACRO_VALUES.clear()
    MACRO_VALUES.update({n: v for n, (_, v) in headers.macros.items() if v})
    for name, value in sorted(TOLERANCE_MACROS.items()):
        mine = headers.macros.get(name)
        if mine is not None and (mine[1] is None or parse_number(mine[1]) is None
                                 or abs(parse_number(mine[1]) - value) > value * 1e-6):
            report.diff(mine[0], "", "%s is %s; API 500: %g" % (name, mine[1], value))
    for e in omissions.errors:
        report.diff("", "", e)
    for h, cls, text in headers.problems:
        report.diff(h, cls, text)
    propagate_virtual(headers)

    ours_headers = set(headers.header_names)
    for name in sorted(ours_headers):
        if name not in manifest.headers and name not in KNOWN_EXTRA_HEADERS:
            report.diff(name, "", "header not in API 500")
    for name in sorted(manifest.headers):
        if name not in ours_headers and not omissions.covers(name, "*", "*"):
            report.diff(name, "", "missing header (classes %s)" % ", ".join(
                sorted(manifest.headers[name]["classes"])))

    # Classes.
    for cname, ours in sorted(headers.classes.items()):
        mc = manifest.classes.get(cname)
        if mc is None:
            report.diff(ours.header, cname, "class not in API 500")
            continue
        if mc.header != ours.header:
            report.diff(ours.header, cname, "class defined here; API 500 defines it in %s" % mc.header)
        compare_class(report, omissions, mc, ours, manifest, headers)
    for hname, entry in sorted(manifest.headers.items()):
        if hname not in ours_headers:
            continue
        for cname in sorted(entry["classes"]):
            if cname not in headers.classes and not omissions.covers(hname, cname, "*"):
                report.diff(hname, cname, "missing class")

    # Free functions: the manifest's, or friends of its classes.
    all_ours = {}
    for hname, fns in headers.functions.items():
        for key, desc in fns.items():
            all_ours[key] = (hname, desc)
    for cls in headers.classes.values():
        for key, desc in cls.friend_functions.items():
            all_ours.setdefault(key, (cls.header, desc))
    for key, (hname, desc) in sorted(all_ours.items()):
        entry = manifest.headers.get(hname)
        if entry is None or key not in entry["functions"]:
            if hname in headers.functions and key in headers.functions[hname]:
                report.diff(hname, "", "free function not in API 500: %s" % desc)
    for hname, entry in sorted(manifest.headers.items()):
        if hname not in ours_headers:
            continue
        for key, text in sorted(entry["functions"].items()):
            if key not in all_ours and not omissions.covers(hname, "", text):
                report.diff(hname, "", "missing function: %s" % text)

    # Typedefs.
    for hname, tds in sorted(headers.typedefs.items()):
        theirs = manifest.headers.get(hname, {}).get("typedefs", {})
        for name, type_ in sorted(tds.items()):
            if name not in theirs:
                report.diff(hname, "", "typedef not in API 500: %s = %s" % (name, type_))
            elif squeeze(theirs[name]) != squeeze(type_):
                report.diff(hname, "", "typedef %s = %s; API 500: %s" % (name, type_, theirs[name]))
    for hname, entry in sorted(manifest.headers.items()):
        if hname not in ours_headers:
            continue
        for name, type_ in sorted(entry["typedefs"].items()):
            if name not in headers.typedefs.get(hname, {}) and not omissions.covers(hname, "", name):
                report.diff(hname, "", "missing typedef %s = %s" % (name, type_))

    # Other declarations a plug-in can reach.
    for hname, what in headers.globals:
        report.diff(hname, "", "not in API 500: %s" % what)

    # Global variables: only MApiVersion, a non-const char array with C linkage.
    for hname, name, type_, c_linkage in headers.variables:
        if name != "MApiVersion":
            report.diff(hname, "", "global variable not in API 500: %s %s" % (type_, name))
            continue
        if not re.fullmatch(r"char\s*\[\d*\]", type_.strip()):
            report.diff(hname, "", "MApiVersion is %s; API 500: a non-const char array" % type_)
        if not c_linkage:
            report.diff(hname, "", "MApiVersion has C++ linkage; API 500: C linkage")

    # Macros: MAYA_API_VERSION from MTypes.h; others beyond the SDK's are noted.
    version = headers.macros.get("MAYA_API_VERSION")
    if "MTypes.h" not in manifest.headers:
        pass
    elif version is None:
        report.diff("MTypes.h", "", "MAYA_API_VERSION is not defined (API 500: 500)")
    elif version[1] is None or version[1].strip() != "500":
        report.diff(version[0], "", "MAYA_API_VERSION is %s; API 500: 500" % version[1])
    export = headers.macros.get("PLUGIN_EXPORT")
    if export is not None and "MTypes.h" in manifest.headers and sys.platform.startswith("linux"):
        if export[1]:
            report.diff(export[0], "", "PLUGIN_EXPORT is '%s'; API 500 on Linux: empty" % export[1])
        if headers.export_from_build != "QEL_FROM_BUILD":
            report.diff(export[0], "", "PLUGIN_EXPORT replaces the build's own definition; API 500 "
                        "defines it only when not defined")
    if export is not None and "MTypes.h" in manifest.headers:
        if headers.windows_export != "_declspec(dllexport)":
            report.diff(export[0], "", "PLUGIN_EXPORT on Windows is '%s'; API 500: "
                        "_declspec(dllexport)" % (headers.windows_export or ""))
    for name, home in sorted(MACRO_HOMES.items()):
        if home not in ours_headers or home not in manifest.headers:
            continue
        mine = headers.macros.get(name)
        if mine is None:
            report.diff(home, "", "%s is not defined (API 500's %s defines it)" % (name, home))
        elif mine[0] != home:
            report.diff(mine[0], "", "%s is defined here; API 500 defines it in %s" % (name, home))
    for name, (hname, _) in sorted(headers.macros.items()):
        if name not in KNOWN_MACROS:
            report.note(hname, "", "macro not known from API 500: %s" % name)

    # Includes: what API 500's header includes (those provided here) must be read by a source
    # including ours, so code relying on what a header brings in compiles.
    for hname in sorted(ours_headers):
        reached = headers.reach.get(hname)
        if reached is None or hname not in manifest.headers:
            continue
        for inc in manifest.headers[hname]["includes"]:
            if inc != hname and inc in ours_headers and inc not in reached:
                report.diff(hname, "", "does not bring in %s, which API 500's %s includes" % (
                    inc, hname))

    # System headers: what API 500's header includes must be read by a source including ours.
    for hname, incs in sorted(SYSTEM_INCLUDES.items()):
        read = headers.files_read.get(hname)
        if read is None or hname not in manifest.headers:
            continue
        for inc in incs:
            path = headers.system_headers.get(inc)
            if path is None:
                report.diff(hname, "", "cannot tell whether it brings in <%s>: the compiler "
                            "does not find that header" % inc)
            elif path not in read:
                report.diff(hname, "", "does not bring in <%s>, which API 500's %s includes" % (
                    inc, hname))

    # Complete types: a header may make complete what its own classes need (bases, classes
    # whose members its declarations name) and what API 500's header includes; what else it
    # brings in, API 500's header does not, so it is noted.
    for hname in sorted(ours_headers):
        reached = headers.reach.get(hname)
        if not reached or hname not in manifest.headers:
            continue
        allowed = (manifest.needed_headers(hname) | manifest.included_headers(hname)
                   | BASIC_HEADERS)
        extra = sorted(c.name for c in headers.classes.values()
                       if c.header in reached - allowed - {hname})
        if extra:
            needed = sorted(allowed - BASIC_HEADERS - {hname})
            report.note(hname, "", "makes complete: %s; its declarations need only %s" % (
                ", ".join(extra), ", ".join(needed) if needed else "the basic headers"))

    # A reason saying a member needs a class the headers define now has gone stale.
    for e in omissions.entries:
        m = re.match(r"needs ((?:M\w+(?:, | or | and ))*M\w+)", e.get("reason", ""))
        for name in re.findall(r"M\w+", m.group(1)) if m else []:
            if name in headers.classes:
                report.diff(e["header"], e["class"], "omission of %s says it needs %s, which "
                            "the headers define now" % (e["signature"], name))

    for e in omissions.unused():
        report.diff(e.get("header", ""), e.get("class", ""),
                    "omission matches nothing missing (declared after all, or not in API 500): %s"
                    % e.get("signature"))
    return report


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--include-dir", required=True, help="folder holding maya/*.h")
    ap.add_argument("--omissions", help="JSON list of members deliberately left out")
    ap.add_argument("--clang", default="clang++")
    ap.add_argument("--flag", action="append", default=[], help="extra compiler flag")
    args = ap.parse_args()
    for path, what in ((args.manifest, "manifest"), (os.path.join(args.include_dir, "maya"),
                                                      "header folder")):
        if not os.path.exists(path):
            sys.stderr.write("no %s at %s\n" % (what, path))
            return 2

    manifest = Manifest(args.manifest)
    omissions = Omissions(args.omissions, manifest)
    headers = Headers(args.include_dir, args.clang, args.flag)
    report = check(manifest, headers, omissions)

    for h, c, text in sorted(report.lines):
        print("DIFF %-24s %-22s %s" % (h, c, text))
    for h, c, text in sorted(report.notes):
        print("note %-24s %-22s %s" % (h, c, text))
    print("%d difference(s) from API 500, %d note(s)" % (len(report.lines), len(report.notes)))
    return 1 if report.lines else 0


if __name__ == "__main__":
    sys.exit(main())
