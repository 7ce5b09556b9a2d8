"""The level map: one landscape 720 x 17 920 points from level 1 at the
bottom to level 200 at the top, cut into 56 pictures of 720 x 320
(`pictures/map/map_1.png` at the bottom .. `map_56.png` at the top).

A path winds up the whole map; the 200 level places lie on it at equal
steps along the path. Every 20 levels the land changes: meadow, forest,
lakes, flower fields, beach, desert, autumn wood, snow, candy land and the
sky, with a pair of pennants at each border and a soft blend of the ground
between two lands. The layout script art/layouts/map.py places the level
items and the moving pieces (windmill sails, boat, balloon, clouds) from the
numbers computed here, so pictures and layout always agree.

Coordinates: v is the height in the scroll view's inner container (0 at the
bottom, 17 920 at the top); SVG y grows downwards, Y = INNER_H - v."""

import bisect
import math
import random

from . import ui
from .style import INK
from .svg import Svg, darken, lighten, num

W = 720
INNER_H = 17920          # the scroll view's inner container
PANEL_Y = 3200           # where the panel's origin sits in the inner container
# Pieces of 320 rows: the first frame of the map decodes only the few it shows.
TILE_H = 320
TILES = INNER_H // TILE_H
LEVELS = 200
PER_LAND = 20
FIRST_V, LAST_V = 250, 17400   # level 1 and level 200
PATH_W = 70
CLEAR = 92               # nothing stands closer than this to the path's centre line

LANDS = [
    # name, ground, path fill, path edge
    ("meadow", "#CFE8B4", "#F4E6BE", "#E2CF9E"),
    ("forest", "#B7DA9E", "#EAD5A8", "#CDB384"),
    ("lakes", "#C4E6BF", "#EEEADF", "#CDC5B0"),
    ("flower fields", "#D6ECB2", "#F6E9C4", "#E0CB98"),
    ("beach", "#F6E8C6", "#E6CCA2", "#C4A273"),
    ("desert", "#F2DAA9", "#EBCB95", "#CFAB70"),
    ("autumn wood", "#E7DCA8", "#EFD9AA", "#CFAE78"),
    ("snow", "#EBF4F9", "#FFFFFF", "#C4D8E7"),
    ("candy land", "#F9DEE9", "#FFF4E4", "#F0BCD0"),
    ("sky", "#D9ECFA", "#FFFFFF", "#BCD9F1"),
]


# ------------------------------------------------------------------ geometry

def path_x(v):
    """x of the path's centre line at height v: about one swing per 1280
    points, its width and rhythm changing slowly so no two screens match."""
    phase = v / 1280 + 0.06 * math.sin(2 * math.pi * v / 4480)
    amp = 190 + 22 * math.sin(2 * math.pi * v / 3584 + 0.7)
    return W / 2 + amp * math.sin(2 * math.pi * phase)


_PLACES = None


def level_places():
    """(x, v) of the 200 levels, whole points, at equal steps along the path."""
    global _PLACES
    if _PLACES is None:
        vs, ss = [FIRST_V], [0.0]
        prev = path_x(FIRST_V)
        for v10 in range(FIRST_V * 10 + 1, LAST_V * 10 + 1):
            v = v10 / 10
            x = path_x(v)
            ss.append(ss[-1] + math.hypot(x - prev, 0.1))
            vs.append(v)
            prev = x
        step = ss[-1] / (LEVELS - 1)
        out = []
        for k in range(LEVELS):
            i = min(bisect.bisect_left(ss, k * step), len(vs) - 1)
            v = vs[i]
            out.append((round(path_x(v)), round(v)))
        _PLACES = out
    return _PLACES


def land_bounds():
    """Heights where the lands meet: [0, b1, .., b9, INNER_H]; land t holds
    levels 20t + 1 .. 20t + 20 and the border lies midway between two levels."""
    p = level_places()
    inner = [(p[PER_LAND * t - 1][1] + p[PER_LAND * t][1]) / 2 for t in range(1, len(LANDS))]
    return [0] + inner + [INNER_H]


def land_at(v):
    b = land_bounds()
    for t in range(len(LANDS)):
        if v < b[t + 1]:
            return t
    return len(LANDS) - 1


_SAMPLES = None


def _path_samples():
    global _SAMPLES
    if _SAMPLES is None:
        _SAMPLES = [(path_x(v), v) for v in range(-40, INNER_H + 41, 4)]
    return _SAMPLES


def path_distance(x, v):
    """Distance from (x, v) to the path's centre line."""
    s = _path_samples()
    lo = max(0, int((v - 300 + 40) / 4))
    hi = min(len(s), int((v + 300 + 40) / 4) + 1)
    return min(math.hypot(x - px, v - pv) for px, pv in s[lo:hi])


def Y(v):
    return INNER_H - v


# ------------------------------------------------------------------ the scene

class Scene:
    """Every shape of the map in SVG space, each with the rows it covers so
    a tile takes only what it shows. Layers: 0 ground marks, 1 water and
    sand, 2 path, 3 path marks, 4 standing things (drawn top to bottom)."""

    def __init__(self):
        self.items = []
        self.placed = []   # (x, v, r) of things that stand
        self.defs = []

    def add(self, layer, top, bottom, s, order=0.0):
        self.items.append((layer, order, top, bottom, s))

    def thing(self, x, v, r, s, height=None):
        """A standing thing whose foot is at (x, v), footprint radius r."""
        h = height if height is not None else 3 * r
        self.add(4, Y(v) - h, Y(v) + r, s, Y(v))
        self.placed.append((x, v, r))

    def free(self, x, v, r, clear=CLEAR, gap=6):
        if x - r < 2 or x + r > W - 2 or v - r < 0 or v + r > INNER_H:
            return False
        if path_distance(x, v) < clear + r:
            return False
        return all(math.hypot(x - px, v - pv) > r + pr + gap for px, pv, pr in self.placed)

    def scatter(self, rng, n, lo, hi, rmin, rmax, draw, tries=60, clear=CLEAR, gap=6):
        """Up to n things in the band lo..hi, each drawn by draw(x, v, r, rng)."""
        made = 0
        for _ in range(n * tries):
            if made >= n:
                break
            r = rng.uniform(rmin, rmax)
            x, v = rng.uniform(r, W - r), rng.uniform(lo, hi)
            if self.free(x, v, r, clear, gap):
                draw(x, v, r, rng)
                made += 1
        return made


# ------------------------------------------------------------------ drawing pieces

def _shadow(x, y, rx, ry, op=0.12):
    return f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx)}" ry="{num(ry)}" fill="{INK}" opacity="{op}"/>'


def _circle(x, y, r, fill, op=None):
    o = f' opacity="{num(op)}"' if op is not None else ""
    return f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{fill}"{o}/>'


def _ellipse(x, y, rx, ry, fill, op=None, extra=""):
    o = f' opacity="{num(op)}"' if op is not None else ""
    return f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx)}" ry="{num(ry)}" fill="{fill}"{o}{extra}/>'


def _poly(pts, fill, op=None, extra=""):
    o = f' opacity="{num(op)}"' if op is not None else ""
    d = "M" + "L".join(f"{num(a)} {num(b)}" for a, b in pts) + "Z"
    return f'<path d="{d}" fill="{fill}"{o}{extra}/>'


def round_tree(x, y, s, crown, trunk="#B58A5E"):
    out = [_shadow(x, y + 0.05 * s, 0.8 * s, 0.2 * s),
           f'<rect x="{num(x - 0.14 * s)}" y="{num(y - 0.75 * s)}" width="{num(0.28 * s)}" '
           f'height="{num(0.78 * s)}" rx="{num(0.08 * s)}" fill="{trunk}"/>']
    cy = y - 1.15 * s
    for dx, dy, r in ((0, -0.2, 0.62), (-0.38, 0.12, 0.45), (0.38, 0.12, 0.45)):
        out.append(_circle(x + dx * s, cy + dy * s, r * s, crown))
    out.append(_circle(x + 0.22 * s, cy + 0.05 * s, 0.36 * s, darken(crown, 0.06), 0.6))
    out.append(_circle(x - 0.2 * s, cy - 0.42 * s, 0.2 * s, "#FFFFFF", 0.25))
    return "".join(out)


