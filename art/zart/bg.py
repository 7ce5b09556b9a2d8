"""Full-screen backgrounds (720 x 1280): main menu, loading screen and level
backgrounds (the map's landscape is art/zart/map.py).

Backgrounds are soft and low in contrast so the board and the buttons stay
the brightest things on screen."""

import math
import random

from . import map as landmap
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


# ------------------------------------------------------------ level backdrops
#
# One backdrop for each of the map's ten lands (levels 20t + 1 .. 20t + 20
# play on land t's), drawn with the map's own shapes and colours: its sky,
# its ground, the things that stand in it. What shows of a backdrop in play
# is the strip between the score bar and the board's tray (rows 290 to 330),
# the strip under the tray (rows 1044 to 1084, and more faintly under the
# bottom plate) and the board's holes; so the things stand along the bottom,
# the ground runs under the whole board, the sky's own shapes float at the
# top, and a pale veil keeps all of it soft.

BOARD_TOP, BOARD_BOTTOM = 332, 1044     # the tray, in picture rows


def _land_sky(i):
    # top and bottom of the sky, after the land's ground (map.LANDS)
    return [("#A8DBF5", "#E4F5FF"), ("#A4D3EC", "#E0F1F6"), ("#9ED8E8", "#DDF3F6"), ("#B7DDF6", "#F2F8FF"),
            ("#8FD3EE", "#E6F7FB"), ("#F2D6A6", "#FFF4DC"), ("#F3D9A6", "#FFF4E0"), ("#C7DBEE", "#F4F9FD"),
            ("#F4C6DA", "#FFF0F6"), ("#8FC0EE", "#E6F2FE")][i]


def _ground(svg, i, rng):
    """Rolling ground from a little above the board's middle down, in the land's
    colour, with the land's soft patches on it."""
    ground = landmap.LANDS[i][1]
    _hills(svg, 640, lighten(ground, 0.25), 50, 760, 0.8 + i)
    _hills(svg, 720, ground, 40, 560, 2.1 + i)
    for _ in range(10):
        x, y = rng.uniform(40, W - 40), rng.uniform(760, 1240)
        svg.add(landmap._ellipse(x, y, rng.uniform(50, 110), rng.uniform(16, 30), lighten(ground, 0.3), 0.5))


def _row(svg, rng, n, y0, y1, things, xs=None):
    """n things of the land standing with their feet between rows y0 and y1,
    the lower ones nearer and bigger, drawn far to near."""
    feet = []
    for k in range(n):
        x = xs[k] if xs else (k + rng.uniform(0.15, 0.85)) * W / n
        feet.append((rng.uniform(y0, y1), x))
    for y, x in sorted(feet):
        near = (y - y0) / max(1.0, y1 - y0)
        draw = rng.choice(things)
        svg.add(draw(x, y, 0.8 + 0.45 * near, rng))


def _top_sky(svg, rng, i):
    """The strip above the board: clouds, and the land's lights."""
    for x, y, s in ((110, 300, 26), (620, 310, 22), (380, 290, 16)):
        _cloud(svg, x + rng.uniform(-30, 30), y, s, 0.7)


def _things(i):
    m = landmap
    crowns = ["#F0A35E", "#E8875A", "#F2C462", "#D9A35A"]
    sweets = ["#F7A8C4", "#A8D8F0", "#F8D78A", "#B8E3B0", "#D7B8F0"]
    beds = ["#F4A3B4", "#F7C873", "#C9B3F0", "#F79C86", "#FFFFFF"]
    return [
        # meadow
        [lambda x, y, k, g: m.round_tree(x, y, 40 * k, "#9BCF7E"), lambda x, y, k, g: m.bush(x, y, 22 * k, "#A9D78F"),
         lambda x, y, k, g: m.flower(x, y - 8 * k, 8 * k, g.choice(["#F6B7C8", "#FFFFFF", "#F6D38A"]))],
        # forest
        [lambda x, y, k, g: m.pine(x, y, 40 * k, g.choice(["#6FAF6A", "#7DBA72", "#64A567"])),
         lambda x, y, k, g: m.round_tree(x, y, 36 * k, g.choice(["#86C271", "#7AB96A"])),
         lambda x, y, k, g: m.mushroom(x, y, 11 * k, g.choice(["#E98B7A", "#F2B05E"]))],
        # lakes
        [lambda x, y, k, g: m.round_tree(x, y, 38 * k, "#93CC7C"), lambda x, y, k, g: m.reeds(x, y, 14 * k),
         lambda x, y, k, g: m.bush(x, y, 20 * k, "#A3D48E")],
        # flower fields
        [lambda x, y, k, g: m.flower_bed(x, y, 90 * k, g.choice(beds), g), lambda x, y, k, g: m.lavender(x, y, 80 * k, g),
         lambda x, y, k, g: m.tulip(x, y, 12 * k, g.choice(beds))],
        # beach
        [lambda x, y, k, g: m.palm(x, y, 36 * k), lambda x, y, k, g: m.umbrella(x, y, 28 * k, g.choice(
            ["#EF8F8F", "#8FC3EF", "#F6D06F"])), lambda x, y, k, g: m.shell(x, y, 9 * k),
         lambda x, y, k, g: m.starfish(x, y, 9 * k)],
        # desert
        [lambda x, y, k, g: m.cactus(x, y, 28 * k), lambda x, y, k, g: m.rock(x, y, 16 * k, "#D9B99A"),
         lambda x, y, k, g: m.tuft(x, y, 9 * k, "#BFC27A")],
        # autumn wood
        [lambda x, y, k, g: m.round_tree(x, y, 40 * k, g.choice(crowns), "#A47B52"),
         lambda x, y, k, g: m.pumpkin(x, y, 17 * k), lambda x, y, k, g: m.hay(x, y, 20 * k)],
        # snow
        [lambda x, y, k, g: m.pine(x, y, 40 * k, g.choice(["#7FB7A0", "#8CC2A8"]), snow=True),
         lambda x, y, k, g: m.snowman(x, y, 24 * k), lambda x, y, k, g: m.snow_mound(x, y, 24 * k)],
        # candy land
        [lambda x, y, k, g: m.lollipop(x, y, 28 * k, g.choice(sweets)), lambda x, y, k, g: m.candy_cane(x, y, 26 * k),
         lambda x, y, k, g: m.gumdrop(x, y, 15 * k, g.choice(sweets))],
        # sky
        [lambda x, y, k, g: m.cloud(x, y - 20 * k, 30 * k), lambda x, y, k, g: m.twinkle(x, y - 30 * k, 10 * k, "#FFE98A")],
    ][i]


