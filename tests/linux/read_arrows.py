#!/usr/bin/env python3
"""Reads level 12's arrow string off a screenshot of the game's window.

The arrows are the small grey line centred on y = 272. Neighbouring glyphs
may share columns ("<^") or touch ("vv"), so the glyphs are the connected
pieces of ink, and a piece as wide as several glyphs is cut into equal parts,
as many in all as the string has arrows.
Each glyph is told apart by the ink on its own top and bottom rows.

    read_arrows.py shot.png  ->  prints e.g. "<^>v<<..."
"""
import subprocess
import sys

TOP, BOTTOM = 255, 292  # the band of the small line
WIDTH = 720


def ink(path):
    out = subprocess.run(
        ["convert", path, "-crop", f"{WIDTH}x{BOTTOM - TOP}+0+{TOP}", "+repage", "-colorspace", "Gray",
         "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    return {(x, y) for y in range(BOTTOM - TOP) for x in range(WIDTH) if out[y * WIDTH + x] < 200}


def pieces(points):
    """The 8-connected pieces of ink, left to right."""
    left, found = set(points), []
    while left:
        stack = [left.pop()]
        piece = set(stack)
        while stack:
            x, y = stack.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in left:
                        left.remove(n)
                        piece.add(n)
                        stack.append(n)
        found.append(piece)
    return sorted(found, key=lambda p: min(x for x, _ in p))


COUNT = 15  # the game's arrow string is always this long


def glyphs(points):
    found = pieces(points)
    widths = [max(x for x, _ in p) - min(x for x, _ in p) + 1 for p in found]
    single = sorted(widths)[len(widths) // 2]
    parts = [max(1, round(width / single)) for width in widths]
    # Where many glyphs touch, the median piece is itself more than one and
    # the estimate falls short or over: the widest parts take one more, the
    # narrowest one fewer, until the line holds its fifteen.
    while found and sum(parts) < COUNT:
        i = max(range(len(parts)), key=lambda k: widths[k] / parts[k])
        parts[i] += 1
    while sum(parts) > COUNT and any(n > 1 for n in parts):
        i = min((k for k in range(len(parts)) if parts[k] > 1), key=lambda k: widths[k] / parts[k])
        parts[i] -= 1
    for piece, width, count in zip(found, widths, parts):
        lo = min(x for x, _ in piece)
        for i in range(count):
            a, b = lo + width * i / count, lo + width * (i + 1) / count
            yield {(x, y) for x, y in piece if a <= x < b}


def runs(cells):
    """The number of runs of ink along a row and their mean position, 0 to 1."""
    count, previous, positions = 0, False, []
    for i, has in enumerate(cells):
        if has:
            positions.append(i)
            if not previous:
                count += 1
        previous = has
    return count, sum(positions) / len(positions) / max(len(cells) - 1, 1)


def classify(glyph):
    xs = range(min(x for x, _ in glyph), max(x for x, _ in glyph) + 1)
    top, bottom = min(y for _, y in glyph), max(y for _, y in glyph)
    top_runs, top_at = runs([(x, top) in glyph for x in xs])
    bottom_runs, _ = runs([(x, bottom) in glyph for x in xs])
    # "^" is pointed at the top, "v" at the bottom: one run there, two at the
    # other end. "<" and ">" touch top and bottom at their open end only.
    if top_runs == 1 and bottom_runs == 2:
        return "^"
    if top_runs == 2 and bottom_runs == 1:
        return "v"
    return "<" if top_at > 0.5 else ">"


def main():
    print("".join(classify(glyph) for glyph in glyphs(ink(sys.argv[1]))))


if __name__ == "__main__":
    main()