def pine(x, y, s, col, snow=False):
    out = [_shadow(x, y + 0.04 * s, 0.6 * s, 0.16 * s),
           f'<rect x="{num(x - 0.1 * s)}" y="{num(y - 0.35 * s)}" width="{num(0.2 * s)}" height="{num(0.38 * s)}" '
           f'fill="#9C7450"/>']
    for i, (w, top, bot) in enumerate(((0.62, 1.25, 0.3), (0.5, 1.75, 0.85), (0.36, 2.2, 1.4))):
        pts = [(x, y - top * s), (x + w * s, y - bot * s), (x - w * s, y - bot * s)]
        out.append(_poly(pts, col))
        out.append(_poly([(x, y - top * s), (x + w * s, y - bot * s), (x, y - bot * s)], darken(col, 0.08), 0.7))
        if snow:
            sp = [(x, y - top * s), (x + w * 0.45 * s, y - (top - (top - bot) * 0.45) * s),
                  (x + w * 0.15 * s, y - (top - (top - bot) * 0.38) * s), (x - w * 0.15 * s, y - (top - (top - bot) * 0.5) * s),
                  (x - w * 0.45 * s, y - (top - (top - bot) * 0.45) * s)]
            out.append(_poly(sp, "#FFFFFF"))
    return "".join(out)


def bush(x, y, s, col):
    out = [_shadow(x, y + 0.1 * s, 0.95 * s, 0.22 * s)]
    for dx, r in ((-0.45, 0.42), (0.45, 0.42), (0, 0.55)):
        out.append(_circle(x + dx * s, y - 0.35 * s, r * s, col))
    out.append(_circle(x - 0.15 * s, y - 0.6 * s, 0.16 * s, "#FFFFFF", 0.25))
    return "".join(out)


def flower(x, y, s, col, centre="#FFE680"):
    out = []
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        out.append(_circle(x + 0.5 * s * math.cos(a), y + 0.5 * s * math.sin(a), 0.42 * s, col))
    out.append(_circle(x, y, 0.35 * s, centre))
    return "".join(out)


def tuft(x, y, s, col):
    d = (f"M{num(x - 0.5 * s)} {num(y)}Q{num(x - 0.45 * s)} {num(y - 0.6 * s)} {num(x - 0.7 * s)} {num(y - 1.0 * s)}"
         f"M{num(x)} {num(y)}Q{num(x + 0.05 * s)} {num(y - 0.8 * s)} {num(x - 0.05 * s)} {num(y - 1.25 * s)}"
         f"M{num(x + 0.5 * s)} {num(y)}Q{num(x + 0.45 * s)} {num(y - 0.6 * s)} {num(x + 0.75 * s)} {num(y - 0.95 * s)}")
    return (f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{num(0.22 * s)}" '
            f'stroke-linecap="round"/>')


def rock(x, y, s, col="#C3C6BD"):
    return (_shadow(x, y + 0.1 * s, 1.05 * s, 0.3 * s) +
            _ellipse(x, y - 0.35 * s, s, 0.65 * s, col) +
            _ellipse(x + 0.25 * s, y - 0.25 * s, 0.6 * s, 0.4 * s, darken(col, 0.06), 0.6) +
            _ellipse(x - 0.3 * s, y - 0.6 * s, 0.4 * s, 0.2 * s, "#FFFFFF", 0.35))


def mushroom(x, y, s, cap="#E98B7A"):
    return (_shadow(x, y + 0.05 * s, 0.6 * s, 0.15 * s) +
            f'<rect x="{num(x - 0.2 * s)}" y="{num(y - 0.7 * s)}" width="{num(0.4 * s)}" height="{num(0.72 * s)}" '
            f'rx="{num(0.15 * s)}" fill="#FFF6E6"/>' +
            f'<path d="M{num(x - 0.75 * s)} {num(y - 0.65 * s)}Q{num(x)} {num(y - 1.7 * s)} {num(x + 0.75 * s)} '
            f'{num(y - 0.65 * s)}Z" fill="{cap}"/>' +
            _circle(x - 0.28 * s, y - 0.98 * s, 0.12 * s, "#FFFFFF", 0.85) +
            _circle(x + 0.25 * s, y - 0.85 * s, 0.09 * s, "#FFFFFF", 0.85) +
            _circle(x + 0.02 * s, y - 1.2 * s, 0.08 * s, "#FFFFFF", 0.85))


def log_(x, y, s):
    return (_shadow(x, y + 0.1 * s, 1.1 * s, 0.22 * s) +
            f'<rect x="{num(x - s)}" y="{num(y - 0.55 * s)}" width="{num(1.8 * s)}" height="{num(0.55 * s)}" '
            f'rx="{num(0.27 * s)}" fill="#B0855A"/>' +
            _ellipse(x + 0.8 * s, y - 0.275 * s, 0.22 * s, 0.275 * s, "#E3C08E") +
            _ellipse(x + 0.8 * s, y - 0.275 * s, 0.1 * s, 0.13 * s, "#C79F6A"))


def pond(x, y, rx, ry, water="#A9DAF0", rim="#E9E2BE", ice=False):
    out = [_ellipse(x, y, rx + 10, ry + 8, rim), _ellipse(x, y, rx, ry, water),
           _ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.35, ry * 0.15, "#FFFFFF", 0.5)]
    if ice:
        out.append(f'<path d="M{num(x - rx * 0.2)} {num(y + ry * 0.1)}l{num(rx * 0.25)} {num(-ry * 0.3)}'
                   f'l{num(rx * 0.15)} {num(ry * 0.35)}" fill="none" stroke="#FFFFFF" stroke-width="3" '
                   f'stroke-linecap="round" opacity="0.8"/>')
    return "".join(out)


def lily(x, y, s):
    d = (f"M{num(x)} {num(y)}L{num(x + s)} {num(y - 0.25 * s)}A{num(s)} {num(0.7 * s)} 0 1 1 "
         f"{num(x + s * 0.95)} {num(y + 0.3 * s)}Z")
    return f'<path d="{d}" fill="#7CC48A"/>' + _circle(x - 0.3 * s, y - 0.1 * s, 0.25 * s, "#F6B7C8")


def reeds(x, y, s):
    out = []
    for dx, h in ((-0.35, 1.5), (0, 2.0), (0.35, 1.7)):
        out.append(f'<path d="M{num(x + dx * s)} {num(y)}V{num(y - h * s)}" stroke="#8DBF6E" '
                   f'stroke-width="{num(0.14 * s)}" stroke-linecap="round"/>')
        out.append(_ellipse(x + dx * s, y - h * s - 0.15 * s, 0.11 * s, 0.3 * s, "#A97A50"))
    return "".join(out)


def duck(x, y, s):
    return (_ellipse(x, y, 0.75 * s, 0.42 * s, "#FFFFFF") +
            _circle(x + 0.45 * s, y - 0.45 * s, 0.3 * s, "#FFFFFF") +
            _poly([(x + 0.7 * s, y - 0.5 * s), (x + 1.0 * s, y - 0.42 * s), (x + 0.7 * s, y - 0.35 * s)], "#F2A03D") +
            _circle(x + 0.52 * s, y - 0.52 * s, 0.06 * s, INK))


