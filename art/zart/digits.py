"""Digit atlases: the characters "/0123456789" (character-code order, so
the first character is "/" and each cell's index is code - code("/")), one
row of equal cells, in one rounded heavy stroke style with an outline.

The game writes "/" where it needs the one sign a number of its has: the
lives countdown ("04/52", white digits) reads as a time, so the white atlas
draws a colon in that cell; counts ("/3", gold digits) read as a times sign,
which the other atlases draw there."""

from .style import INK
from .svg import Svg, num

CHARS = "/0123456789"

# Glyph skeletons on a 10 x 14 grid (x right, y down), drawn as round strokes.
GLYPHS = {
    "0": "M5 1.5C8.1 1.5 8.6 4.6 8.6 7C8.6 9.4 8.1 12.5 5 12.5C1.9 12.5 1.4 9.4 1.4 7C1.4 4.6 1.9 1.5 5 1.5Z",
    "1": "M2.9 3.7L5.6 1.6V12.5",
    "2": "M1.9 4.2C2.1 2.3 3.5 1.5 5 1.5C6.8 1.5 8.2 2.6 8.2 4.3C8.2 6.2 6.6 7.5 4.9 8.9L1.8 12.5H8.4",
    "3": "M2 1.8H8.1L4.7 6C7 5.9 8.5 7.3 8.5 9.2C8.5 11.2 6.9 12.5 5 12.5C3.6 12.5 2.3 12 1.6 10.8",
    "4": "M6.6 12.5V1.6L1.4 9.3H8.7",
    "5": "M8 1.8H2.7L2.2 6.4C3 5.9 4 5.6 5 5.6C7 5.6 8.5 7.1 8.5 9.1C8.5 11.2 6.9 12.5 4.9 12.5C3.6 12.5 2.4 12 1.6 11",
    "6": "M7.5 1.9C4.4 2.2 1.6 4.8 1.6 8.8C1.6 11 3 12.5 5 12.5C7 12.5 8.4 11 8.4 9C8.4 7 7 5.6 5.1 5.6C3.6 5.6 2.3 6.4 1.8 7.6",
    "7": "M1.6 1.8H8.4L4.2 12.5",
    "8": ("M5 6.6C3.2 6.6 2.1 5.6 2.1 4.1C2.1 2.6 3.3 1.5 5 1.5C6.7 1.5 7.9 2.6 7.9 4.1C7.9 5.6 6.8 6.6 5 6.6"
          "C2.9 6.6 1.6 7.8 1.6 9.5C1.6 11.3 3.1 12.5 5 12.5C6.9 12.5 8.4 11.3 8.4 9.5C8.4 7.8 7.1 6.6 5 6.6Z"),
    "9": "M2.5 12.1C5.6 11.8 8.4 9.2 8.4 5.2C8.4 3 7 1.5 5 1.5C3 1.5 1.6 3 1.6 5C1.6 7 3 8.4 4.9 8.4C6.4 8.4 7.7 7.6 8.2 6.4",
    # The signs drawn in the "/" cell: two round dots, and a cross smaller
    # than a digit and centred on its middle, as a times sign is.
    ":": "M5 4.5h0.01M5 10.3h0.01",
    "\u00d7": "M2.4 4.4L7.6 9.6M7.6 4.4L2.4 9.6",
}

STROKE = 2.5     # glyph stroke, grid units
OUTLINE = 1.0    # outline on each side, grid units

ATLASES = [
    # name, cell w, cell h, fill top, fill bottom, outline, the sign in the "/" cell, what
    ("digits_white", 34, 46, "#FFFFFF", "#DCE9FF", INK, ":", "white HUD digits (steps, lives, time)"),
    ("digits_gold", 44, 60, "#FFF0A0", "#F2A900", "#5A3A00", "\u00d7", "gold digits (level number, score, won count)"),
    ("digits_small", 22, 30, "#FFFFFF", "#E8F0FF", INK, "\u00d7", "small digits (map level items, badges)"),
    ("digits_dark", 34, 46, "#3B4A78", "#1E2A52", "#FFFFFF", "\u00d7",
     "dark blue digits with white outline (light panels, the HUD's goal counts)"),
]


def atlas(cw, ch, top, bottom, outline, sign):
    svg = Svg(cw * len(CHARS), ch)
    half = STROKE / 2 + OUTLINE
    span_y = 11.0 + 2 * half
    span_x = 2 * (3.7 + half)             # glyphs are centred on x 5; "4" reaches 8.7, outline included
    # pixels per grid unit: 2 px kept below for the shadow, and a pixel free on
    # each side, so that no glyph touches its neighbour's cell (a scaled,
    # filtered picture blends the texels at a cell's edge with the next cell's)
    k = min((ch - 2) / span_y, (cw - 3) / span_x)
    oy = half - 1.5                       # grid y shown at the top of the cell
    # gradient in glyph-grid units (the fill strokes are drawn in that space)
    fill = svg.lin([(0, top), (1, bottom)], 0, 1.5, 0, 12.5, units="user")
    for i, c in enumerate(CHARS):
        d = GLYPHS[sign if c == "/" else c]
        x0 = i * cw + cw / 2 - 5 * k
        tr = f"translate({num(x0)} {num(oy * k)}) scale({num(k)})"
        sw_out = STROKE + 2 * OUTLINE
        svg.add(f'<g transform="{tr}" fill="none" stroke-linecap="round" stroke-linejoin="round">'
                f'<path d="{d}" stroke="{INK}" stroke-width="{num(sw_out)}" opacity="0.35" '
                f'transform="translate(0 {num(1.6 / k)})"/>'
                f'<path d="{d}" stroke="{outline}" stroke-width="{num(sw_out)}"/>'
                f'<path d="{d}" stroke="{fill}" stroke-width="{num(STROKE)}"/>'
                f'<path d="{d}" stroke="#FFFFFF" stroke-width="{num(STROKE * 0.22)}" opacity="0.45" '
                f'transform="translate(-0.35 -0.45)"/>'
                f'</g>')
    return svg


def all_pictures():
    out = []
    for name, cw, ch, top, bottom, outline, sign, what in ATLASES:
        out.append((f"pictures/digits/{name}.png", atlas(cw, ch, top, bottom, outline, sign),
                    f"digit atlas, {what}: \"{CHARS}\" with \"{sign}\" drawn in the \"/\" cell, "
                    f"cells {cw} x {ch}, first character \"/\""))
    return out
