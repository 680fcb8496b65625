#!/usr/bin/env python3
"""The game's folders, and its files, depend one way.

Reads every file of the game's folders for the game headers it includes, by
the names the game's include root gives them (folder/file.h) or beside it,
and fails on any cycle: between folders, when one includes a header of a
folder that includes one of its own (directly or round several), and between
files, where a header and its source count as one (x.h and x.cpp), so that
two sources that call each other through their headers are caught as well.

usage: one_way.py SOURCE_DIR FOLDER...
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def includes(source_dir, folders):
    """(including file, included header) pairs between the folders' files,
    both relative to source_dir."""
    pairs = []
    for folder in folders:
        top = os.path.join(source_dir, folder)
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    for base in (dirpath, source_dir):
                        target = os.path.normpath(os.path.join(base, included))
                        if os.path.isfile(target):
                            break
                    else:
                        continue
                    relative = os.path.relpath(target, source_dir)
                    if relative.split(os.sep)[0] in folders and target != path:
                        pairs.append((os.path.relpath(path, source_dir), relative))
    return pairs


def cycles(edges):
    """The groups of two or more nodes that reach one another, each sorted."""
    reach = {}
    for start in edges:
        seen, stack = set(), [start]
        while stack:
            for nxt in edges.get(stack.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    stack.append(nxt)
        reach[start] = seen
    groups = set()
    for node in edges:
        group = frozenset(n for n in reach[node] if node in reach.get(n, ()))
        if len(group) > 1:
            groups.add(group)
    return sorted(sorted(group) for group in groups)


def faults(source_dir, folders):
    pairs = includes(source_dir, folders)
    found = []
    for kind, key in (("folders", lambda path: path.split(os.sep)[0]),
                      ("files", lambda path: os.path.splitext(path)[0])):
        edges, why = {}, {}
        for including, included in pairs:
            a, b = key(including), key(included)
            if a != b:
                edges.setdefault(a, set()).add(b)
                why.setdefault((a, b), "%s includes %s" % (including, included))
        for group in cycles(edges):
            reasons = [why[(a, b)] for a in group for b in group if (a, b) in why]
            found.append("the %s %s include one another: %s" % (kind, ", ".join(group), "; ".join(reasons)))
    return found, len(pairs)


def main():
    source_dir, folders = os.path.realpath(sys.argv[1]), tuple(sys.argv[2:])
    found, count = faults(source_dir, folders)
    if count == 0:
        found.append("no includes between the game's files found under %s" % source_dir)
    for fault in found:
        print(fault)
    print("%d includes between the game's files, %d faults" % (count, len(found)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