def tulip(x, y, s, col):
    return (f'<path d="M{num(x)} {num(y)}V{num(y - 1.1 * s)}" stroke="#6FB060" stroke-width="{num(0.16 * s)}"/>' +
            _ellipse(x - 0.25 * s, y - 0.4 * s, 0.25 * s, 0.1 * s, "#6FB060",
                     extra=f' transform="rotate(-30 {num(x - 0.25 * s)} {num(y - 0.4 * s)})"') +
            f'<path d="M{num(x - 0.32 * s)} {num(y - 1.5 * s)}L{num(x - 0.16 * s)} {num(y - 1.3 * s)}L{num(x)} '
            f'{num(y - 1.55 * s)}L{num(x + 0.16 * s)} {num(y - 1.3 * s)}L{num(x + 0.32 * s)} {num(y - 1.5 * s)}'
            f'Q{num(x + 0.36 * s)} {num(y - 1.0 * s)} {num(x)} {num(y - 1.0 * s)}'
            f'Q{num(x - 0.36 * s)} {num(y - 1.0 * s)} {num(x - 0.32 * s)} {num(y - 1.5 * s)}Z" fill="{col}"/>')


def flower_bed(x, y, w, col, rng):
    """A row of tulips on a soft bed of earth."""
    out = [_ellipse(x, y - 6, w / 2 + 10, 18, "#B9D98F")]
    n = max(3, int(w / 20))
    for row, dy in ((0, -8), (1, 4)):
        for i in range(n - row):
            fx = x - w / 2 + (i + 0.5 + row * 0.5) * w / n + rng.uniform(-2, 2)
            out.append(tulip(fx, y + dy + rng.uniform(-2, 2), rng.uniform(13, 16), col))
    return "".join(out)


def lavender(x, y, w, rng):
    out = [_ellipse(x, y - 4, w / 2 + 8, 14, "#BFD9A0")]
    n = max(3, int(w / 14))
    for i in range(n):
        fx = x - w / 2 + (i + 0.5) * w / n
        h = rng.uniform(22, 30)
        out.append(f'<path d="M{num(fx)} {num(y)}V{num(y - h)}" stroke="#8FB873" stroke-width="2.5"/>')
        out.append(_ellipse(fx, y - h - 4, 4.5, 11, "#B8A3E0"))
    return "".join(out)


def beehive(x, y, s):
    out = [_shadow(x, y + 0.05 * s, 0.8 * s, 0.18 * s)]
    for i, w in enumerate((0.75, 0.85, 0.78, 0.6, 0.38)):
        out.append(_ellipse(x, y - (0.25 + 0.36 * i) * s, w * s, 0.22 * s, "#EDB94E" if i % 2 else "#F3C863"))
    out.append(_ellipse(x, y - 0.32 * s, 0.16 * s, 0.12 * s, "#7A5520"))
    return "".join(out)


def windmill_body(x, y, s):
    """The tower of the windmill; its sails are a picture of their own that turns."""
    body = [(x - 0.45 * s, y), (x - 0.3 * s, y - 2.0 * s), (x + 0.3 * s, y - 2.0 * s), (x + 0.45 * s, y)]
    roof = [(x - 0.42 * s, y - 1.95 * s), (x, y - 2.55 * s), (x + 0.42 * s, y - 1.95 * s)]
    return (_shadow(x, y + 0.05 * s, 0.9 * s, 0.2 * s) + _poly(body, "#F4EEE2") +
            _poly([(x, y), (x, y - 2.0 * s), (x + 0.3 * s, y - 2.0 * s), (x + 0.45 * s, y)], "#E2D8C6") +
            _poly(roof, "#D77F65") +
            f'<rect x="{num(x - 0.13 * s)}" y="{num(y - 0.5 * s)}" width="{num(0.26 * s)}" height="{num(0.5 * s)}" '
            f'rx="{num(0.12 * s)}" fill="#B58A5E"/>' + _circle(x, y - 1.3 * s, 0.12 * s, "#A8D3EE"))


def palm(x, y, s):
    trunk = (f'<path d="M{num(x)} {num(y)}Q{num(x + 0.35 * s)} {num(y - 1.2 * s)} {num(x + 0.1 * s)} '
             f'{num(y - 2.3 * s)}" fill="none" stroke="#C9A06A" stroke-width="{num(0.24 * s)}" '
             f'stroke-linecap="round"/>')
    top = (x + 0.1 * s, y - 2.3 * s)
    leaves = []
    for ang, ln in ((-160, 1.1), (-120, 1.0), (-60, 1.0), (-20, 1.1), (-95, 0.8)):
        a = math.radians(ang)
        ex, ey = top[0] + ln * s * math.cos(a), top[1] + ln * s * math.sin(a) + 0.35 * s
        mx, my = top[0] + 0.6 * ln * s * math.cos(a), top[1] + 0.6 * ln * s * math.sin(a) - 0.2 * s
        leaves.append(f'<path d="M{num(top[0])} {num(top[1])}Q{num(mx)} {num(my)} {num(ex)} {num(ey)}" '
                      f'fill="none" stroke="#7DBF6A" stroke-width="{num(0.28 * s)}" stroke-linecap="round"/>')
    nuts = _circle(top[0] - 0.1 * s, top[1] + 0.12 * s, 0.12 * s, "#9C7450") + \
        _circle(top[0] + 0.12 * s, top[1] + 0.14 * s, 0.12 * s, "#9C7450")
    return _shadow(x + 0.2 * s, y + 0.05 * s, 0.8 * s, 0.18 * s) + trunk + "".join(leaves) + nuts


def shell(x, y, s, col="#F6C8B8"):
    d = (f"M{num(x - s)} {num(y)}A{num(s)} {num(s)} 0 0 1 {num(x + s)} {num(y)}"
         f"L{num(x + 0.2 * s)} {num(y + 0.35 * s)}H{num(x - 0.2 * s)}Z")
    ribs = "".join(f'<path d="M{num(x)} {num(y + 0.3 * s)}L{num(x + 0.8 * s * math.cos(math.radians(a)))} '
                   f'{num(y - 0.8 * s * math.sin(math.radians(a)))}" stroke="#E8A898" stroke-width="1.5"/>'
                   for a in (30, 60, 90, 120, 150))
    return f'<path d="{d}" fill="{col}"/>' + ribs


def starfish(x, y, s, col="#F2A07A"):
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = s if i % 2 == 0 else 0.42 * s
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return _poly(pts, col, extra=' stroke-linejoin="round"')


def umbrella(x, y, s, col):
    return (_shadow(x, y + 0.05 * s, 1.0 * s, 0.25 * s) +
            f'<path d="M{num(x)} {num(y)}V{num(y - 1.6 * s)}" stroke="#FFFFFF" stroke-width="{num(0.1 * s)}"/>' +
            f'<path d="M{num(x - 1.1 * s)} {num(y - 1.5 * s)}Q{num(x)} {num(y - 2.5 * s)} {num(x + 1.1 * s)} '
            f'{num(y - 1.5 * s)}Z" fill="{col}"/>' +
            f'<path d="M{num(x - 0.37 * s)} {num(y - 1.5 * s)}Q{num(x)} {num(y - 2.4 * s)} {num(x + 0.37 * s)} '
            f'{num(y - 1.5 * s)}Z" fill="#FFFFFF" opacity="0.85"/>')


def dune(x, y, w, h, col):
    return (f'<path d="M{num(x - w / 2)} {num(y)}Q{num(x - w * 0.1)} {num(y - 2 * h)} {num(x + w / 2)} {num(y)}Z" '
            f'fill="{col}"/>' +
            f'<path d="M{num(x - w * 0.05)} {num(y - h * 0.95)}Q{num(x + w * 0.2)} {num(y - h * 0.5)} '
            f'{num(x + w / 2)} {num(y)}" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.35"/>')


