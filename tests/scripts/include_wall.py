#!/usr/bin/env python3
"""The game logic sees the kit's contract and nothing of the platform.

Every game source is preprocessed with its own compile command (from
compile_commands.json) to list each header it really reads, however it names
it; a header outside the game's folders, the kit's interface and the C++
standard library fails. Then the game's library may leave undefined only kit
symbols the kit's own libraries define (not those of a back end), and none
of SDL, FreeType, fontconfig, X11 or ICU. Last, its folders and files must
depend one way (one_way.py).

usage: include_wall.py COMPILE_COMMANDS SOURCE_DIR KIT_INTERFACE_ROOT GAME_LIBRARY KIT_LIBRARY...
"""
import json
import os
import re
import shlex
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import one_way  # noqa: E402

GAME_FOLDERS = ("game", "shell", "riddles", "scores")
# Flags that name an output or a depfile, each with its argument or without.
DROPPED_WITH_ARGUMENT = {"-o", "-MF", "-MT", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}
# System libraries the game must not link, by their symbols' names.
FOREIGN_SYMBOL = re.compile(r"^(SDL_|FT_|Fc[A-Z]|X[A-Z]|_X[A-Z]|xcb_|u[a-z]*_\w+_\d+$)|icu_\d+")


def source_of(entry):
    return os.path.realpath(os.path.join(entry["directory"], entry["file"]))


def flags(entry):
    """The entry's compile command without its source, output and depfile."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in DROPPED_WITH_ARGUMENT:
            skip = True
        elif word not in DROPPED and os.path.realpath(os.path.join(entry["directory"], word)) != source_of(entry):
            kept.append(word)
    return kept


def headers(command, directory, source=None, stdin=None):
    """Every header the compiler reads for the source, as it found them."""
    # -MG lists a header it cannot find instead of stopping at it.
    run = subprocess.run(command + ["-M", "-MG"] + ([source] if source else ["-x", "c++", "-"]),
                         cwd=directory, input=stdin, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("cannot list the headers of %s:\n%s" % (source or "the probe", run.stderr))
    words = run.stdout.replace("\\\n", " ").split()
    found = [w for w in words[1:] if not w.endswith(":")]  # the first is the target
    return [os.path.realpath(os.path.join(directory, w)) if os.path.isabs(w) or os.path.exists(
        os.path.join(directory, w)) else w for w in found]


def undefined(library, demangle):
    command = ["nm", "-u"] + (["-C"] if demangle else []) + [library]
    run = subprocess.run(command, capture_output=True, text=True, check=True)
    return {line.split(None, 1)[-1] for line in run.stdout.splitlines() if line.strip() and not line.endswith(":")}


def defined(library):
    run = subprocess.run(["nm", "-C", "--defined-only", library], capture_output=True, text=True, check=True)
    return {line.split(None, 2)[2] for line in run.stdout.splitlines() if len(line.split(None, 2)) == 3}


def main():
    commands_file, source_dir, kit_root, game_library = sys.argv[1:5]
    kit_libraries = sys.argv[5:]
    source_dir = os.path.realpath(source_dir)
    game_dirs = [os.path.join(source_dir, folder) + os.sep for folder in GAME_FOLDERS]
    with open(commands_file) as f:
        entries = [e for e in json.load(f)
                   if any(source_of(e).startswith(d) for d in game_dirs)]
    if not entries:
        sys.exit("no game sources in %s" % commands_file)

    interface = {os.path.realpath(os.path.join(dirpath, name))
                 for dirpath, _, names in os.walk(kit_root) for name in names}
    if not interface:
        sys.exit("no kit interface headers under %s" % kit_root)
    # The C++ standard library is what its catch-all header reads, with the
    # flags the game is built with.
    standard = set(headers(flags(entries[0]), entries[0]["directory"], stdin="#include <bits/stdc++.h>\n"))
    if len(standard) < 100:
        sys.exit("the standard library's headers were not listed: %d" % len(standard))

    faults = []
    for entry in entries:
        source = source_of(entry)
        seen = [h for h in headers(flags(entry), entry["directory"], source) if h != source]
        # Each game source includes a header of its own: none seen means the
        # listing itself went wrong.
        if not any(h.startswith(d) for h in seen for d in game_dirs):
            faults.append("%s: no game header seen, so its headers were not listed" % source)
        for header in seen:
            if header in interface or header in standard or any(header.startswith(d) for d in game_dirs):
                continue
            faults.append("%s includes %s" % (os.path.relpath(source, source_dir), header))

    kit_defines = set().union(*(defined(library) for library in kit_libraries))
    for name in sorted(undefined(game_library, demangle=False)):
        if FOREIGN_SYMBOL.search(name):
            faults.append("the game links %s" % name)
    for name in sorted(undefined(game_library, demangle=True)):
        if name.startswith("kit::") and name not in kit_defines:
            faults.append("the game links %s, which the kit does not define" % name)

    cycles, _ = one_way.faults(source_dir, GAME_FOLDERS)
    faults += cycles

    for fault in faults:
        print(fault)
    print("%d game sources, %d faults" % (len(entries), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
