"""The page's font, cut by scripts/make_web_font.py: the characters it keeps
(Latin-1 and those of the game's texts, found in the sources' literals),
FreeType's glyphs of it, through the desktop's glyph_dump, as of the
whole font at every size the page draws, its names, and its licence. Run with Debian's Python, which
has fontTools.
  font_subset_test.py <glyph_dump> <font file> <its licence> <repository> <work folder>"""
import os
import shutil
import subprocess
import sys
import unittest

GLYPH_DUMP, FONT, LICENCE_FILE, REPOSITORY, WORK = sys.argv[1:6]
sys.path.insert(0, os.path.join(REPOSITORY, "scripts"))
import make_web_font  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

SOURCES = os.path.join(REPOSITORY, "src")
# The game's one font at 18 px, on the page's canvas at scales 1 to 3 (the
# kit's TrueTypeFont::AtScale).
SIZES = (18, 36, 54)
# Name IDs of the name table.
COPYRIGHT, FAMILY, UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME, TRADEMARK, DESCRIPTION, LICENCE, LICENCE_URL = (
    0, 1, 3, 4, 6, 7, 10, 13, 14
)


def cmap(path):
    return set(TTFont(path).getBestCmap())


def names(path, record):
    """A name record's text by (platform, encoding, language)."""
    found = TTFont(path)["name"].names
    return {(n.platformID, n.platEncID, n.langID): n.toUnicode() for n in found if n.nameID == record}


def glyphs(path):
    """glyph_dump's lines by (pixel size, code point); the size's own line
    under (size, None)."""
    out = subprocess.run([GLYPH_DUMP, path, *map(str, SIZES)], check=True, capture_output=True, text=True).stdout
    found = {}
    key = None
    for line in out.splitlines():
        if line.startswith("size "):
            size = int(line.split()[1])
            key = (size, None)
            found[key] = line
        elif line.startswith("U+"):
            key = (size, int(line.split()[0][2:], 16))
            found[key] = line
        else:
            found[key] += " " + line
    return found