def cactus(x, y, s, col="#8DBF78"):
    out = [_shadow(x, y + 0.04 * s, 0.7 * s, 0.15 * s),
           f'<rect x="{num(x - 0.22 * s)}" y="{num(y - 1.8 * s)}" width="{num(0.44 * s)}" height="{num(1.8 * s)}" '
           f'rx="{num(0.22 * s)}" fill="{col}"/>',
           f'<path d="M{num(x - 0.2 * s)} {num(y - 0.8 * s)}H{num(x - 0.55 * s)}V{num(y - 1.3 * s)}" fill="none" '
           f'stroke="{col}" stroke-width="{num(0.3 * s)}" stroke-linecap="round" stroke-linejoin="round"/>',
           f'<path d="M{num(x + 0.2 * s)} {num(y - 1.05 * s)}H{num(x + 0.52 * s)}V{num(y - 1.5 * s)}" fill="none" '
           f'stroke="{col}" stroke-width="{num(0.3 * s)}" stroke-linecap="round" stroke-linejoin="round"/>',
           f'<path d="M{num(x)} {num(y - 1.7 * s)}V{num(y - 0.2 * s)}" stroke="{darken(col, 0.12)}" '
           f'stroke-width="{num(0.06 * s)}" opacity="0.6"/>',
           _circle(x, y - 1.85 * s, 0.14 * s, "#F6A7B8")]
    return "".join(out)


def pumpkin(x, y, s):
    out = [_shadow(x, y + 0.05 * s, 0.9 * s, 0.18 * s)]
    for dx, rx in ((-0.42, 0.42), (0.42, 0.42), (0, 0.5)):
        out.append(_ellipse(x + dx * s, y - 0.45 * s, rx * s, 0.48 * s, "#F0A050" if dx else "#F5B060"))
    out.append(f'<path d="M{num(x)} {num(y - 0.9 * s)}q{num(0.05 * s)} {num(-0.25 * s)} {num(0.2 * s)} '
               f'{num(-0.3 * s)}" stroke="#7E9B4E" stroke-width="{num(0.14 * s)}" fill="none" stroke-linecap="round"/>')
    return "".join(out)


def leaf(x, y, s, col, rot):
    return (f'<path d="M{num(x - s)} {num(y)}Q{num(x)} {num(y - 0.7 * s)} {num(x + s)} {num(y)}'
            f'Q{num(x)} {num(y + 0.7 * s)} {num(x - s)} {num(y)}Z" fill="{col}" '
            f'transform="rotate({num(rot)} {num(x)} {num(y)})"/>')


def hay(x, y, s):
    return (_shadow(x, y + 0.05 * s, 0.95 * s, 0.2 * s) +
            f'<rect x="{num(x - 0.9 * s)}" y="{num(y - 0.9 * s)}" width="{num(1.8 * s)}" height="{num(0.9 * s)}" '
            f'rx="{num(0.2 * s)}" fill="#E9C96E"/>' +
            f'<path d="M{num(x - 0.9 * s)} {num(y - 0.45 * s)}H{num(x + 0.9 * s)}" stroke="#C9A24E" '
            f'stroke-width="{num(0.1 * s)}"/>')


def snowman(x, y, s):
    return (_shadow(x, y + 0.05 * s, 0.75 * s, 0.18 * s) +
            _circle(x, y - 0.55 * s, 0.6 * s, "#FFFFFF") + _circle(x, y - 1.4 * s, 0.42 * s, "#FFFFFF") +
            _circle(x + 0.18 * s, y - 0.5 * s, 0.4 * s, "#DCE9F3", 0.6) +
            _circle(x - 0.14 * s, y - 1.48 * s, 0.05 * s, INK) + _circle(x + 0.12 * s, y - 1.48 * s, 0.05 * s, INK) +
            _poly([(x, y - 1.38 * s), (x + 0.35 * s, y - 1.33 * s), (x, y - 1.28 * s)], "#F2A03D") +
            f'<path d="M{num(x - 0.42 * s)} {num(y - 1.08 * s)}Q{num(x)} {num(y - 0.9 * s)} {num(x + 0.42 * s)} '
            f'{num(y - 1.08 * s)}" stroke="#E2583E" stroke-width="{num(0.14 * s)}" fill="none" '
            f'stroke-linecap="round"/>')


def snow_mound(x, y, s):
    return (_ellipse(x, y - 0.2 * s, s, 0.45 * s, "#FFFFFF") +
            _ellipse(x + 0.3 * s, y - 0.1 * s, 0.6 * s, 0.3 * s, "#DCE9F3", 0.7))


