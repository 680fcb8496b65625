#!/usr/bin/env python3
"""Writes the page's font: the TrueType font cut to the characters the game
can draw there, with everything FreeType renders them from as it was (the
outlines, their hinting, the metrics), renamed, and its copyright and
licence entries kept; and the licence that goes with it. Those characters
are Latin-1, which a player's name may hold, and every character of the
string and character literals in the sources of the game and of the kit's
parts the page runs (TEXT_FOLDERS), so that a new text brings its
characters in by itself. Layout tables go: the kit moves the pen by
advances alone. Needs fontTools (python3-fonttools, Debian's Python). The
build runs it (src/kit/platforms/web/font.cmake, web.cmake) into the build
tree.
  make_web_font.py FONT SOURCE_ROOT OUTPUT.ttf
  make_web_font.py --licence FONT COPYRIGHT OUTPUT.txt   (the font's licence, and what was changed)
  make_web_font.py --characters SOURCE_ROOT   (prints them, one U+ a line)
  make_web_font.py --folders   (the folders read, under the source root)"""
import os
import re
import sys

# Under the source root; each folder's own files, not its subfolders, so
# that the other platforms' seams and the generated data stay out.
TEXT_FOLDERS = (
    ".",  # the program's main
    "game",
    "shell",
    "riddles",
    "scores",
    # The kit's texts: the save's failures, the boxes' buttons, the page's
    # seams.
    "kit",
    "kit/sdl",
    "kit/platforms/web",
)
SOURCE_SUFFIXES = (".cpp", ".h")
# A name's characters (src/scores/score_screens.cpp, NameCanHold), and what
# a score file read back may hold besides: every byte is a Latin-1 character.
LATIN_1 = range(0x00, 0x100)

# A cut font is a Modified Version under the SIL Open Font License, which
# may not carry the original's Reserved Font Names ("Liberation", "Arimo").
# By name ID; only the records the font has are renamed.
FAMILY = "7Down Sans"
NAMES = {
    1: FAMILY,  # family
    3: "7Down: 7Down Sans Regular",  # unique ID
    4: FAMILY,  # full name
    6: "7DownSans",  # PostScript name
    16: FAMILY,  # typographic family
    18: FAMILY,  # full name on the Macintosh
    20: "7DownSans",  # PostScript CID name
    21: FAMILY,  # WWS family
    25: "7DownSans",  # variations' PostScript prefix
}
# Put before the original's description (name ID 10), which credits its
# design.
DESCRIPTION = 10
CUT_FROM = (
    "7Down Sans is cut from Liberation Sans for the 7Down page: the characters the game can draw, "
    "without the layout tables. Renamed, as Liberation and Arimo are Reserved Font Names."
)
VERSION = 5

ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B}
PREFIX = re.compile(r"(?:u8|u|U|L)?R?$")


def decode(body, units):
    """The characters of a literal's body, escapes resolved. A \\x or octal
    escape is a code unit of the literal's encoding: "utf-8" (narrow),
    "utf-16" (u) or "utf-32" (U, L); units that make no character drop out."""
    out = []
    pending = []  # code units from escapes, joined when a character comes

    def flush():
        if units == "utf-32":
            out.extend(chr(u) for u in pending if u < 0x110000 and not 0xD800 <= u < 0xE000)
        elif units == "utf-16":
            text = b"".join((u & 0xFFFF).to_bytes(2, "little") for u in pending).decode("utf-16-le", "surrogatepass")
            out.extend(c for c in text if not 0xD800 <= ord(c) < 0xE000)
        else:
            out.append(bytes(u & 0xFF for u in pending).decode("utf-8", "ignore"))
        pending.clear()

    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            flush()
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            width = 4 if e == "u" else 8
            flush()
            out.append(chr(int(body[i + 2 : i + 2 + width], 16)))
            i += 2 + width
        elif e == "x":
            digits = re.match(r"[0-9A-Fa-f]+", body[i + 2 :]).group()
            pending.append(int(digits, 16))
            i += 2 + len(digits)
        elif e in "01234567":
            digits = re.match(r"[0-7]{1,3}", body[i + 1 :]).group()
            pending.append(int(digits, 8))
            i += 1 + len(digits)
        else:
            flush()
            out.append(chr(ESCAPES[e]) if e in ESCAPES else e)
            i += 2
    flush()
    return "".join(out)


