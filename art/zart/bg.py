"""Full-screen backgrounds (720 x 1280): main menu, loading screen and level
backgrounds (the map's landscape is art/zart/map.py).

Backgrounds are soft and low in contrast so the board and the buttons stay
the brightest things on screen."""

import math
import random

from .style import ELEMENTS, SHAPE_DY, silhouette
from .svg import Svg, darken, lighten, num, place

W, H = 720, 1280

def _sky(svg, top, bottom):
    svg.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{svg.lin([(0, top), (1, bottom)])}"/>')


def _cloud(svg, x, y, s, opacity=0.8):
    parts = []
    for dx, dy, r in ((0, 0, 1.0), (0.9, 0.15, 0.75), (-0.9, 0.2, 0.7), (0.35, -0.45, 0.7)):
        parts.append(f'<circle cx="{num(x + dx * s)}" cy="{num(y + dy * s)}" r="{num(r * s)}"/>')
    svg.add(f'<g fill="#FFFFFF" opacity="{num(opacity)}">' + "".join(parts) +
            f'<rect x="{num(x - 1.5 * s)}" y="{num(y)}" width="{num(3 * s)}" height="{num(0.9 * s)}" '
            f'rx="{num(0.45 * s)}"/></g>')


def _hills(svg, base_y, color, amp, period, phase, opacity=1.0):
    pts = []
    for i in range(0, W + 1, 20):
        y = base_y - amp * (0.5 + 0.5 * math.sin(2 * math.pi * i / period + phase))
        pts.append(f"{i} {num(y)}")
    d = "M0 " + num(H) + " L" + " L".join(pts) + f" L{W} {H}Z"
    svg.path(d, fill=color, opacity=opacity)


def _floating_shapes(svg, rng, n, opacity, area=(0, 0, W, H), avoid=None):
    for _ in range(n):
        c = rng.randint(1, 6)
        s = rng.uniform(14, 30)
        x = rng.uniform(area[0] + 30, area[2] - 30)
        y = rng.uniform(area[1] + 30, area[3] - 30)
        if avoid and avoid[0] < x < avoid[2] and avoid[1] < y < avoid[3]:
            continue
        rot = rng.uniform(-25, 25)
        shape = ELEMENTS[c][2]
        svg.path(place(silhouette(shape), x, y + SHAPE_DY[shape] * s, s, rot=rot), fill="#FFFFFF",
                 opacity=opacity)


def menu_bg():
    svg = Svg(W, H)
    rng = random.Random(11)
    _sky(svg, "#9FD3F2", "#E8F6FF")
    svg.add(f'<circle cx="560" cy="190" r="210" fill="{svg.rad([(0, "#FFF6C8", 0.9), (1, "#FFF6C8", 0)])}"/>')
    for x, y, s in ((140, 170, 40), (520, 420, 30), (230, 560, 26), (610, 90, 22)):
        _cloud(svg, x, y, s, 0.85)
    _floating_shapes(svg, rng, 16, 0.22, (0, 0, W, 820), avoid=(120, 250, 600, 700))
    _hills(svg, 980, "#BFE3A6", 90, 900, 0.6)
    _hills(svg, 1080, "#A9D78F", 70, 620, 2.0)
    _hills(svg, 1180, "#93CB78", 50, 500, 4.0)
    return svg


def loading_bg():
    svg = Svg(W, H)
    rng = random.Random(12)
    _sky(svg, "#B8E0F7", "#F3FAFF")
    for x, y, s in ((150, 220, 34), (560, 330, 28), (300, 1000, 30), (600, 1120, 24)):
        _cloud(svg, x, y, s, 0.8)
    _floating_shapes(svg, rng, 18, 0.2, avoid=(140, 380, 580, 900))
    return svg


LEVEL_THEMES = [
    # top colour, bottom colour, hill colour, name
    ("#A8DBF5", "#E4F5FF", "#BFE3A6", "meadow by day"),
    ("#9ED8E8", "#DDF3F6", "#A9DCD6", "sea shore"),
    ("#F7CDB8", "#FFF1E4", "#E8C9A8", "evening"),
    ("#CBBDEA", "#F1ECFA", "#C6B6DE", "lavender dusk"),
    ("#F3DDA6", "#FFF7E2", "#D8C38C", "autumn field"),
]


def level_bg(i):
    top, bottom, hill, _ = LEVEL_THEMES[i]
    svg = Svg(W, H)
    rng = random.Random(20 + i)
    _sky(svg, top, bottom)
    for x, y, s in ((120, 150, 30), (600, 110, 24), (380, 60, 18)):
        _cloud(svg, x, y, s, 0.75)
    _hills(svg, 1130, hill, 60, 700, 1.0 + i)
    _hills(svg, 1220, darken(hill, 0.06), 40, 520, 2.5 + i)
    # faint shapes only outside the board (board: x 17..701, y 346..1030 in picture rows)
    _floating_shapes(svg, rng, 10, 0.18, (0, 0, W, 330))
    return svg


def all_pictures():
    out = [
        ("pictures/bg/menu_bg.png", menu_bg(), "main menu background (sky, hills, faint shapes)"),
        ("pictures/bg/loading_bg.png", loading_bg(), "loading screen background"),
    ]
    for i, t in enumerate(LEVEL_THEMES):
        out.append((f"pictures/bg/level_bg_{i + 1}.png", level_bg(i), f"level background {i + 1}: {t[3]}"))
    return out
