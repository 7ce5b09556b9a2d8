"""Full-screen backgrounds (720 x 1280): main menu, loading screen, level
backgrounds and the map tiles that stack vertically into the scroll map.

Backgrounds are soft and low in contrast so the board and the buttons stay
the brightest things on screen."""

import math
import random

from .style import ELEMENTS, INK, SHAPE_DY, silhouette
from .svg import Svg, darken, lighten, mix, num, place

W, H = 720, 1280

# The map path: in a tile picture (y down from the tile's top) the path's
# centre line is x = 360 - 190 * sin(2 pi y / 1280). One whole period per
# tile, so tiles stack in any order without a seam.
PATH_AMP = 190
GRASS = "#CFE8B4"


def path_x(y):
    return W / 2 - PATH_AMP * math.sin(2 * math.pi * y / H)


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


# ------------------------------------------------------------ map tiles

def _tree(svg, x, y, s, hue):
    svg.add(f'<ellipse cx="{num(x)}" cy="{num(y + 0.95 * s)}" rx="{num(0.8 * s)}" ry="{num(0.2 * s)}" '
            f'fill="{INK}" opacity="0.12"/>')
    svg.add(f'<rect x="{num(x - 0.14 * s)}" y="{num(y + 0.2 * s)}" width="{num(0.28 * s)}" height="{num(0.75 * s)}" '
            f'rx="{num(0.08 * s)}" fill="#B58A5E"/>')
    for dx, dy, r in ((0, -0.2, 0.62), (-0.38, 0.12, 0.45), (0.38, 0.12, 0.45)):
        svg.add(f'<circle cx="{num(x + dx * s)}" cy="{num(y + dy * s)}" r="{num(r * s)}" fill="{hue}"/>')
    svg.add(f'<circle cx="{num(x - 0.2 * s)}" cy="{num(y - 0.42 * s)}" r="{num(0.2 * s)}" fill="#FFFFFF" '
            f'opacity="0.25"/>')


def _bush(svg, x, y, s, hue):
    for dx, r in ((-0.45, 0.42), (0.45, 0.42), (0, 0.55)):
        svg.add(f'<circle cx="{num(x + dx * s)}" cy="{num(y)}" r="{num(r * s)}" fill="{hue}"/>')


def _flower(svg, x, y, s, col):
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        svg.add(f'<circle cx="{num(x + 0.5 * s * math.cos(a))}" cy="{num(y + 0.5 * s * math.sin(a))}" '
                f'r="{num(0.42 * s)}" fill="{col}"/>')
    svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(0.35 * s)}" fill="#FFE680"/>')


def _rock(svg, x, y, s):
    svg.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(s)}" ry="{num(0.65 * s)}" fill="#C3C6BD"/>'
            f'<ellipse cx="{num(x - 0.3 * s)}" cy="{num(y - 0.25 * s)}" rx="{num(0.4 * s)}" ry="{num(0.2 * s)}" '
            f'fill="#FFFFFF" opacity="0.35"/>')


def _pond(svg, x, y, rx, ry):
    svg.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx + 10)}" ry="{num(ry + 8)}" fill="#E9E2BE"/>'
            f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx)}" ry="{num(ry)}" fill="#A9DAF0"/>'
            f'<ellipse cx="{num(x - rx * 0.3)}" cy="{num(y - ry * 0.3)}" rx="{num(rx * 0.35)}" ry="{num(ry * 0.15)}" '
            f'fill="#FFFFFF" opacity="0.5"/>')


MAP_THEMES = [
    # tree hue, bush hue, flower colours, extra
    ("#9BCF7E", "#A9D78F", ("#F6B7C8", "#FFFFFF"), "meadow"),
    ("#7FBF6C", "#93CB78", ("#FFFFFF", "#F6D38A"), "wood"),
    ("#9BCF7E", "#A9D78F", ("#BFDDF5", "#FFFFFF"), "ponds"),
    ("#A6D48A", "#B5DB98", ("#F6B7C8", "#F6D38A", "#D9C2F0"), "flowers"),
]