def literals(source):
    """The string and character literals of a C++ source, decoded, in order;
    comments, #include lines and digit separators are no literals."""
    found = []
    i = 0
    n = len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "#" and re.match(r"#\s*include\b", source[i:]):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif c in "\"'":
            word = re.search(r"[A-Za-z0-9_]*$", source[max(0, i - 8) : i]).group()
            if word and not PREFIX.fullmatch(word):
                # 60'000, or a literal's suffix: no literal starts here.
                i += 1
                continue
            units = {"u": "utf-16", "U": "utf-32", "L": "utf-32"}.get(word[:1], "utf-8")
            if word.startswith("u8"):
                units = "utf-8"
            if c == '"' and word.endswith("R"):
                delimiter = re.match(r'"([^(]*)\(', source[i:]).group(1)
                end = source.index(")" + delimiter + '"', i)
                found.append(source[i + len(delimiter) + 2 : end])
                i = end + len(delimiter) + 2
                continue
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            found.append(decode(source[i + 1 : j], units))
            i = j + 1
        else:
            i += 1
    return found


def text_characters(source_root):
    """Every character of the literals in TEXT_FOLDERS under source_root."""
    characters = set()
    for folder in TEXT_FOLDERS:
        path = os.path.join(source_root, folder)
        for name in sorted(os.listdir(path)):
            if not name.endswith(SOURCE_SUFFIXES) or not os.path.isfile(os.path.join(path, name)):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as file:
                for literal in literals(file.read()):
                    characters.update(ord(c) for c in literal)
    return characters


def characters(source_root):
    """The code points the page's font keeps."""
    return set(LATIN_1) | text_characters(source_root)


def cut(font_path, source_root, output):
    try:
        from fontTools import subset
    except ImportError:
        sys.exit(f"{sys.argv[0]}: no fontTools for {sys.executable} (Debian's python3-fonttools)")

    options = subset.Options()
    # Every name in every language and platform: the copyright, the licence
    # and its address among them.
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    # The kit draws no kerning or substitution; FFTM is FontForge's date.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM"]
    options.notdef_outline = True
    # Hinting, its tables and the rest stay as pyftsubset's defaults keep
    # them; so do the font's dates and bounds (loaded as it loads them), and
    # the same input gives the same bytes.
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters(source_root)))
    subsetter.subset(font)
    for record in font["name"].names:
        if record.nameID in NAMES:
            record.string = NAMES[record.nameID]
        elif record.nameID == DESCRIPTION:
            record.string = f"{CUT_FROM} {record.toUnicode()}"
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    subset.save_font(font, output, options)


def licence(font_path, copyright_path, output):
    """The font's licence as it came (Debian's copyright file), after what a
    Modified Version's notices must say: what was changed."""
    from fontTools.ttLib import TTFont

    version = TTFont(font_path)["name"].getDebugName(VERSION)
    with open(copyright_path, encoding="utf-8") as file:
        original = file.read()
    note = f"""7Down Sans, the font of the 7Down page (7DownSans-Regular.ttf in
7down.data), is a Modified Version of Liberation Sans Regular ({version}),
under the SIL Open Font License, Version 1.1, below. It was cut to the
characters the game can draw: the other glyphs, the layout tables (GSUB,
GPOS, GDEF, kern), FontForge's FFTM table and the glyph names were
removed; the outlines, their hinting and the metrics of the glyphs kept
are unchanged. It was renamed, as the licence asks of a Modified Version,
since "Liberation" and "Arimo" are Reserved Font Names; its copyright,
licence and trademark entries are kept.

The font was cut from Debian's fonts-liberation2; its copyright file
follows as it came.

"""
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w", encoding="utf-8") as file:
        file.write(note + original)


def main(argv):
    if len(argv) == 2 and argv[1] == "--folders":
        print("\n".join(TEXT_FOLDERS))
        return 0
    if len(argv) == 3 and argv[1] == "--characters":
        for code in sorted(characters(argv[2])):
            print(f"U+{code:04X}")
        return 0
    if len(argv) == 5 and argv[1] == "--licence":
        licence(*argv[2:])
        return 0
    if len(argv) != 4:
        sys.exit(__doc__)
    cut(argv[1], argv[2], argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
