#!/usr/bin/env python3
"""Checks that every class, function and path a document names in backticks exists in the source tree.

Usage: check_doc_names.py REPOSITORY_ROOT DOCUMENT...

A path (a name with a slash or a source file's extension) exists when some file or folder of the tree ends with it:
`ui/window/` is src/ui/window, `linux/` any folder named linux. A C++ name (`A`, `ns::A`, `A::member()`) exists when
its class, struct, enum, enumerator, namespace or type alias is declared in src/, cli/, app/ or tests/, or a source
file carries its name (a module such as `Pipeline`), and the member, if any, appears in a file that declares it.
A lower-case or all-capitals name (a function, a signal, a system constant) appears somewhere in those sources. Names
that are data rather than code are skipped: anything with a blank or a placeholder (`<Class>`, `[N]`, an
all-capitals part such as PEER), the folders the program makes at run time, and the files it writes.
Prints each name that is missing with its line, and fails when there is one.
"""

import functools
import os
import re
import sys
from pathlib import Path

SOURCE_FOLDERS = ("src", "cli", "app", "tests")
SOURCE_SUFFIXES = (".h", ".cpp", ".py", ".sh", ".sql", ".md", ".txt", ".cmake", ".mjs", ".js", ".json", ".svg")
NAMESPACES = {"quorvel", "platform", "ui", "data", "test"}
CODE_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_~][A-Za-z0-9_]*)*(\(\))?$")
RUN_TIME_FOLDERS = {"Incoming", "Encrypted", "Decrypted", "Temp", "Settings", "Documents", "Backup"}
ENUM_BODY = re.compile(r"\benum\s+(?:class\s+)?\w+\s*(?::\s*[\w:]+\s*)?\{([^}]*)\}")
PLACEHOLDER = re.compile(r"[<>\[\]*]|(^|/)[A-Z]{3,}(/|$|_|-)")


def tree_paths(root):
    paths = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build" and not d.startswith("build-")]
        relative = Path(folder).relative_to(root).as_posix()
        prefix = "" if relative == "." else relative + "/"
        paths.update(prefix + d + "/" for d in dirs)
        paths.update(prefix + f for f in files)
    return paths


def source_texts(root):
    texts = {}
    for top in SOURCE_FOLDERS:
        for path in (root / top).rglob("*"):
            if path.suffix in (".h", ".cpp") and path.is_file():
                texts[path] = path.read_text(encoding="utf-8", errors="replace")
    return texts


DECLARATION = re.compile(r"\b(?:class|struct|enum(?:\s+class)?|namespace(?:\s+\w+::)*|using)\s*(\w+)\b")


@functools.lru_cache(maxsize=None)
def declared_names(text):
    """The classes, structs, enums, enumerators, namespaces and aliases a file declares."""
    names = set(DECLARATION.findall(text))
    for body in ENUM_BODY.findall(text):
        names.update(re.findall(r"\b[A-Za-z_]\w*\b", body))
    return names


def path_exists(name, paths):
    # A path without an extension may name a class's pair of files (`tests/ui/ScriptedDialogs`).
    for wanted in (name.rstrip("/"), name + ".h", name + ".cpp"):
        if any(p.rstrip("/") == wanted or p.rstrip("/").endswith("/" + wanted) for p in paths):
            return True
    return False


def code_name_exists(name, sources):
    parts = [p for p in name.removesuffix("()").split("::")]
    while len(parts) > 1 and parts[0] in NAMESPACES:
        parts = parts[1:]
    owner, members = parts[0], parts[1:]
    if not owner[0].isupper() or owner.isupper():
        # a free function, a signal or a variable: it appears in some source file
        return any(re.search(r"\b" + re.escape(owner) + r"\b", text) for text in sources.values())
    owners = [text for path, text in sources.items() if owner in declared_names(text) or path.stem == owner]
    if not owners:
        return False
    if not members:
        return True
    member = re.escape(members[-1])
    return any(re.search(r"\b" + member + r"\b", text) for text in owners) or any(
        re.search(r"\b" + re.escape(owner) + r"::" + member + r"\b", text) for text in sources.values()
    )


def kind_of(name):
    if " " in name or PLACEHOLDER.search(name) or name in RUN_TIME_FOLDERS:
        return None
    if "/" in name or name.endswith(SOURCE_SUFFIXES):
        return "path"
    if CODE_NAME.match(name):
        return "code"
    return None  # a run-time file name, an extension, a flag


def check(root, document, paths, sources):
    missing = []
    text = document.read_text(encoding="utf-8")
    # Code blocks are pictures, not names.
    text = re.sub(r"```.*?```", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    for number, line in enumerate(text.splitlines(), start=1):
        for name in re.findall(r"`([^`]+)`", line):
            kind = kind_of(name)
            if kind == "path" and not path_exists(name, paths):
                missing.append(f"{document}:{number}: path `{name}` is not in the tree")
            elif kind == "code" and not code_name_exists(name, sources):
                missing.append(f"{document}:{number}: `{name}` is not declared in the sources")
    return missing


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(argv[0]).resolve()
    paths = tree_paths(root)
    sources = source_texts(root)
    missing = []
    for document in argv[1:]:
        missing += check(root, Path(document), paths, sources)
    for problem in missing:
        print(problem)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