def lollipop(x, y, s, col):
    out = [_shadow(x, y + 0.05 * s, 0.45 * s, 0.12 * s),
           f'<path d="M{num(x)} {num(y)}V{num(y - 1.6 * s)}" stroke="#FFFFFF" stroke-width="{num(0.14 * s)}" '
           f'stroke-linecap="round"/>',
           _circle(x, y - 2.1 * s, 0.62 * s, col)]
    d = ""
    for k in range(40):
        t = k / 39
        a = t * 4 * math.pi
        r = 0.55 * s * t
        d += ("M" if k == 0 else "L") + f"{num(x + r * math.cos(a))} {num(y - 2.1 * s + r * math.sin(a))}"
    out.append(f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{num(0.12 * s)}" opacity="0.8"/>')
    return "".join(out)


def candy_cane(x, y, s):
    d = (f"M{num(x)} {num(y)}V{num(y - 1.6 * s)}A{num(0.35 * s)} {num(0.35 * s)} 0 0 1 {num(x + 0.7 * s)} "
         f"{num(y - 1.6 * s)}")
    return (_shadow(x, y + 0.04 * s, 0.4 * s, 0.1 * s) +
            f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{num(0.28 * s)}" stroke-linecap="round"/>' +
            f'<path d="{d}" fill="none" stroke="#EF7B8E" stroke-width="{num(0.28 * s)}" '
            f'stroke-dasharray="{num(0.2 * s)} {num(0.2 * s)}" stroke-linecap="butt"/>')


def gumdrop(x, y, s, col):
    return (_shadow(x, y + 0.04 * s, 0.75 * s, 0.15 * s) +
            f'<path d="M{num(x - 0.7 * s)} {num(y)}Q{num(x - 0.75 * s)} {num(y - 1.3 * s)} {num(x)} '
            f'{num(y - 1.3 * s)}Q{num(x + 0.75 * s)} {num(y - 1.3 * s)} {num(x + 0.7 * s)} {num(y)}Z" fill="{col}"/>' +
            _ellipse(x - 0.25 * s, y - 0.95 * s, 0.18 * s, 0.1 * s, "#FFFFFF", 0.6) +
            "".join(_circle(x + dx * s, y - dy * s, 0.05 * s, "#FFFFFF", 0.9)
                    for dx, dy in ((-0.3, 0.5), (0.2, 0.7), (0.35, 0.3), (-0.05, 0.25))))


def cream_hill(x, y, s, col):
    """A hill of whipped cream with a cherry."""
    return (f'<path d="M{num(x - 1.3 * s)} {num(y)}Q{num(x - 1.1 * s)} {num(y - 0.9 * s)} {num(x - 0.5 * s)} '
            f'{num(y - 1.0 * s)}Q{num(x - 0.3 * s)} {num(y - 1.6 * s)} {num(x + 0.2 * s)} {num(y - 1.5 * s)}'
            f'Q{num(x + 0.9 * s)} {num(y - 1.4 * s)} {num(x + 0.8 * s)} {num(y - 0.8 * s)}'
            f'Q{num(x + 1.35 * s)} {num(y - 0.6 * s)} {num(x + 1.3 * s)} {num(y)}Z" fill="{col}"/>' +
            _circle(x - 0.05 * s, y - 1.7 * s, 0.22 * s, "#E65A6E") +
            _circle(x - 0.12 * s, y - 1.76 * s, 0.07 * s, "#FFFFFF", 0.7))


def cloud(x, y, s, op=0.95, col="#FFFFFF"):
    parts = "".join(_circle(x + dx * s, y + dy * s, r * s, col)
                    for dx, dy, r in ((0, 0, 1.0), (0.9, 0.15, 0.75), (-0.9, 0.2, 0.7), (0.35, -0.45, 0.7)))
    return (f'<g opacity="{num(op)}">' + parts +
            f'<rect x="{num(x - 1.5 * s)}" y="{num(y)}" width="{num(3 * s)}" height="{num(0.9 * s)}" '
            f'rx="{num(0.45 * s)}" fill="{col}"/></g>')


def twinkle(x, y, s, col="#FFF3B0"):
    d = (f"M{num(x)} {num(y - s)}Q{num(x + 0.15 * s)} {num(y - 0.15 * s)} {num(x + s)} {num(y)}"
         f"Q{num(x + 0.15 * s)} {num(y + 0.15 * s)} {num(x)} {num(y + s)}"
         f"Q{num(x - 0.15 * s)} {num(y + 0.15 * s)} {num(x - s)} {num(y)}"
         f"Q{num(x - 0.15 * s)} {num(y - 0.15 * s)} {num(x)} {num(y - s)}Z")
    return f'<path d="{d}" fill="{col}"/>'


def rainbow(x, y, r):
    cols = ["#F6A0A0", "#F8C98A", "#F6E79A", "#AEDCA0", "#A6CDF0", "#C7B3EA"]
    out = []
    for i, c in enumerate(cols):
        rr = r - i * 9
        out.append(f'<path d="M{num(x - rr)} {num(y)}A{num(rr)} {num(rr)} 0 0 1 {num(x + rr)} {num(y)}" '
                   f'fill="none" stroke="{c}" stroke-width="9" opacity="0.85"/>')
    return "".join(out) + cloud(x - r, y, 22) + cloud(x + r, y, 22)


def pennant(x, y, s, col):
    """A flag pole with a pennant: the border between two lands."""
    return (_shadow(x, y + 0.04 * s, 0.35 * s, 0.1 * s) +
            f'<path d="M{num(x)} {num(y)}V{num(y - 2.2 * s)}" stroke="#A47B52" stroke-width="{num(0.14 * s)}" '
            f'stroke-linecap="round"/>' + _circle(x, y - 2.25 * s, 0.12 * s, "#F2B632") +
            f'<path d="M{num(x + 0.07 * s)} {num(y - 2.1 * s)}Q{num(x + 0.6 * s)} {num(y - 1.9 * s)} '
            f'{num(x + 1.1 * s)} {num(y - 1.75 * s)}Q{num(x + 0.6 * s)} {num(y - 1.55 * s)} {num(x + 0.07 * s)} '
            f'{num(y - 1.4 * s)}Z" fill="{col}"/>')


def cottage(x, y, s):
    """The mascot's home at the start of the path."""
    return (_shadow(x, y + 0.05 * s, 1.4 * s, 0.25 * s) +
            f'<rect x="{num(x - 1.0 * s)}" y="{num(y - 1.2 * s)}" width="{num(2 * s)}" height="{num(1.2 * s)}" '
            f'fill="#FFF4DE"/>' +
            f'<rect x="{num(x)}" y="{num(y - 1.2 * s)}" width="{num(1.0 * s)}" height="{num(1.2 * s)}" '
            f'fill="#F1E3C6"/>' +
            _poly([(x - 1.25 * s, y - 1.1 * s), (x, y - 2.2 * s), (x + 1.25 * s, y - 1.1 * s)], "#E2704F") +
            _poly([(x, y - 2.2 * s), (x + 1.25 * s, y - 1.1 * s), (x, y - 1.1 * s)], "#CC5E40", 0.6) +
            f'<rect x="{num(x - 0.25 * s)}" y="{num(y - 0.75 * s)}" width="{num(0.5 * s)}" height="{num(0.75 * s)}" '
            f'rx="{num(0.22 * s)}" fill="#5FA8D3"/>' +
            f'<rect x="{num(x - 0.8 * s)}" y="{num(y - 0.9 * s)}" width="{num(0.38 * s)}" height="{num(0.34 * s)}" '
            f'rx="{num(0.06 * s)}" fill="#FFE38A"/>' +
            f'<rect x="{num(x + 0.45 * s)}" y="{num(y - 0.9 * s)}" width="{num(0.38 * s)}" height="{num(0.34 * s)}" '
            f'rx="{num(0.06 * s)}" fill="#FFE38A"/>' +
            f'<rect x="{num(x + 0.55 * s)}" y="{num(y - 2.0 * s)}" width="{num(0.25 * s)}" height="{num(0.5 * s)}" '
            f'fill="#B97D65"/>')


def castle(x, y, s):
    """The castle in the clouds at the end of the path."""
    pink, shade, roof = "#FBE7EF", "#EFD0DC", "#9F8BE0"
    out = [cloud(x - 1.3 * s, y - 0.1 * s, 0.45 * s), cloud(x + 1.3 * s, y - 0.05 * s, 0.5 * s)]
    for tx, tw, th in ((-1.05, 0.42, 1.9), (1.05, 0.42, 1.9), (-0.45, 0.38, 2.4), (0.45, 0.38, 2.4)):
        cx = x + tx * s
        out.append(f'<rect x="{num(cx - tw * s)}" y="{num(y - th * s)}" width="{num(2 * tw * s)}" '
                   f'height="{num(th * s)}" fill="{pink}"/>')
        out.append(f'<rect x="{num(cx)}" y="{num(y - th * s)}" width="{num(tw * s)}" height="{num(th * s)}" '
                   f'fill="{shade}" opacity="0.7"/>')
        out.append(_poly([(cx - (tw + 0.08) * s, y - th * s), (cx, y - (th + 0.85) * s),
                          (cx + (tw + 0.08) * s, y - th * s)], roof))
        out.append(f'<path d="M{num(cx)} {num(y - (th + 0.85) * s)}V{num(y - (th + 1.2) * s)}" stroke="#A47B52" '
                   f'stroke-width="2.5"/>')
        out.append(_poly([(cx, y - (th + 1.2) * s), (cx + 0.3 * s, y - (th + 1.1) * s), (cx, y - (th + 1.0) * s)],
                         "#F2B632"))
        out.append(f'<rect x="{num(cx - 0.1 * s)}" y="{num(y - (th - 0.4) * s)}" width="{num(0.2 * s)}" '
                   f'height="{num(0.3 * s)}" rx="{num(0.1 * s)}" fill="#8FB9E6"/>')
    out.append(f'<rect x="{num(x - 0.9 * s)}" y="{num(y - 1.3 * s)}" width="{num(1.8 * s)}" height="{num(1.3 * s)}" '
               f'fill="{pink}"/>')
    out.append(f'<path d="M{num(x - 0.35 * s)} {num(y)}V{num(y - 0.55 * s)}A{num(0.35 * s)} {num(0.35 * s)} 0 0 1 '
               f'{num(x + 0.35 * s)} {num(y - 0.55 * s)}V{num(y)}Z" fill="#B58A5E"/>')
    out.append(cloud(x, y + 0.1 * s, 0.6 * s))
    return "".join(out)


# ------------------------------------------------------------------ the lands

def _band(t):
    b = land_bounds()
    return b[t], b[t + 1]


def _patches(scene, rng, lo, hi, col, n):
    for _ in range(n):
        x, v = rng.uniform(30, W - 30), rng.uniform(lo, hi)
        rx, ry = rng.uniform(50, 110), rng.uniform(18, 36)
        scene.add(0, Y(v) - ry, Y(v) + ry, _ellipse(x, Y(v), rx, ry, col, 0.5))


def _standing(scene, rng, lo, hi, plan):
    """plan: list of (count, rmin, rmax, draw(x, Y, r, rng) -> svg, height factor)."""
    for count, rmin, rmax, draw, hf in plan:
        def put(x, v, r, rng_, draw=draw, hf=hf):
            scene.thing(x, v, r, draw(x, Y(v), r, rng_), height=hf * r)
        scene.scatter(rng, count, lo, hi, rmin, rmax, put)


def meadow(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, lighten(LANDS[0][1], 0.25), 14)
    x0 = path_x(120)
    home_x = x0 + 170 if x0 < W / 2 else x0 - 170
    scene.thing(home_x, 70, 60, cottage(home_x, Y(70), 48), height=110)
    _standing(scene, rng, lo, hi, [
        (16, 34, 46, lambda x, y, r, g: round_tree(x, y, r, "#9BCF7E"), 2.6),
        (10, 18, 26, lambda x, y, r, g: bush(x, y, r, "#A9D78F"), 1.2),
        (5, 10, 16, lambda x, y, r, g: rock(x, y, r), 1.2),
        (40, 6, 9, lambda x, y, r, g: flower(x, y - r, r, g.choice(["#F6B7C8", "#FFFFFF", "#F6D38A"])), 1.6),
        (14, 7, 10, lambda x, y, r, g: tuft(x, y, r, "#A5D48B"), 1.4),
    ])


def forest(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, darken(LANDS[1][1], 0.05), 12)
    _standing(scene, rng, lo, hi, [
        (20, 34, 48, lambda x, y, r, g: pine(x, y, r * 0.9, g.choice(["#6FAF6A", "#7DBA72", "#64A567"])), 2.4),
        (16, 30, 42, lambda x, y, r, g: round_tree(x, y, r, g.choice(["#86C271", "#7AB96A"])), 2.6),
        (14, 9, 13, lambda x, y, r, g: mushroom(x, y, r, g.choice(["#E98B7A", "#F2B05E"])), 1.8),
        (5, 18, 24, lambda x, y, r, g: log_(x, y, r), 1.0),
        (16, 7, 10, lambda x, y, r, g: tuft(x, y, r, "#8CC478"), 1.4),
    ])


def lakes(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, lighten(LANDS[2][1], 0.25), 10)

    def put_pond(x, v, r, g):
        rx, ry = r, r * 0.5
        s = pond(x, Y(v), rx, ry)
        for _ in range(3):
            lx, ly = x + g.uniform(-0.6, 0.6) * rx, Y(v) + g.uniform(-0.4, 0.4) * ry
            s += lily(lx, ly, g.uniform(7, 10))
        if g.random() < 0.6:
            s += duck(x + g.uniform(-0.3, 0.3) * rx, Y(v) + g.uniform(-0.2, 0.2) * ry, 10)
        scene.add(1, Y(v) - ry - 12, Y(v) + ry + 12, s)
        scene.placed.append((x, v, r))
        for side in (-1, 1):
            rx_ = x + side * (rx + 6)
            scene.thing(rx_, v + 4, 8, reeds(rx_, Y(v) + 4, 12), height=40)

    scene.scatter(rng, 6, lo + 60, hi - 60, 70, 100, put_pond)
    _standing(scene, rng, lo, hi, [
        (10, 32, 44, lambda x, y, r, g: round_tree(x, y, r, "#93CC7C"), 2.6),
        (8, 18, 24, lambda x, y, r, g: bush(x, y, r, "#A3D48E"), 1.2),
        (20, 6, 9, lambda x, y, r, g: flower(x, y - r, r, g.choice(["#BFDDF5", "#FFFFFF"])), 1.6),
        (5, 10, 15, lambda x, y, r, g: rock(x, y, r, "#C8CCC4"), 1.2),
    ])


def flower_fields(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, lighten(LANDS[3][1], 0.2), 10)
    # the windmill stands on the far side of the path in the middle of the land
    mid = (lo + hi) / 2
    for dv in range(0, 600, 20):
        for v in (mid + dv, mid - dv):
            x = 95 if path_x(v) > W / 2 else W - 95
            if scene.free(x, v, 70, clear=120):
                scene.thing(x, v, 70, windmill_body(x, Y(v), 56), height=160)
                scene.windmill = (x, v + 56 * 1.3)
                break
        else:
            continue
        break
    beds = ["#F4A3B4", "#F7C873", "#C9B3F0", "#F79C86", "#FFFFFF"]
    _standing(scene, rng, lo, hi, [
        (18, 44, 64, lambda x, y, r, g: flower_bed(x, y, 1.7 * r, g.choice(beds), g), 0.9),
        (9, 44, 60, lambda x, y, r, g: lavender(x, y, 1.7 * r, g), 0.9),
        (4, 14, 18, lambda x, y, r, g: beehive(x, y, r * 1.1), 2.0),
        (8, 30, 40, lambda x, y, r, g: round_tree(x, y, r, "#A6D48A"), 2.6),
        (30, 6, 9, lambda x, y, r, g: flower(x, y - r, r, g.choice(beds)), 1.6),
    ])


def beach(scene, rng, lo, hi):
    """Sand along the path and the sea on the left, with waves and a boat."""
    fade = 260

    def shore(v):
        k = min(1.0, max(0.0, min(v - lo, hi - v) / fade))
        k = k * k * (3 - 2 * k)
        edge = path_x(v) - 150 + 18 * math.sin(v / 70)
        return -60 + (edge + 60) * k

    vs = list(range(int(lo) - 40, int(hi) + 41, 10))
    pts = [(shore(v), Y(v)) for v in vs]
    poly = [(-10, pts[0][1])] + pts + [(-10, pts[-1][1])]
    d = "M" + "L".join(f"{num(a)} {num(b)}" for a, b in poly) + "Z"
    wet = "M" + "L".join(f"{num(a)} {num(b)}" for a, b in pts)
    scene.add(1, Y(hi) - 50, Y(lo) + 50,
              f'<path d="{d}" fill="#A8DCEE"/>'
              f'<path d="{wet}" fill="none" stroke="#E9F7F8" stroke-width="10" opacity="0.9"/>'
              f'<path d="{wet}" fill="none" stroke="#D8C9A0" stroke-width="3" opacity="0.35" '
              f'transform="translate(10 0)"/>')
    for _ in range(40):
        v = rng.uniform(lo + 80, hi - 80)
        edge = shore(v)
        if edge < 70:
            continue
        x = rng.uniform(20, edge - 40)
        scene.add(1, Y(v) - 6, Y(v) + 6,
                  f'<path d="M{num(x - 14)} {num(Y(v))}q7 -6 14 0t14 0" fill="none" stroke="#FFFFFF" '
                  f'stroke-width="3" stroke-linecap="round" opacity="0.7"/>')
    widest = max(vs, key=shore)
    scene.boat = (shore(widest) * 0.5, widest)
    # nothing stands in the sea
    for v in range(int(lo), int(hi), 24):
        edge = shore(v)
        if edge > 0:
            scene.placed.append((edge / 2, v, edge / 2 + 12))
    umbrellas = ["#EF8F8F", "#8FC3EF", "#F6D06F", "#A6D9A0"]
    _standing(scene, rng, lo, hi, [
        (10, 30, 40, lambda x, y, r, g: palm(x, y, r * 0.9), 2.4),
        (6, 26, 32, lambda x, y, r, g: umbrella(x, y, r, g.choice(umbrellas)), 2.2),
        (14, 7, 10, lambda x, y, r, g: shell(x, y, r), 0.8),
        (12, 7, 10, lambda x, y, r, g: starfish(x, y, r), 0.8),
        (6, 18, 24, lambda x, y, r, g: bush(x, y, r, "#B3D98F"), 1.2),
    ])


def desert(scene, rng, lo, hi):
    _standing(scene, rng, lo, hi, [
        (12, 60, 90, lambda x, y, r, g: dune(x, y, 2 * r, 0.45 * r, darken(LANDS[5][1], 0.05)), 0.6),
        (22, 24, 32, lambda x, y, r, g: cactus(x, y, r), 2.0),
        (10, 12, 20, lambda x, y, r, g: rock(x, y, r, "#D9B99A"), 1.2),
        (10, 7, 10, lambda x, y, r, g: tuft(x, y, r, "#BFC27A"), 1.4),
    ])
    # one oasis
    def put_oasis(x, v, r, g):
        scene.add(1, Y(v) - 40, Y(v) + 40, pond(x, Y(v), r, r * 0.45, rim="#E8D8A0"))
        scene.placed.append((x, v, r))
        scene.thing(x + r * 0.8, v + 10, 20, palm(x + r * 0.8, Y(v) - 10, 26), height=70)
    scene.scatter(rng, 1, lo + 100, hi - 100, 60, 70, put_oasis)


def autumn(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, "#E9C98F", 12)
    crowns = ["#F0A35E", "#E8875A", "#F2C462", "#D9A35A"]
    _standing(scene, rng, lo, hi, [
        (22, 32, 46, lambda x, y, r, g: round_tree(x, y, r, g.choice(crowns), "#A47B52"), 2.6),
        (8, 14, 18, lambda x, y, r, g: pumpkin(x, y, r * 1.1), 1.2),
        (5, 18, 22, lambda x, y, r, g: hay(x, y, r), 1.0),
        (8, 9, 12, lambda x, y, r, g: mushroom(x, y, r, "#D98A5E"), 1.8),
        (40, 6, 9, lambda x, y, r, g: leaf(x, y, r, g.choice(crowns), g.uniform(0, 180)), 0.8),
    ])


def snow(scene, rng, lo, hi):
    _patches(scene, rng, lo, hi, "#DCEAF3", 14)

    def put_ice(x, v, r, g):
        scene.add(1, Y(v) - r, Y(v) + r, pond(x, Y(v), r, r * 0.5, water="#CFEAF7", rim="#FFFFFF", ice=True))
        scene.placed.append((x, v, r))

    scene.scatter(rng, 3, lo + 60, hi - 60, 60, 80, put_ice)
    _standing(scene, rng, lo, hi, [
        (34, 34, 48, lambda x, y, r, g: pine(x, y, r, g.choice(["#7FB7A0", "#8CC2A8"]), snow=True), 2.4),
        (6, 22, 26, lambda x, y, r, g: snowman(x, y, r), 2.2),
        (12, 20, 30, lambda x, y, r, g: snow_mound(x, y, r), 0.8),
        (30, 3, 5, lambda x, y, r, g: _circle(x, y - 40, r, "#FFFFFF", 0.9), 1.0),
    ])


def candy(scene, rng, lo, hi):
    sweets = ["#F7A8C4", "#A8D8F0", "#F8D78A", "#B8E3B0", "#D7B8F0"]
    for _ in range(120):
        x, v = rng.uniform(10, W - 10), rng.uniform(lo, hi)
        a = rng.uniform(0, 180)
        scene.add(0, Y(v) - 6, Y(v) + 6,
                  f'<rect x="{num(x - 5)}" y="{num(Y(v) - 1.5)}" width="10" height="3" rx="1.5" '
                  f'fill="{rng.choice(sweets)}" transform="rotate({num(a)} {num(x)} {num(Y(v))})" opacity="0.8"/>')
    _standing(scene, rng, lo, hi, [
        (9, 56, 76, lambda x, y, r, g: cream_hill(x, y, r * 0.8, "#FFF6F0"), 1.4),
        (20, 26, 34, lambda x, y, r, g: lollipop(x, y, r * 0.85, g.choice(sweets)), 3.0),
        (12, 16, 22, lambda x, y, r, g: candy_cane(x, y, r * 1.35), 2.4),
        (20, 12, 18, lambda x, y, r, g: gumdrop(x, y, r, g.choice(sweets)), 1.4),
    ])


def sky(scene, rng, lo, hi):
    for _ in range(60):
        x, v = rng.uniform(10, W - 10), rng.uniform(lo, hi)
        scene.add(0, Y(v) - 8, Y(v) + 8, twinkle(x, Y(v), rng.uniform(4, 8), "#FFFFFF"))
    top = LAST_V + 150
    cx = path_x(top)
    scene.castle = (cx, top)
    scene.thing(cx, top, 70, castle(cx, Y(top), 52), height=200)
    _standing(scene, rng, lo, hi - 150, [
        (2, 90, 100, lambda x, y, r, g: rainbow(x, y, r), 1.0),
        (30, 36, 60, lambda x, y, r, g: cloud(x, y - 0.5 * r, 0.6 * r), 1.2),
        (18, 8, 13, lambda x, y, r, g: twinkle(x, y - r, r, "#FFE98A"), 2.0),
    ])


LAND_DECOR = [meadow, forest, lakes, flower_fields, beach, desert, autumn, snow, candy, sky]


# ------------------------------------------------------------------ building

_SCENE = None


def build_scene():
    global _SCENE
    if _SCENE is not None:
        return _SCENE
    scene = Scene()
    scene.windmill = scene.boat = scene.castle = None
    b = land_bounds()
    # pennants first, so the lands keep clear of them
    flags = ["#E2583E", "#2C8FD6", "#F0A020", "#2FB36E", "#CC79A7", "#56B4E9", "#D55E00", "#009E73", "#E69F00"]
    for t in range(1, len(LANDS)):
        v = b[t]
        px = path_x(v)
        for side in (-1, 1):
            x = px + side * 62
            if 16 < x < W - 40:
                scene.thing(x, v, 10, pennant(x, Y(v), 22, flags[t - 1]), height=60)
    for t, decor in enumerate(LAND_DECOR):
        lo, hi = b[t], b[t + 1]
        decor(scene, random.Random(1000 + t), max(0, lo - 40), min(INNER_H, hi + 40))
    _path(scene)
    _SCENE = scene
    return scene


def _path(scene):
    pts = [(path_x(v), Y(v)) for v in range(-20, int(scene.castle[1]) + 1, 6)]
    d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in pts)
    scene.path_d = d
    b = land_bounds()
    # path marks of the lands: planks on the beach, stepping stones by the lakes,
    # sprinkles in candy land, puffs in the sky, a dotted line elsewhere
    for t in range(len(LANDS)):
        lo, hi = b[t], b[t + 1]
        for v in range(int(lo) + 8, min(int(hi), int(scene.castle[1]) - 30) - 8, 14):
            x = path_x(v)
            dx = path_x(v + 1) - x
            n = math.hypot(dx, 1)
            tx, ty = dx / n, -1 / n          # along the path in SVG space
            nx, ny = -ty, tx                  # across
            y = Y(v)
            name = LANDS[t][0]
            if name == "beach":
                s = (f'<path d="M{num(x - nx * 30)} {num(y - ny * 30)}L{num(x + nx * 30)} {num(y + ny * 30)}" '
                     f'stroke="#C4A273" stroke-width="2" opacity="0.55"/>')
            elif name == "lakes" and v % 28 < 14:
                s = _ellipse(x + nx * 8 * math.sin(v), y + ny * 8 * math.sin(v), 16, 10, "#D9D2BF", 0.8)
            elif name == "candy land":
                c = ["#F7A8C4", "#A8D8F0", "#F8D78A", "#B8E3B0"][v // 14 % 4]
                off = 18 * math.sin(v * 1.7)
                s = (f'<rect x="{num(x + nx * off - 4)}" y="{num(y + ny * off - 1.5)}" width="8" height="3" '
                     f'rx="1.5" fill="{c}" transform="rotate({num((v * 37) % 180)} {num(x + nx * off)} '
                     f'{num(y + ny * off)})"/>')
            elif name == "sky":
                s = (_circle(x + nx * 36, y + ny * 36, 10, "#FFFFFF") +
                     _circle(x - nx * 36, y - ny * 36, 10, "#FFFFFF"))
            elif v % 28 < 14:
                s = _circle(x, y, 2.4, "#FFFFFF", 0.6)
            else:
                continue
            scene.add(3, y - 40, y + 40, s)


def _ground_gradient(svg):
    """The ground of every land, blended over 300 points at each border; and
    the same for the path's fill and edge."""
    b = land_bounds()

    def stops(col_index):
        out = []
        for t in range(len(LANDS)):
            lo, hi = b[t], b[t + 1]
            a = lo + (150 if t > 0 else 0)
            z = hi - (150 if t < len(LANDS) - 1 else 0)
            for v in (a, z):
                out.append((v / INNER_H, LANDS[t][col_index]))
        return [(1 - off, col) for off, col in reversed(out)]   # SVG y runs down

    g = svg.lin(stops(1), 0, 0, 0, INNER_H, units="user")
    p = svg.lin(stops(2), 0, 0, 0, INNER_H, units="user")
    e = svg.lin(stops(3), 0, 0, 0, INNER_H, units="user")
    return g, p, e


def map_tile(k):
    """Picture k (1 at the bottom .. 14 at the top) of the map."""
    scene = build_scene()
    svg = Svg(W, TILE_H)
    top = INNER_H - k * TILE_H
    bottom = top + TILE_H
    ground, path_fill, path_edge = _ground_gradient(svg)
    body = [f'<rect x="0" y="{top}" width="{W}" height="{TILE_H}" fill="{ground}"/>']
    # generous: a shape drawn a little beyond the rows it names still meets itself at a seam
    items = [it for it in scene.items if it[3] >= top - 200 and it[2] <= bottom + 200]
    for layer in (0, 1):
        body += [it[4] for it in items if it[0] == layer]
    body.append(f'<path d="{scene.path_d}" fill="none" stroke="{path_edge}" stroke-width="{PATH_W + 14}"/>')
    body.append(f'<path d="{scene.path_d}" fill="none" stroke="{path_fill}" stroke-width="{PATH_W}"/>')
    body += [it[4] for it in items if it[0] == 3]
    body += [it[4] for it in sorted((it for it in items if it[0] == 4), key=lambda it: it[1])]
    svg.add(f'<g transform="translate(0 {-top})">' + "".join(body) + "</g>")
    return svg


# ------------------------------------------------------------------ moving pieces

def windmill_sails():
    svg = Svg(150, 150)
    c = 75
    for k in range(4):
        a = 45 + 90 * k
        svg.add(f'<g transform="rotate({a} {c} {c})">'
                f'<rect x="{c - 3}" y="6" width="6" height="{c - 6}" fill="#A47B52"/>'
                f'<rect x="{c + 3}" y="10" width="20" height="{c - 22}" rx="3" fill="#FFFFFF" opacity="0.95"/>'
                f'<path d="M{c + 3} 24H{c + 23}M{c + 3} 40H{c + 23}M{c + 3} 56H{c + 23}" stroke="#D8CBB4" '
                f'stroke-width="2"/></g>')
    svg.add(_circle(c, c, 8, "#A47B52"))
    return svg


def boat():
    svg = Svg(120, 100)
    svg.add('<path d="M14 66H106L92 88H28Z" fill="#E2704F"/>'
            '<path d="M14 66H106L103 71H17Z" fill="#FFFFFF" opacity="0.5"/>'
            '<path d="M60 66V10" stroke="#A47B52" stroke-width="4"/>'
            '<path d="M63 14L98 60H63Z" fill="#FFFFFF"/>'
            '<path d="M57 22L28 60H57Z" fill="#F6D06F"/>'
            '<path d="M8 92q12 -8 24 0t24 0t24 0t24 0" fill="none" stroke="#FFFFFF" stroke-width="3" '
            'opacity="0.8"/>')
    return svg


def balloon():
    svg = Svg(110, 160)
    cols = ["#F28B82", "#FDD663", "#81C995", "#8AB4F8"]
    svg.add('<ellipse cx="55" cy="62" rx="48" ry="56" fill="#F28B82"/>')
    for i, c in enumerate(cols):
        w = 48 - i * 12
        svg.add(f'<ellipse cx="55" cy="62" rx="{w}" ry="56" fill="{c}"/>')
    svg.add('<path d="M20 100L40 128M90 100L70 128" stroke="#A47B52" stroke-width="2.5"/>'
            '<rect x="38" y="126" width="34" height="26" rx="5" fill="#C98F5A"/>'
            '<rect x="38" y="126" width="34" height="6" rx="3" fill="#A47B52"/>'
            '<ellipse cx="38" cy="40" rx="10" ry="18" fill="#FFFFFF" opacity="0.35"/>')
    return svg


def drifting_cloud(i):
    svg = Svg(220, 120)
    svg.add(cloud(110, 60, 38 if i == 0 else 32, 0.95))
    return svg


def moving_pieces():
    """Where the layout places the moving pieces: name -> (picture, x, v)."""
    scene = build_scene()
    out = {}
    if scene.windmill:
        out["Sprite_windmill_sails"] = ("pictures/map/windmill_sails.png", scene.windmill[0], scene.windmill[1])
    if scene.boat:
        out["Sprite_boat"] = ("pictures/map/boat.png", scene.boat[0], scene.boat[1])
    b = land_bounds()
    sky_lo = b[-2]
    out["Sprite_balloon"] = ("pictures/map/balloon.png", 110 if path_x(sky_lo + 600) > W / 2 else W - 110,
                             sky_lo + 600)
    out["Sprite_cloud_0"] = ("pictures/map/cloud_0.png", 160, sky_lo + 1050)
    out["Sprite_cloud_1"] = ("pictures/map/cloud_1.png", W - 170, sky_lo + 300)
    return out


# ------------------------------------------------------------------ the map's screens

def goal_strip():
    """The soft inset behind the goals of the level entry screen."""
    svg = Svg(540, 180)
    svg.add('<rect x="4" y="6" width="532" height="170" rx="34" fill="#EFE3C8"/>'
            '<rect x="4" y="4" width="532" height="170" rx="34" fill="none" stroke="#D9C7A2" stroke-width="3"/>')
    return svg


def tap_area():
    """Nothing to see: the touch area of a button drawn by what lies under it."""
    return Svg(16, 16)


def screen_pictures():
    U = "pictures/ui/map/"
    return [
        (f"{U}level_open_pressed.png", ui.level_item("pressed"), "map level item, pressed"),
        (f"{U}hud_lives.png", ui.plate(300, 96, "#2C8FD6"), "map top bar: plate behind the lives and the countdown"),
        (f"{U}goal_strip.png", goal_strip(), "level entry: inset behind the goals"),
        (f"{U}side_panel.png", ui.panel(460, 720), "settings: the panel that slides in from the right"),
        ("pictures/ui/tap_area.png", tap_area(), "transparent touch area (16 x 16, stretched)"),
    ]


def all_pictures():
    out = screen_pictures()
    for k in range(1, TILES + 1):
        v0, v1 = (k - 1) * TILE_H, k * TILE_H
        lands = sorted({LANDS[land_at(v)][0] for v in range(v0, v1, 64)},
                       key=lambda n: [l[0] for l in LANDS].index(n))
        out.append((f"pictures/map/map_{k}.png", map_tile(k),
                    f"map picture {k} of {TILES} (from the bottom): {', '.join(lands)}"))
    out.append(("pictures/map/windmill_sails.png", windmill_sails(), "map: windmill sails (they turn)"))
    out.append(("pictures/map/boat.png", boat(), "map: sailing boat on the sea (it rocks)"))
    out.append(("pictures/map/balloon.png", balloon(), "map: hot-air balloon in the sky (it floats)"))
    for i in range(2):
        out.append((f"pictures/map/cloud_{i}.png", drifting_cloud(i), f"map: drifting cloud {i + 1}"))
    return out
