#!/usr/bin/env python3
"""Fails on an #include that goes against the order of the folders.

The order is scripts/include_order.txt: one line a level, lowest first; a
file may include its own folder's headers and those of the lines before
its own. An include is found by its path beside the including file, or
else by the folders that hold a file of that name (a bare name is looked
for in every checked folder, as the include directories make it found);
a name held by the including folder is its own, and a name held by several
other folders passes if one of them may be included. Headers outside the
checked folders (the system's, Qt's) are not checked. A fixture of
test/support is not a folder of the order: its includes count as made by
each file that includes it, directly or through another fixture, so a
folder's tests reach no folder above it through a support library. The
fixtures that start the whole program, named on the order's line
"program fixtures:", are the one way up: a folder's tests meet its dialogs
in the started program through them, and what they include is not held
against the folder.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ORDER_FILE = os.path.join(ROOT, "scripts", "include_order.txt")
SUPPORT = "test/support"
PROGRAM_FIXTURES = "program fixtures:"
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


def read_order(path):
    """Folder -> level (0 at the bottom), and the program fixtures' folders."""
    if not os.path.exists(path):
        sys.exit(f"{path} is missing: it lists the folder order")
    levels = {}
    program_fixtures = []
    lines = []
    for line in meaningful_lines(path):
        if line.startswith(PROGRAM_FIXTURES):
            program_fixtures += line[len(PROGRAM_FIXTURES):].split()
        else:
            lines.append(line)
    for folder in program_fixtures:
        if not folder.startswith(SUPPORT + "/") or not os.path.isdir(os.path.join(ROOT, folder)):
            sys.exit(f"{path}: {folder} is not a fixture folder of {SUPPORT}")
    for level, line in enumerate(lines):
        for folder in line.split():
            if folder in levels:
                sys.exit(f"{path}: {folder} is listed twice")
            levels[folder] = level
    return levels, program_fixtures


class Tree:
    """The source files of the checked folders, by path and by name."""

    def __init__(self, folders, program_fixtures):
        # Longest first, so that app/ui is found before a listed app.
        self.folders = sorted(folders, key=len, reverse=True)
        self.files = set()
        self.by_name = {}
        self.support = set()
        self.program_fixtures = tuple(folder + "/" for folder in program_fixtures)
        for folder in folders:
            self.walk(folder, self.files)
        self.walk(SUPPORT, self.support)

    def walk(self, folder, into):
        for top, dirs, names in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(names):
                path = os.path.relpath(os.path.join(top, name), ROOT).replace(os.sep, "/")
                # A listed folder inside a listed folder is walked twice.
                if name.endswith(SOURCE_SUFFIXES) and path not in into:
                    into.add(path)
                    self.by_name.setdefault(name, []).append(path)

    def folder_of(self, path):
        for folder in self.folders:
            if path.startswith(folder + "/"):
                return folder
        return None

    def resolve(self, source, include):
        """The files the include may name."""
        beside = os.path.normpath(os.path.join(os.path.dirname(source), include)).replace(os.sep, "/")
        if beside in self.files or beside in self.support:
            return [beside]
        return [path for path in self.by_name.get(os.path.basename(include), [])
                if path == include or path.endswith("/" + include)]


def includes(path):
    """(line number, include) of a file."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def reached(tree, source):
    """(line number in `source`, include, the file it names, the chain of
    fixtures it came through) for every include of `source` and of the
    test/support fixtures it includes, each fixture followed once."""
    pending = [(source, None, ())]
    seen = {source}
    while pending:
        path, number_in_source, chain = pending.pop(0)
        for number, include in includes(path):
            at = number if number_in_source is None else number_in_source
            for target in tree.resolve(path, include):
                if target.startswith(tree.program_fixtures):
                    continue
                yield at, include, target, chain
                if target in tree.support and target not in seen:
                    seen.add(target)
                    pending.append((target, at, chain + (target,)))


def breaches(tree, levels):
    """(file, line number, include, its folder, the folder it names, the
    fixtures it came through)."""
    for source in sorted(tree.files):
        own = tree.folder_of(source)
        by_include = {}
        for number, include, target, chain in reached(tree, source):
            by_include.setdefault((number, include, chain), set()).add(tree.folder_of(target))
        for (number, include, chain), targets in sorted(by_include.items()):
            targets.discard(None)
            if not targets or own in targets:
                continue
            if any(levels[target] < levels[own] for target in targets):
                continue
            yield source, number, include, own, min(targets, key=levels.get), chain


def main():
    levels, program_fixtures = read_order(ORDER_FILE)
    tree = Tree(levels, program_fixtures)
    failures = []
    for source, number, include, own, target, chain in breaches(tree, levels):
        place = "a peer of" if levels[target] == levels[own] else "above"
        through = "".join(f" through {fixture}" for fixture in chain)
        failures.append(f'{source}:{number}: includes "{include}" of {target}, {place} {own}{through}')
    if failures:
        print("includes against the folder order (scripts/include_order.txt):")
        print("\n".join(failures))
        return 1
    print(f"{len(tree.files)} files of {len(levels)} folders follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
