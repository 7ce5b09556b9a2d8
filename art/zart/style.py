"""The house style: palette, the six element silhouettes and the common
drawing recipes (outlined glossy body, drop shadow, highlight)."""

import math

from .svg import (circle_cmds, darken, lighten, mix, num, place, rounded_poly,
                  star_points, rrect_cmds)

# Element colours (colour ids 1..6): name, hex, silhouette.
ELEMENTS = {
    1: ("vermillion", "#D55E00", "heart"),
    2: ("orange", "#E69F00", "circle"),
    3: ("yellow", "#F0E442", "star"),
    4: ("bluish green", "#009E73", "triangle"),
    5: ("sky blue", "#56B4E9", "diamond"),
    6: ("reddish purple", "#CC79A7", "square"),
}

INK = "#1E2238"        # outlines, shadows
BLUE = "#0072B2"       # tools, UI accents
WHITE = "#FFFFFF"
CREAM = "#FFF8E8"
GOLD = "#F2B632"
GOLD_DARK = "#8A5A00"

# Obstacle materials (muted).
STONE = "#A9A39B"
STEEL = "#7F8FA1"
SLATE = "#505565"
WOOD = "#B97D45"
KRAFT = "#DDBE8E"
ICE = "#D4F1FF"
CLAY = "#B57B63"
SHELL = "#EAD2C4"

OUTLINE_W = 3.2         # outline width at element size (72 px)


def color_of(c):
    return ELEMENTS[c][1]


def shape_of(c):
    return ELEMENTS[c][2]


# Silhouettes in unit coordinates: they span about -1..1 and read as the
# same visual weight when drawn at the same scale.
def silhouette(shape):
    if shape == "circle":
        return circle_cmds(0.9)
    if shape == "square":
        return rrect_cmds(0.84, 0.84, 0.3)
    if shape == "triangle":
        return rounded_poly([(0, -0.98), (0.98, 0.74), (-0.98, 0.74)], 0.26)
    if shape == "diamond":
        return rounded_poly([(0, -1.0), (0.82, 0), (0, 1.0), (-0.82, 0)], 0.16)
    if shape == "star":
        return rounded_poly(star_points(5, 1.02, 0.5, -90), 0.1)
    if shape == "heart":
        return [("M", 0, 0.9),
                ("C", -0.5, 0.55, -1.0, 0.2, -1.0, -0.3),
                ("C", -1.0, -0.7, -0.72, -0.94, -0.47, -0.94),
                ("C", -0.24, -0.94, -0.07, -0.8, 0, -0.6),
                ("C", 0.07, -0.8, 0.24, -0.94, 0.47, -0.94),
                ("C", 0.72, -0.94, 1.0, -0.7, 1.0, -0.3),
                ("C", 1.0, 0.2, 0.5, 0.55, 0, 0.9), ("Z",)]
    raise ValueError(shape)


# Offsets that put each silhouette's visual centre on the cell centre.
SHAPE_DY = {"circle": 0, "square": 0, "triangle": 0.08, "diamond": 0,
            "star": 0.06, "heart": 0.02}

# Where the single highlight sits (unit coordinates) for each silhouette.
HIGHLIGHT = {
    "circle": (-0.32, -0.44, 0.36, 0.2, -35),
    "square": (-0.3, -0.46, 0.38, 0.17, -20),
    "triangle": (-0.12, -0.28, 0.26, 0.13, -55),
    "diamond": (-0.2, -0.42, 0.24, 0.12, -50),
    "star": (-0.08, -0.42, 0.2, 0.12, -60),
    "heart": (-0.52, -0.5, 0.26, 0.15, -40),
}

# Outline points used for jewel facets (unit coordinates, clockwise).
def facet_points(shape):
    if shape == "circle":
        return [(0.9 * math.cos(math.radians(-90 + 45 * i)), 0.9 * math.sin(math.radians(-90 + 45 * i)))
                for i in range(8)]
    if shape == "square":
        return [(-0.8, -0.8), (0, -0.8), (0.8, -0.8), (0.8, 0), (0.8, 0.8), (0, 0.8), (-0.8, 0.8), (-0.8, 0)]
    if shape == "triangle":
        return [(0, -0.98), (0.49, -0.12), (0.98, 0.74), (0, 0.74), (-0.98, 0.74), (-0.49, -0.12)]
    if shape == "diamond":
        return [(0, -1.0), (0.82, 0), (0, 1.0), (-0.82, 0)]
    if shape == "star":
        return star_points(5, 1.02, 0.5, -90)
    if shape == "heart":
        return [(0, 0.9), (-0.62, 0.38), (-1.0, -0.3), (-0.47, -0.94), (0, -0.6),
                (0.47, -0.94), (1.0, -0.3), (0.62, 0.38)]
    raise ValueError(shape)