def map_tile(i):
    tree, bush, flowers, kind = MAP_THEMES[i]
    svg = Svg(W, H)
    rng = random.Random(100 + i)
    svg.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{GRASS}"/>')
    # soft grass patches
    for _ in range(14):
        x, y = rng.uniform(40, W - 40), rng.uniform(80, H - 80)
        svg.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rng.uniform(50, 110))}" '
                f'ry="{num(rng.uniform(20, 40))}" fill="{lighten(GRASS, 0.25)}" opacity="0.5"/>')
    # decorations away from the path and from the tile edges
    placed = []

    def free(x, y, r):
        if y - r < 16 or y + r > H - 16 or x - r < 4 or x + r > W - 4:
            return False
        if abs(x - path_x(y)) < 95 + r:
            return False
        return all(math.hypot(x - px, y - py) > r + pr + 6 for px, py, pr in placed)

    if kind == "ponds":
        for _ in range(40):
            x, y = rng.uniform(80, W - 80), rng.uniform(140, H - 140)
            if free(x, y, 80):
                _pond(svg, x, y, 70, 36)
                placed.append((x, y, 80))
                if len(placed) >= 2:
                    break
    n_trees = {"meadow": 7, "wood": 16, "ponds": 6, "flowers": 5}[kind]
    tries = 0
    items = []
    while len([p for p in items if p[0] == "t"]) < n_trees and tries < 2000:
        tries += 1
        s = rng.uniform(34, 52)
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if free(x, y, s * 1.05):
            placed.append((x, y, s * 1.05))
            items.append(("t", x, y, s))
    tries = 0
    while len([p for p in items if p[0] == "b"]) < 8 and tries < 2000:
        tries += 1
        s = rng.uniform(18, 28)
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if free(x, y, s):
            placed.append((x, y, s))
            items.append(("b", x, y, s))
    tries = 0
    n_flowers = {"meadow": 22, "wood": 10, "ponds": 14, "flowers": 44}[kind]
    while len([p for p in items if p[0] == "f"]) < n_flowers and tries < 4000:
        tries += 1
        s = rng.uniform(6, 10)
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if free(x, y, s):
            placed.append((x, y, s))
            items.append(("f", x, y, s))
    tries = 0
    while len([p for p in items if p[0] == "r"]) < 4 and tries < 2000:
        tries += 1
        s = rng.uniform(10, 18)
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if free(x, y, s):
            placed.append((x, y, s))
            items.append(("r", x, y, s))
    # draw from the top down so lower things overlap upper ones
    for kind_, x, y, s in sorted(items, key=lambda t: t[2]):
        if kind_ == "t":
            _tree(svg, x, y, s, tree)
        elif kind_ == "b":
            _bush(svg, x, y, s, bush)
        elif kind_ == "f":
            _flower(svg, x, y, s, flowers[int(x + y) % len(flowers)])
        else:
            _rock(svg, x, y, s)
    # the path
    pts = [f"{num(path_x(y))} {y}" for y in range(-20, H + 21, 8)]
    d = "M" + " L".join(pts)
    svg.add(f'<path d="{d}" fill="none" stroke="#E2CF9E" stroke-width="84" stroke-linecap="butt"/>')
    svg.add(f'<path d="{d}" fill="none" stroke="#F4E6BE" stroke-width="70" stroke-linecap="butt"/>')
    svg.add(f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-dasharray="2 26" '
            f'stroke-linecap="round" opacity="0.55"/>')
    return svg


def all_pictures():
    out = [
        ("pictures/bg/menu_bg.png", menu_bg(), "main menu background (sky, hills, faint shapes)"),
        ("pictures/bg/loading_bg.png", loading_bg(), "loading screen background"),
    ]
    for i, t in enumerate(LEVEL_THEMES):
        out.append((f"pictures/bg/level_bg_{i + 1}.png", level_bg(i), f"level background {i + 1}: {t[3]}"))
    for i, t in enumerate(MAP_THEMES):
        out.append((f"pictures/map/map_tile_{i + 1}.png", map_tile(i),
                    f"map tile {i + 1} ({t[3]}): stacks seamlessly above or below any other tile"))
    return out
