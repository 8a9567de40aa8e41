#!/usr/bin/env python3
"""Fails when a file of a library of src/ includes a header of a folder whose library it does not link.

Each library sees only the headers of its own folder and of the libraries it links, directly or through
their public links. The map of what each folder may see is written by CMake at configure time from the
link lines themselves (cmake/CheckFloors.cmake), so that this rule cannot drift from them:

    root /path/to/src
    folder session talvane_session : session store core

By hand, after a configure:  python3 cmake/check_floors.py build-test/floors.map
"""

import os
import re
import sys
from dataclasses import dataclass

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".inl", ".cpp", ".cc", ".cxx")

# Comments, and the string and character literals that could hide a "/*" or a "//" from the search.
_COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.MULTILINE)


@dataclass
class Floor:
    folder: str
    targets: list  # the CMake targets whose sources are in the folder
    visible: list  # the folders its files may include from, its own first


def read_map(path):
    """Returns the source root and the floors, by folder, that the map describes."""
    root = None
    floors = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "root" and len(words) == 2:
                root = words[1]
            elif words[0] == "folder" and ":" in words[2:]:
                colon = words.index(":")
                floors[words[1]] = Floor(words[1], words[2:colon], words[colon + 1 :])
            else:
                raise ValueError(f"{path}:{number}: unreadable line: {line.rstrip()}")
    if root is None:
        raise ValueError(f"{path}: no root line")
    return root, floors


def folder_of(relative, floors):
    """The library folder that holds a path relative to the root: the longest folder that contains it."""
    parts = relative.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in floors:
            return candidate
        parts.pop()
    return None


def without_comments(text):
    def blank(match):
        token = match.group(0)
        if token.startswith("/"):
            # Keep the line count, so that the lines named in the report stay right.
            return "\n" * token.count("\n")
        return token

    return _COMMENT_OR_LITERAL.sub(blank, text)


def includes(text):
    """Yields (line, delimiter, header) for each #include outside comments."""
    text = without_comments(text)
    for match in _INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, match.group(1), match.group(2).strip()


def resolve(root, including, delimiter, header):
    """The project file an include reaches, as a path relative to the root, or None for any other."""
    candidates = []
    if delimiter == '"':
        candidates.append(os.path.join(os.path.dirname(including), header))
    candidates.append(os.path.join(root, header))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.realpath(candidate), os.path.realpath(root))
            if relative.startswith(".."):
                return None
            return relative.replace(os.sep, "/")
    return None


def check(root, floors):
    """Returns one message per include that crosses the floors, in a stable order."""
    faults = []
    shown_root = os.path.join(os.path.basename(os.path.normpath(root)), "")
    for directory, subdirectories, files in os.walk(root):
        subdirectories.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            own = folder_of(relative, floors)
            if own is None:
                continue  # a folder that this build does not make into a library
            floor = floors[own]
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for line, delimiter, header in includes(text):
                reached = resolve(root, path, delimiter, header)
                if reached is None:
                    continue
                folder = folder_of(reached, floors) or (os.path.dirname(reached) or ".")
                if folder in floor.visible:
                    continue
                closing = ">" if delimiter == "<" else '"'
                include = f"{delimiter}{header}{closing}"
                faults.append(
                    f"{shown_root}{relative}:{line}: error: #include {include} reaches {folder}/, "
                    f"which {own}/ ({' '.join(floor.targets)}) does not link; "
                    f"{own}/ may include from: {' '.join(floor.visible)}"
                )
    return faults


def main(arguments):
    if len(arguments) != 1:
        print("usage: check_floors.py FLOORS_MAP", file=sys.stderr)
        return 2
    root, floors = read_map(arguments[0])
    faults = check(root, floors)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(
            f"{len(faults)} include(s) reach a floor that their library does not link: link that library, "
            "or move the header down to a floor both can see (docs/architecture.md).",
            file=sys.stderr,
        )
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
