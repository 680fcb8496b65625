#!/usr/bin/env python3
"""Reads level 12's arrow string off a screenshot of the game's window.

The arrows are the small grey line centred on y = 272. Each glyph is told
apart by the ink on its own top and bottom rows.

    read_arrows.py shot.png  ->  prints e.g. "<^>v<<..."
"""
import subprocess
import sys

TOP, BOTTOM = 255, 292  # the band of the small line


def ink_rows(path):
    out = subprocess.run(
        ["convert", path, "-crop", f"720x{BOTTOM - TOP}+0+{TOP}", "+repage", "-colorspace", "Gray",
         "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    height = BOTTOM - TOP
    return [[out[y * 720 + x] < 200 for x in range(720)] for y in range(height)]


def glyphs(ink):
    columns = [any(row[x] for row in ink) for x in range(720)]
    spans, start = [], None
    for x, has in enumerate(columns + [False]):
        if has and start is None:
            start = x
        elif not has and start is not None:
            spans.append((start, x - 1))
            start = None
    return spans


def runs(cells):
    """The runs of ink along one row of a glyph: their count and mean position."""
    count, previous, positions = 0, False, []
    for i, has in enumerate(cells):
        if has:
            positions.append(i)
            if not previous:
                count += 1
        previous = has
    return count, sum(positions) / len(positions) / max(len(cells) - 1, 1)


def classify(ink, left, right):
    rows = [y for y, row in enumerate(ink) if any(row[left:right + 1])]
    top_runs, top_at = runs(ink[rows[0]][left:right + 1])
    bottom_runs, _ = runs(ink[rows[-1]][left:right + 1])
    # "^" is pointed at the top, "v" at the bottom: one run there, two at the
    # other end. "<" and ">" touch top and bottom at their open end only.
    if top_runs == 1 and bottom_runs == 2:
        return "^"
    if top_runs == 2 and bottom_runs == 1:
        return "v"
    return "<" if top_at > 0.5 else ">"


def main():
    ink = ink_rows(sys.argv[1])
    arrows = "".join(classify(ink, left, right) for left, right in glyphs(ink))
    print(arrows)


if __name__ == "__main__":
    main()