def _land_extras(svg, rng, i):
    """What makes a land itself beyond its standing things, in the holes'
    middle ground and on the horizon."""
    m = landmap
    if i == 2:    # lakes: ponds with lilies
        for x, y in ((200, 860), (540, 960)):
            svg.add(m.pond(x, y, 120, 46) + m.lily(x - 30, y, 10) + m.lily(x + 40, y + 8, 9) + m.duck(x + 10, y - 6, 12))
    elif i == 4:  # beach: the sea on the horizon, waves
        svg.add(f'<rect x="0" y="600" width="{W}" height="140" fill="#A8DCEE"/>')
        for k in range(12):
            x, y = rng.uniform(20, W - 40), rng.uniform(615, 725)
            svg.add(f'<path d="M{num(x - 14)} {num(y)}q7 -6 14 0t14 0" fill="none" stroke="#FFFFFF" '
                    f'stroke-width="3" stroke-linecap="round" opacity="0.7"/>')
        svg.add(m._ellipse(W / 2, 760, W * 0.75, 40, m.LANDS[4][1]))
    elif i == 5:  # desert: dunes
        for x, y, w in ((150, 800, 320), (560, 880, 380), (330, 990, 300)):
            svg.add(m.dune(x, y, w, 50, darken(m.LANDS[5][1], 0.05)))
    elif i == 6:  # autumn wood: fallen leaves
        for _ in range(30):
            svg.add(m.leaf(rng.uniform(20, W - 20), rng.uniform(760, 1240), rng.uniform(6, 9),
                           rng.choice(["#F0A35E", "#E8875A", "#F2C462"]), rng.uniform(0, 180)))
    elif i == 7:  # snow: flakes
        for _ in range(40):
            svg.add(m._circle(rng.uniform(10, W - 10), rng.uniform(200, 1240), rng.uniform(2.5, 4.5), "#FFFFFF", 0.9))
    elif i == 8:  # candy land: sprinkles and cream hills
        for x, y in ((130, 760), (600, 780)):
            svg.add(m.cream_hill(x, y, 60, "#FFF6F0"))
        for _ in range(80):
            x, y, a = rng.uniform(10, W - 10), rng.uniform(760, 1240), rng.uniform(0, 180)
            svg.add(f'<rect x="{num(x - 5)}" y="{num(y - 1.5)}" width="10" height="3" rx="1.5" '
                    f'fill="{rng.choice(["#F7A8C4", "#A8D8F0", "#F8D78A", "#B8E3B0"])}" '
                    f'transform="rotate({num(a)} {num(x)} {num(y)})" opacity="0.8"/>')
    elif i == 9:  # sky: a rainbow and the castle far off, twinkles
        svg.add(m.rainbow(200, 760, 110))
        svg.add(m.castle(560, 720, 40))
        for _ in range(30):
            svg.add(m.twinkle(rng.uniform(10, W - 10), rng.uniform(200, 1240), rng.uniform(4, 8), "#FFFFFF"))


def level_bg(i):
    name = landmap.LANDS[i][0]
    svg = Svg(W, H)
    rng = random.Random(20 + i)
    top, bottom = _land_sky(i)
    _sky(svg, top, bottom)
    _top_sky(svg, rng, i)
    if i == 9:
        # the land in the clouds has no ground: cloud banks instead
        for k in range(7):
            svg.add(landmap.cloud(60 + 100 * k + rng.uniform(-20, 20), 900 + rng.uniform(-30, 30), 70, 0.9))
    else:
        _ground(svg, i, rng)
    _land_extras(svg, rng, i)
    things = _things(i)
    # a far row seen through the board's holes, and the near row along the bottom
    _row(svg, rng, 6, 700, 760, things)
    _row(svg, rng, 8, 1070, 1130, things)
    _row(svg, rng, 5, 1180, 1260, things)
    # the veil that keeps the backdrop soft under the board
    svg.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#FFFFFF" opacity="0.22"/>')
    return svg, name


def all_pictures():
    out = [
        ("pictures/bg/menu_bg.png", menu_bg(), "main menu background (sky, hills, faint shapes)"),
        ("pictures/bg/loading_bg.png", loading_bg(), "loading screen background"),
    ]
    for i in range(len(landmap.LANDS)):
        svg, name = level_bg(i)
        out.append((f"pictures/bg/level_bg_{i + 1}.png", svg,
                    f"level background {i + 1}: {name} (levels {20 * i + 1} to {20 * i + 20}, the map's land)"))
    return out
