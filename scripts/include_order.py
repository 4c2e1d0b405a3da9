#!/usr/bin/env python3
"""Fails on an #include that goes against the order of the folders.

The order is scripts/include_order.txt: one line a level, lowest first; a
file may include its own folder's headers and those of the lines before
its own. An include is found by its path beside the including file, or
else by the folders that hold a file of that name (a bare name is looked
for in every checked folder, as the include directories make it found);
a name held by the including folder is its own, and a name held by several
other folders passes if one of them may be included. Headers outside the
checked folders (the system's, Qt's, test/support's) are not checked.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ORDER_FILE = os.path.join(ROOT, "scripts", "include_order.txt")
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def meaningful_lines(path):
    """The lines of a list file without comments and blank lines; a line
    that starts with blanks is joined to the one before it."""
    joined = None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            text = line.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            if text[0].isspace() and joined is not None:
                joined += " " + text.strip()
                continue
            if joined is not None:
                yield joined
            joined = text.strip()
    if joined is not None:
        yield joined


def read_levels(path):
    """Folder -> level (0 at the bottom)."""
    if not os.path.exists(path):
        sys.exit(f"{path} is missing: it lists the folder order")
    levels = {}
    for level, line in enumerate(meaningful_lines(path)):
        for folder in line.split():
            if folder in levels:
                sys.exit(f"{path}: {folder} is listed twice")
            levels[folder] = level
    return levels


class Tree:
    """The source files of the checked folders, by path and by name."""

    def __init__(self, folders):
        # Longest first, so that app/ui is found before a listed app.
        self.folders = sorted(folders, key=len, reverse=True)
        self.files = set()
        self.by_name = {}
        for folder in folders:
            for top, dirs, names in os.walk(os.path.join(ROOT, folder)):
                dirs.sort()
                for name in sorted(names):
                    path = os.path.relpath(os.path.join(top, name), ROOT).replace(os.sep, "/")
                    # A listed folder inside a listed folder is walked twice.
                    if name.endswith(SOURCE_SUFFIXES) and path not in self.files:
                        self.files.add(path)
                        self.by_name.setdefault(name, []).append(path)

    def folder_of(self, path):
        for folder in self.folders:
            if path.startswith(folder + "/"):
                return folder
        return None

    def resolve(self, source, include):
        """The files the include may name."""
        beside = os.path.normpath(os.path.join(os.path.dirname(source), include)).replace(os.sep, "/")
        if beside in self.files:
            return [beside]
        return [path for path in self.by_name.get(os.path.basename(include), [])
                if path == include or path.endswith("/" + include)]


def breaches(tree, levels):
    """(file, line number, include, its folder, the folder it names)."""
    for source in sorted(tree.files):
        own = tree.folder_of(source)
        with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                include = match.group(1)
                targets = {tree.folder_of(path) for path in tree.resolve(source, include)}
                if not targets or own in targets:
                    continue
                if any(levels[target] < levels[own] for target in targets):
                    continue
                yield source, number, include, own, min(targets, key=levels.get)


def main():
    levels = read_levels(ORDER_FILE)
    tree = Tree(levels)
    failures = []
    for source, number, include, own, target in breaches(tree, levels):
        place = "a peer of" if levels[target] == levels[own] else "above"
        failures.append(f'{source}:{number}: includes "{include}" of {target}, {place} {own}')
    if failures:
        print("includes against the folder order (scripts/include_order.txt):")
        print("\n".join(failures))
        return 1
    print(f"{len(tree.files)} files of {len(levels)} folders follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
