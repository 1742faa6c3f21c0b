#!/usr/bin/env python3
"""Compares what the shared libraries export with what the installed headers declare.

Every symbol a library exports in the package's namespaces (classlib, lumatip) must belong to a
class, function or variable that an installed header declares, or to one that a header kept in the
build marks as a test-only export (CLASSLIB_TEST_EXPORT, LUMATIP_TEST_EXPORT,
LUMATIPHINTS_TEST_EXPORT), when the build
makes the project's own programs; every name an installed header marks for export must be
exported. Symbols outside those namespaces may only belong to a class that an installed header
declares in the global namespace with its export mark (the Qt face, LumatipHints), or be other
libraries' templates that the libraries instantiated (weak symbols). What one library takes from
the other must be declared by an installed header too: in a build without the test-only exports
(the package as users build it) the rest is hidden, and the component library would not load.

Usage: check_exports.py --prefix PREFIX --sources DIR [--test-exports] LIBRARY...
"""
import argparse
import os
import re
import subprocess
import sys

NAMESPACE_ROOTS = ("classlib", "lumatip")
# Classes the installed headers declare in the global namespace, filled as they are read.
GLOBAL_CLASSES = set()
SYMBOL_PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ",
                   "guard variable for ", "non-virtual thunk to ", "virtual thunk to ",
                   "covariant return thunk to ", "construction vtable for ", "TLS wrapper function for ",
                   "TLS init function for ")
# What the linker defines in every shared library.
LINKER_SYMBOLS = {"__bss_start", "_edata", "_end", "_init", "_fini"}
# Weak and unique symbols: template instantiations and inline statics the compiler emitted.
WEAK_TYPES = set("WVvwu")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def split_top(name, sep="::"):
    """Splits name at sep outside <...> and (...)."""
    parts, depth, cur, i = [], 0, "", 0
    while i < len(name):
        c = name[i]
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        if depth == 0 and name.startswith(sep, i):
            parts.append(cur)
            cur = ""
            i += len(sep)
            continue
        cur += c
        i += 1
    parts.append(cur)
    return parts


def declared_names(path):
    """(namespace-qualified name, export macro or None) for each class, struct, enum, function
    and variable declared at namespace scope in header path."""
    text = strip_comments(open(path, encoding="utf-8").read())
    text = re.sub(r"^\s*#.*$", " ", text, flags=re.M)
    result = []
    stack = []  # one entry per open brace: the names of a namespace, or None for any other block
    statement = ""
    for token in re.split(r"([{};])", text):
        if token == "{":
            m = re.search(r"\bnamespace\s+([\w:]+)\s*$", statement)
            if m:
                stack.append(m.group(1).split("::"))
            else:
                record(statement, stack, result)
                stack.append(None)
            statement = ""
        elif token == "}":
            if stack:
                stack.pop()
            statement = ""
        elif token == ";":
            record(statement, stack, result)
            statement = ""
        else:
            statement += token
    return result


def namespace_path(stack):
    if any(entry is None for entry in stack):
        return None  # inside a class or function body
    return [name for entry in stack for name in entry]


def record(statement, stack, result):
    path = namespace_path(stack)
    s = " ".join(statement.split())
    if path == []:
        # The Qt face is a Qt-style name in the global namespace: only what a header marks.
        m = re.match(r"^(?:class|struct)\s+([A-Z]+_(?:TEST_)?EXPORT)\s+(\w+)", s)
        if m:
            result.append((m.group(2), m.group(1), "class"))
        return
    if path is None or path[0] not in NAMESPACE_ROOTS:
        return
    if not s or s.startswith(("using ", "template", "typedef", "friend", "static_assert")):
        return
    macro = re.search(r"\b([A-Z]+_(?:TEST_)?EXPORT)\b", s)
    macro = macro.group(1) if macro else None
    m = re.match(r"^(?:class|struct|union|enum(?:\s+class)?)\s+(?:[A-Z]+_(?:TEST_)?EXPORT\s+)?(\w+)", s)
    if m:
        result.append(("::".join(path + [m.group(1)]), macro, "class"))
        return
    m = re.search(r"(\w+)\s*\(", s)  # a function: the name before the first parenthesis
    if m and not s.startswith(("return", "if ")) and "=" not in s.split("(")[0]:
        result.append(("::".join(path + [m.group(1)]), macro, "function"))
        return
    m = re.search(r"^(?:extern\s+)?(?:[A-Z]+_(?:TEST_)?EXPORT\s+)?[\w:<>,\s*&]+?\s(\w+)\s*(?:=.*)?$", s)
    if m and s.startswith(("extern", macro or "\0")):
        result.append(("::".join(path + [m.group(1)]), macro, "variable"))


