"""Draws the installed app's icons from the game's drawing:
make_icons.py <7down.svg> <manifest.webmanifest> <folder>

icon-192.png and icon-512.png are the drawing itself. icon-maskable-512.png
is for launchers that cut their own shape out of it (a circle, a squircle):
the drawing sits inside the middle circle of four fifths of the width, which
every such shape keeps, on the manifest's background colour to the edges.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

# The drawing's rounded corner reaches 0.65 of its width from the centre
# (its arc's centre 24 units from each side's middle, radius 7.5 with the
# stroke, of 64): at 0.58 of the icon's width it stays 0.376 from the
# centre, inside the safe circle's 0.4.
MASKABLE_SHARE = 0.58


def render(svg_path, size, target):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target, svg_path], check=True)


def main():
    source, manifest, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(manifest, encoding="utf-8") as file:
        background = json.load(file)["background_color"]
    drawing = open(source, encoding="utf-8").read()
    root = re.search(r"<svg\b[^>]*>", drawing)
    view_box = root and re.search(r'viewBox="([^"]+)"', root.group(0))
    if not view_box or "</svg>" not in drawing:
        sys.exit(f"{source}: no <svg> element with a viewBox")
    inner = drawing[root.end():drawing.rindex("</svg>")]
    side = 100 * MASKABLE_SHARE
    offset = (100 - side) / 2
    maskable = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 100 100">'
        f'<rect width="100" height="100" fill="{background}"/>'
        f'<svg x="{offset}" y="{offset}" width="{side}" height="{side}" viewBox="{view_box.group(1)}">{inner}</svg></svg>'
    )
    os.makedirs(folder, exist_ok=True)
    render(source, 192, os.path.join(folder, "icon-192.png"))
    render(source, 512, os.path.join(folder, "icon-512.png"))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as out:
        out.write(maskable)
    try:
        render(out.name, 512, os.path.join(folder, "icon-maskable-512.png"))
    finally:
        os.unlink(out.name)


if __name__ == "__main__":
    main()
