#!/usr/bin/env python3
"""Writes TextIds.h, the names of the language texts, from the language scripts.

The English script names each text in a comment after its statement:

    INSERT INTO "english" VALUES (8, 'Required inputs are missing'); -- MissingInput

Every other script must hold exactly the numbers the English one holds. A missing or repeated name, a name that is
not PascalCase, a repeated number, a statement that cannot be read, or a script whose numbers differ from the
English ones stops the build with the file and line that is wrong.

Usage: generate_text_ids.py OUTPUT ENGLISH_SCRIPT OTHER_SCRIPT...
"""

import re
import sys
from pathlib import Path

ROW = re.compile(
    r"""INSERT\s+INTO\s+"(?P<table>[^"]+)"\s+VALUES\s*\(\s*(?P<number>\d+)\s*,\s*'(?:[^']|'')*'\s*\)\s*;"""
    r"""[ \t]*(?:--[ \t]*(?P<name>\S*)[ \t]*)?(?=\r?\n|$)""",
    re.DOTALL,
)
STATEMENT = re.compile(r"^INSERT\b", re.MULTILINE)
PASCAL_CASE = re.compile(r"^[A-Z][A-Za-z0-9]*$")


class ScriptError(Exception):
    pass


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def read_rows(path):
    """The rows of one script as (number, name or None, line), in the order they are inserted."""
    text = path.read_text(encoding="utf-8")
    rows = [(int(m["number"]), m["name"], line_of(text, m.start())) for m in ROW.finditer(text)]
    read_lines = {line for _, _, line in rows}
    for statement in STATEMENT.finditer(text):
        line = line_of(text, statement.start())
        if line not in read_lines:
            raise ScriptError(f"{path}:{line}: an INSERT statement that is not one text row (number, 'text');")
    seen = {}
    for number, _, line in rows:
        if number in seen:
            raise ScriptError(f"{path}:{line}: text {number} again (first on line {seen[number]})")
        seen[number] = line
    return rows


def english_names(path, rows):
    names = {}
    for number, name, line in rows:
        if not name:
            raise ScriptError(f"{path}:{line}: text {number} has no name (append: -- SomeName)")
        if not PASCAL_CASE.match(name):
            raise ScriptError(f"{path}:{line}: the name '{name}' of text {number} is not PascalCase")
        if name in names.values():
            raise ScriptError(f"{path}:{line}: the name '{name}' is given twice")
        names[number] = name
    return names


def check_same_numbers(path, rows, english):
    numbers = {number for number, _, _ in rows}
    missing = sorted(set(english) - numbers)
    extra = sorted(numbers - set(english))
    problems = []
    if missing:
        problems.append(f"{path}: lacks the texts {missing} that the English script has")
    if extra:
        problems.append(f"{path}: has the texts {extra} that the English script lacks")
    if problems:
        raise ScriptError("\n".join(problems))


def header(names):
    ordered = sorted(names.items())
    lines = [
        "// Generated at build time from src/data/languages/english.sql by generate_text_ids.py: do not edit.",
        "// A text is added as a named row of the English script and a row of the same number in the others.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace quorvel {",
        "",
        "// The language texts by name; each value is the text's number in every table of language.db.",
        "enum class TextId : int {",
    ]
    lines += [f"    {name} = {number}," for number, name in ordered]
    lines += [
        "};",
        "",
        "// Every text, in the order of its number.",
        f"inline constexpr std::array<TextId, {len(ordered)}> kAllTextIds {{{{",
    ]
    lines += [f"    TextId::{name}," for _, name in ordered]
    lines += ["}};", "", "} // namespace quorvel", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    output = Path(argv[0])
    english_path = Path(argv[1])
    try:
        english = english_names(english_path, read_rows(english_path))
        problems = []
        for other in map(Path, argv[2:]):
            try:
                check_same_numbers(other, read_rows(other), english)
            except ScriptError as error:
                problems.append(str(error))
        if problems:
            raise ScriptError("\n".join(problems))
    except (ScriptError, OSError, UnicodeDecodeError) as error:
        print(f"generate_text_ids: {error}", file=sys.stderr)
        return 1
    text = header(english)
    # Unchanged content keeps its time stamp, so that nothing that includes it is compiled again.
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
