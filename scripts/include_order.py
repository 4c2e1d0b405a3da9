#!/usr/bin/env python3
"""Fails on an #include that goes against the order of the folders.

The order is scripts/include_order.txt: one line a level, lowest first; a
file may include its own folder's headers and those of the lines before
its own. The folder is read from the include: a header of app/ or engine/
is named with its folder, relative to app/ or engine/ ("ui/dialog.h",
"core/map_object.h"), the only way the build finds it, and one named
without its folder fails; a library's public header (an include/ folder:
common, platform, the engine's interfaces, the codec) keeps its bare name.
An include beside the including file is that file. Headers outside the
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


# The folders whose headers are named relative to them.
NAMED_ROOTS = ("app", "engine")


class Tree:
    """The source files of the checked folders, by path and by name."""

    def __init__(self, folders, program_fixtures):
        # Longest first, so that app/ui is found before a listed app.
        self.folders = sorted(folders, key=len, reverse=True)
        self.files = set()
        self.by_name = {}
        self.support = set()
        self.include_folders = set()
        self.program_fixtures = tuple(folder + "/" for folder in program_fixtures)
        for folder in folders:
            self.walk(folder, self.files)
        self.walk(SUPPORT, self.support)
        self.include_folders = {path[:path.index("/include/") + 8] for path in self.files
                                if "/include/" in path}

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
        """The file the include names, or None for a header outside the
        checked folders."""
        beside = os.path.normpath(os.path.join(os.path.dirname(source), include)).replace(os.sep, "/")
        if beside in self.files or beside in self.support:
            return beside
        for root in NAMED_ROOTS:
            path = f"{root}/{include}"
            if path in self.files and named_root(path) == root:
                return path
        for folder in sorted(self.include_folders):
            path = f"{folder}/{include}"
            if path in self.files:
                return path
        for path in self.by_name.get(os.path.basename(include), []):
            if path in self.support and path.endswith("/" + include):
                return path
        return None

    def named_header(self, include):
        """The app/ or engine/ header a bare include means, if any."""
        for path in self.by_name.get(os.path.basename(include), []):
            if path.endswith("/" + include) and named_root(path):
                return path
        return None


def named_root(path):
    """app or engine for a header named with its folder, else None."""
    parts = path.split("/")
    if len(parts) >= 3 and (parts[0] == "app" or (parts[0] == "engine" and parts[1] != "include")):
        return parts[0]
    return None


def includes(path):
    """(line number, include) of a file."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def reached(tree, source):
    """(line number in `source`, include, the file it names or None, the
    chain of fixtures it came through) for every include of `source` and
    of the test/support fixtures it includes, each fixture followed once."""
    pending = [(source, None, ())]
    seen = {source}
    while pending:
        path, number_in_source, chain = pending.pop(0)
        for number, include in includes(path):
            at = number if number_in_source is None else number_in_source
            target = tree.resolve(path, include)
            if target is not None and target.startswith(tree.program_fixtures):
                continue
            yield at, include, target, chain
            if target in tree.support and target not in seen:
                seen.add(target)
                pending.append((target, at, chain + (target,)))


def unnamed_folder(tree, include, target):
    """The include's header as it should be named, when it is an app/ or
    engine/ header named without its folder."""
    named = target if target is not None else tree.named_header(include)
    root = named_root(named) if named else None
    if not root or "/tests/" in named:
        return None
    proper = os.path.relpath(named, root)
    return proper if include != proper else None


def breaches(tree, levels):
    """(file, line number, include, what is wrong, the fixtures it came
    through)."""
    for source in sorted(tree.files):
        own = tree.folder_of(source)
        for number, include, target, chain in reached(tree, source):
            if not chain:
                proper = unnamed_folder(tree, include, target)
                if proper:
                    yield source, number, include, f'without its folder: "{proper}"', chain
                    continue
            folder = tree.folder_of(target) if target else None
            if folder is None or folder == own or levels[folder] < levels[own]:
                continue
            place = "a peer of" if levels[folder] == levels[own] else "above"
            yield source, number, include, f"of {folder}, {place} {own}", chain


def main():
    levels, program_fixtures = read_order(ORDER_FILE)
    tree = Tree(levels, program_fixtures)
    failures = []
    for source, number, include, wrong, chain in breaches(tree, levels):
        through = "".join(f" through {fixture}" for fixture in chain)
        failures.append(f'{source}:{number}: includes "{include}" {wrong}{through}')
    if failures:
        print("includes against the folder order (scripts/include_order.txt):")
        print("\n".join(failures))
        return 1
    print(f"{len(tree.files)} files of {len(levels)} folders follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
