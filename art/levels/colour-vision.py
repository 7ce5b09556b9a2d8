#!/usr/bin/python3
"""Shows pictures as players with red-green colour blindness see them.

    python3 art/levels/colour-vision.py IN.png [IN2.png ...] -o OUT.png

OUT.png has one row per picture: the picture as it is, then as seen with
deuteranopia and with protanopia (Machado, Oliveira and Fernandes' matrices
at full severity, applied to linear RGB). With --distances it also prints the
CIELAB distance between every two element colours in each view: the pairs
that come close are those a level should not lean on colour alone to tell
apart. Needs python3-numpy and python3-pil (scripts/setup --art).
"""

import argparse
import itertools
import sys

import numpy as np
from PIL import Image, ImageDraw

VIEWS = {
    "as it is": np.eye(3),
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    "protanopia": np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
}
# The six element colours (docs/ART.md), by colour id.
COLOURS = {1: ("vermillion heart", "#D55E00"), 2: ("orange circle", "#E69F00"), 3: ("yellow star", "#F0E442"),
           4: ("bluish green triangle", "#009E73"), 5: ("sky blue diamond", "#56B4E9"),
           6: ("reddish purple square", "#CC79A7")}


def to_linear(srgb):
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = np.clip(linear, 0.0, 1.0)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def seen(rgb, view):
    """RGB values 0..1 (any shape ending in 3) as `view` sees them."""
    return to_srgb(to_linear(rgb) @ VIEWS[view].T)


def lab(rgb):
    lin = to_linear(np.asarray(rgb, dtype=float))
    xyz = lin @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]).T
    xyz = xyz / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.array([116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])])


def distances():
    rgb = {k: np.array([int(h[i:i + 2], 16) / 255 for i in (1, 3, 5)]) for k, (_, h) in COLOURS.items()}
    print("CIELAB distance of every two element colours (below 30: close)")
    print("pair  " + "  ".join(f"{v:>12}" for v in VIEWS))
    for a, b in itertools.combinations(sorted(COLOURS), 2):
        d = [np.linalg.norm(lab(seen(rgb[a], v)) - lab(seen(rgb[b], v))) for v in VIEWS]
        mark = "  close" if min(d) < 30 else ""
        print(f"{a}-{b}   " + "  ".join(f"{x:12.0f}" for x in d) + mark)


def sheet(paths, out):
    rows = []
    for path in paths:
        picture = np.asarray(Image.open(path).convert("RGB"), dtype=float) / 255
        rows.append([Image.fromarray((seen(picture, v) * 255 + 0.5).astype(np.uint8)) for v in VIEWS])
    w, h = rows[0][0].size
    label = 28
    result = Image.new("RGB", (w * len(VIEWS), (h + label) * len(rows)), "white")
    draw = ImageDraw.Draw(result)
    for r, (path, row) in enumerate(zip(paths, rows)):
        for c, (view, picture) in enumerate(zip(VIEWS, row)):
            x, y = c * w, r * (h + label)
            draw.text((x + 8, y + 8), f"{path.rsplit('/', 1)[-1]}: {view}", fill="black")
            result.paste(picture.resize((w, h)), (x, y + label))
    result.save(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("pictures", nargs="*")
    ap.add_argument("-o", dest="out")
    ap.add_argument("--distances", action="store_true")
    args = ap.parse_args()
    if args.distances:
        distances()
    if args.pictures:
        if not args.out:
            ap.error("-o OUT.png names the sheet to write")
        sheet(args.pictures, args.out)
    elif not args.distances:
        ap.error("name pictures to show, or --distances")


if __name__ == "__main__":
    sys.exit(main())