def owner(symbol, namespaces):
    """The namespace-qualified name a demangled symbol belongs to, or None outside ours."""
    for prefix in SYMBOL_PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    symbol = symbol.split("-in-")[0]
    parts = split_top(symbol.split(" [")[0])
    if parts[0] in GLOBAL_CLASSES:
        return parts[0]
    if parts[0] not in NAMESPACE_ROOTS:
        return None
    path = []
    for part in parts:
        name = re.sub(r"[<(].*", "", part)
        path.append(name)
        if name not in namespaces:
            break
    return "::".join(path)


def exported_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", library], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        fields = line.split(" ", 2)
        if len(fields) == 3:
            yield fields[1], fields[2]


def imported_symbols(library):
    out = subprocess.run(["nm", "-D", "--undefined-only", "-C", library], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        symbol = line.split(" U ", 1)[-1].strip()
        if symbol:
            yield symbol


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True, help="where the package was installed")
    parser.add_argument("--sources", required=True, help="the source tree, for test-only exports")
    parser.add_argument("--test-exports", action="store_true",
                        help="the build makes the demo and the tests, which get test-only exports")
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args()

    includes = [os.path.join(args.prefix, "include", folder) for folder in ("lumatip", "LumatipHints")]
    installed = set()
    installed_exported = set()
    installed_classes = set()  # global classes of the Qt face: they have out-of-line members
    namespaces = set(NAMESPACE_ROOTS)
    for folder, _, files in (walked for include in includes for walked in os.walk(include)):
        for f in files:
            if f.endswith(".h"):
                path = os.path.join(folder, f)
                namespaces |= set(re.findall(r"\bnamespace\s+(\w+)", open(path, encoding="utf-8").read()))
                for name, macro, kind in declared_names(path):
                    installed.add(name)
                    if "::" not in name:
                        GLOBAL_CLASSES.add(name)
                        installed_classes.add(name)
                    # A class whose members are all inline has nothing to export.
                    if macro and "TEST" not in macro and kind != "class":
                        installed_exported.add(name)

    test_only = set()
    for folder in ("classlib", "components"):
        for root, _, files in os.walk(os.path.join(args.sources, folder)):
            for f in files:
                if f.endswith(".h"):
                    path = os.path.join(root, f)
                    namespaces |= set(re.findall(r"\bnamespace\s+(\w+)", open(path, encoding="utf-8").read()))
                    for name, macro, _ in declared_names(path):
                        if macro and "TEST_EXPORT" in macro:
                            test_only.add(name)
    # Classes nested in a marked class are exported with it.
    allowed = installed | (test_only if args.test_exports else set())

    failures = []
    counts = {"installed": 0, "test-only": 0, "instantiations": 0}
    exported = set()
    for library in args.libraries:
        for kind, symbol in exported_symbols(library):
            if symbol in LINKER_SYMBOLS:
                continue
            name = owner(symbol, namespaces)
            if name is None:
                if kind in WEAK_TYPES:
                    counts["instantiations"] += 1
                else:
                    failures.append(f"{os.path.basename(library)}: {symbol} ({kind}) is outside the package's namespaces")
                continue
            exported.add(name)
            if name in installed:
                counts["installed"] += 1
            elif name in allowed:
                counts["test-only"] += 1
            else:
                failures.append(f"{os.path.basename(library)}: {symbol} belongs to {name}, which no installed header declares")
    for library in args.libraries:
        for symbol in imported_symbols(library):
            name = owner(symbol, namespaces)
            if name is not None and name not in installed:
                failures.append(f"{os.path.basename(library)} takes {symbol} from another library, "
                                f"but no installed header declares {name}")
    for name in sorted(installed_classes - exported):
        failures.append(f"{name} is marked for export in an installed header but not exported")
    for name in sorted(installed_exported - exported):
        failures.append(f"{name} is marked for export in an installed header but not exported")

    for failure in failures:
        print("FAIL:", failure)
    print(f"exported: {counts['installed']} symbols of {len(exported & installed)} names the installed headers "
          f"declare, {counts['test-only']} test-only, {counts['instantiations']} template instantiations "
          f"of other libraries")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