def glossy(svg, cmds, cx, cy, s, base, outline=INK, ow=OUTLINE_W, shadow=True,
           highlight=None, dark=0.22, light=0.3, sy=None, rot=0.0, shadow_dy=2.6):
    """The house body: shadow, top-lit gradient fill, outline, one highlight.

    Returns the absolute path so callers can add details clipped to it."""
    d = place(cmds, cx, cy, s, sy, rot)
    if shadow:
        sd = place(cmds, cx, cy + shadow_dy, s, sy, rot)
        svg.path(sd, fill=INK, opacity=0.28)
    fill = svg.lin([(0, lighten(base, light)), (0.55, base), (1, darken(base, dark))])
    svg.path(d, fill=fill, stroke=outline, sw=ow)
    if highlight:
        hx, hy, rx, ry, ang = highlight
        syy = s if sy is None else sy
        clip = svg.clip(d)
        svg.add(f'<ellipse cx="{num(cx + hx * s)}" cy="{num(cy + hy * syy)}" rx="{num(rx * s)}" '
                f'ry="{num(ry * syy)}" transform="rotate({num(ang)} {num(cx + hx * s)} {num(cy + hy * syy)})" '
                f'fill="#FFFFFF" opacity="0.62" clip-path="{clip}"/>')
    return d


# How far each colour's gradient darkens towards the bottom: the light yellow
# needs more to stand off a pale tile.
BODY_DARK = {3: 0.36}


def element_body(svg, c, cx, cy, s, ow=OUTLINE_W, shadow=True, base=None):
    """Plain element of colour id c: its silhouette, glossy."""
    shape = shape_of(c)
    base = base or color_of(c)
    return glossy(svg, silhouette(shape), cx, cy + SHAPE_DY[shape] * s, s, base,
                  ow=ow, shadow=shadow, highlight=HIGHLIGHT[shape], dark=BODY_DARK.get(c, 0.22))


def sparkle(svg, x, y, r, color="#FFFFFF", opacity=1.0, outline=None):
    pts = star_points(4, 1.0, 0.28, -90)
    from .svg import poly
    d = place(poly(pts), x, y, r)
    if outline:
        svg.path(d, fill=color, stroke=outline, sw=r * 0.18, opacity=opacity)
    else:
        svg.path(d, fill=color, opacity=opacity)


def rays(svg, cx, cy, r_in, r_out, n, color, opacity=1.0, width_deg=None, rot=-90.0):
    """A burst of n pointed rays between r_in and r_out."""
    w = width_deg if width_deg is not None else 360.0 / n / 3.0
    parts = []
    for i in range(n):
        a = rot + 360.0 * i / n
        a1, a2 = math.radians(a - w), math.radians(a + w)
        am = math.radians(a)
        p1 = (cx + r_in * math.cos(a1), cy + r_in * math.sin(a1))
        p2 = (cx + r_out * math.cos(am), cy + r_out * math.sin(am))
        p3 = (cx + r_in * math.cos(a2), cy + r_in * math.sin(a2))
        parts.append(f"M{num(p1[0])} {num(p1[1])}L{num(p2[0])} {num(p2[1])}L{num(p3[0])} {num(p3[1])}Z")
    svg.path(" ".join(parts), fill=color, opacity=opacity)


def arrow_cmds(length=1.0, head=0.42, shaft=0.2, double=True):
    """A horizontal arrow (double-headed by default) in unit coordinates."""
    L, H, S = length, head, shaft
    hx = L - H * 1.1
    if double:
        pts = [(-L, 0), (-hx, -H), (-hx, -S), (hx, -S), (hx, -H), (L, 0), (hx, H), (hx, S),
               (-hx, S), (-hx, H)]
    else:
        pts = [(-L, -S), (hx, -S), (hx, -H), (L, 0), (hx, H), (hx, S), (-L, S)]
    return rounded_poly(pts, 0.06)


def mix_down(c, t):
    return mix(c, INK, t)