class Literals(unittest.TestCase):
    def test_finds_the_literals_of_a_source_as_the_compiler_reads_them(self):
        cases = [
            ('x = u"Zurück";', ["Zurück"]),
            ('u"\\u00E4\\u00DF" u"\\U0001D11E"', ["äß", "\U0001D11E"]),
            ('u"\\xD834\\xDD1E!"', ["\U0001D11E!"]),
            ('"\\xC3\\xA4\\101\\n"', ["äA\n"]),
            ('"a\\"b" "\\\\"', ['a"b', "\\"]),
            ("u'ζ' '\\'' L'\\0'", ["ζ", "'", "\0"]),
            ('R"(ä"b)" u8R"x(a)"b)x"', ['ä"b', 'a)"b']),
            ('// "×" u"x"\n/* "→" \n u"y" */ u"ok"', ["ok"]),
            ('#include "kit/text.h"\n#  include <a"b>\nu"ok"', ["ok"]),
            ("int n = 60'000 + 0xFF'FF; auto s = u\"€\";", ["€"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(make_web_font.literals(source), expected)


class Characters(unittest.TestCase):
    def test_latin_1_and_the_games_texts(self):
        found = make_web_font.characters(SOURCES)
        self.assertLessEqual(set(range(0x100)), found)
        # The riddles' formula.
        self.assertLessEqual({ord(c) for c in "ζƩϵ∞"}, found)

    def test_a_new_text_brings_its_characters_where_the_page_draws_it(self):
        scratch = os.path.join(WORK, "sources")
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.copytree(SOURCES, scratch)
        before = make_web_font.characters(scratch)
        # A text in the program, in the game, in the kit the page runs (its boxes, its save's
        # failures, its seams), or elsewhere.
        cases = [
            ("extra.cpp", "Ē", True),
            ("game/extra.h", "Ā", True),
            ("shell/extra.cpp", "ă", True),
            ("riddles/extra.cpp", "€", True),
            ("scores/extra.cpp", "Ą", True),
            ("kit/extra.cpp", "ć", True),
            ("kit/sdl/extra.cpp", "Č", True),
            ("kit/platforms/web/extra.h", "Ł", True),
            ("kit/platforms/linux/extra.cpp", "ő", False),
            ("kit/platforms/windows/extra.cpp", "Ř", False),
            ("kit/sdl/generated/extra.cpp", "ŧ", False),
        ]
        for file, character, taken in cases:
            self.assertNotIn(ord(character), before, file)
            with open(os.path.join(scratch, file), "w", encoding="utf-8") as out:
                out.write(f'auto text = u"Neu: {character}";\n')
        cut = os.path.join(WORK, "new-text.ttf")
        make_web_font.cut(FONT, scratch, cut)
        kept = cmap(cut)
        for file, character, taken in cases:
            with self.subTest(file=file):
                self.assertIn(ord(character), cmap(FONT))
                self.assertEqual(ord(character) in kept, taken)


class CutFont(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cut = os.path.join(WORK, "7DownSans-Regular.ttf")
        make_web_font.cut(FONT, SOURCES, cls.cut)
        cls.wanted = make_web_font.characters(SOURCES)

    def test_keeps_every_character_the_game_can_draw_and_no_other(self):
        whole = cmap(FONT)
        # What the whole font has no glyph for, the page cannot draw either:
        # only control codes may be such.
        missing = {c for c in self.wanted - whole if c >= 0x20 and not 0x7F <= c < 0xA0}
        self.assertEqual(missing, set(), "characters of the game's texts the font lacks")
        self.assertEqual(cmap(self.cut), self.wanted & whole)

    def test_renders_each_glyph_as_the_whole_font_at_every_size(self):
        cut = glyphs(self.cut)
        whole = glyphs(FONT)
        self.assertEqual(len(cut), len(SIZES) * (1 + len(cmap(self.cut))))
        differ = [key for key in cut if whole.get(key) != cut[key]]
        self.assertEqual(differ, [], "(size, code point) drawn otherwise than by the whole font")

    def test_no_name_of_the_font_is_a_reserved_one(self):
        # A cut font is a Modified Version under the font's licence, which
        # may not be named with these: its Reserved Font Names
        # (/usr/share/doc/fonts-liberation2/copyright).
        reserved = ("liberation", "arimo")
        # The notices may say where the font comes from.
        notices = {COPYRIGHT, TRADEMARK, DESCRIPTION, LICENCE, LICENCE_URL}
        found = [
            (n.platformID, n.nameID, n.toUnicode())
            for n in TTFont(self.cut)["name"].names
            if n.nameID not in notices and any(word in n.toUnicode().lower() for word in reserved)
        ]
        self.assertEqual(found, [])
        # On every platform the whole font names itself for.
        for record in (FAMILY, FULL_NAME, POSTSCRIPT_NAME):
            with self.subTest(record=record):
                renamed = {key: make_web_font.NAMES[record] for key in names(FONT, record)}
                self.assertEqual(names(self.cut, record), renamed)

    def test_keeps_the_copyright_the_licence_and_every_other_notice(self):
        self.assertLessEqual({FAMILY, UNIQUE_ID, FULL_NAME, POSTSCRIPT_NAME}, set(make_web_font.NAMES))
        changed = set(make_web_font.NAMES) | {DESCRIPTION}
        kept = [record for record in range(256) if record not in changed]
        differ = [record for record in kept if names(self.cut, record) != names(FONT, record)]
        self.assertEqual(differ, [], "name IDs not as in the whole font")
        self.assertIn("SIL Open Font License", TTFont(self.cut)["name"].getDebugName(LICENCE))
        self.assertTrue(names(self.cut, COPYRIGHT))
        whole = names(FONT, DESCRIPTION)
        self.assertEqual(set(names(self.cut, DESCRIPTION)), set(whole))
        for key, description in names(self.cut, DESCRIPTION).items():
            with self.subTest(platform=key):
                self.assertIn("cut from Liberation Sans for the 7Down page", description)
                # The original's credit to the design, after it.
                self.assertTrue(description.endswith(" " + whole[key]))


class Licence(unittest.TestCase):
    def test_is_the_fonts_own_after_what_was_changed(self):
        written = os.path.join(WORK, "7DownSans-LICENSE.txt")
        make_web_font.licence(FONT, LICENCE_FILE, written)
        with open(written, encoding="utf-8") as file:
            text = file.read()
        with open(LICENCE_FILE, encoding="utf-8") as file:
            original = file.read()
        self.assertTrue(text.endswith(original))
        note = text[: -len(original)]
        for said in ("Modified Version of Liberation Sans Regular (Version ", "cut", "renamed", "Reserved Font Names"):
            with self.subTest(said=said):
                self.assertIn(said, note)


if __name__ == "__main__":
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
