"""Small SVG writing helpers: numbers, colours, paths in unit coordinates and
a document builder with gradients and clip paths.

Every picture is built from plain strings so the output is the same on every
run (no dictionaries iterated in hash order, no clocks, no randomness except
random.Random with a fixed seed in the callers).
"""

import math


def num(v):
    """Format a coordinate with at most two decimals and no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- colours

def rgb(hexcol):
    h = hexcol.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in (r, g, b))


def mix(a, b, t):
    """Colour a blended toward b by t (0 = a, 1 = b)."""
    ra, rb = rgb(a), rgb(b)
    return hexc(*[x + (y - x) * t for x, y in zip(ra, rb)])


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)


def grey(c):
    r, g, b = rgb(c)
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    return hexc(y, y, y)


# ------------------------------------------------------------ unit paths
#
# A shape is a list of commands in unit coordinates, centre (0, 0), y down:
#   ("M", x, y) ("L", x, y) ("Q", cx, cy, x, y) ("C", x1, y1, x2, y2, x, y) ("Z",)
# place() turns it into an absolute path string.

def place(cmds, cx, cy, sx, sy=None, rot=0.0):
    sy = sx if sy is None else sy
    ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def tr(x, y):
        x, y = x * sx, y * sy
        return cx + x * ca - y * sa, cy + x * sa + y * ca

    out = []
    for c in cmds:
        op, vals = c[0], c[1:]
        pts = []
        for i in range(0, len(vals), 2):
            x, y = tr(vals[i], vals[i + 1])
            pts.append(f"{num(x)} {num(y)}")
        out.append(op + " ".join(pts))
    return " ".join(out)


def toward(p, q, d):
    dx, dy = q[0] - p[0], q[1] - p[1]
    ln = math.hypot(dx, dy)
    d = min(d, ln / 2)
    return (p[0] + dx / ln * d, p[1] + dy / ln * d)


def rounded_poly(pts, rad):
    """Unit commands for a closed polygon whose corners are rounded."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = toward(p1, p0, rad)
        b = toward(p1, p2, rad)
        out.append(("M" if i == 0 else "L",) + a)
        out.append(("Q",) + p1 + b)
    out.append(("Z",))
    return out


def poly(pts):
    out = [("M",) + pts[0]] + [("L",) + p for p in pts[1:]]
    out.append(("Z",))
    return out


def circle_cmds(r=1.0):
    """A circle as four cubic arcs (so it can be placed and scaled like any path)."""
    k = 0.5522847498 * r
    return [("M", 0, -r), ("C", k, -r, r, -k, r, 0), ("C", r, k, k, r, 0, r),
            ("C", -k, r, -r, k, -r, 0), ("C", -r, -k, -k, -r, 0, -r), ("Z",)]


def ellipse_cmds(rx, ry):
    kx, ky = 0.5522847498 * rx, 0.5522847498 * ry
    return [("M", 0, -ry), ("C", kx, -ry, rx, -ky, rx, 0), ("C", rx, ky, kx, ry, 0, ry),
            ("C", -kx, ry, -rx, ky, -rx, 0), ("C", -rx, -ky, -kx, -ry, 0, -ry), ("Z",)]


def rrect_cmds(hw, hh, r):
    return rounded_poly([(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)], r)


def star_points(n, r_out, r_in, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def reg_points(n, r, rot=-90.0):
    return [(r * math.cos(math.radians(rot + 360.0 * i / n)),
             r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]


# ------------------------------------------------------------- document

class Svg:
    """One SVG document of w x h pixels (viewBox in the same units)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="d"):
        self._n += 1
        return f"{prefix}{self._n}"

    def add(self, s):
        self.body.append(s)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="bbox"):
        gid = self.uid("g")
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        st = "".join(_stop(s) for s in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1)}" y1="{num(y1)}" '
                         f'x2="{num(x2)}" y2="{num(y2)}"{u}>{st}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="bbox"):
        gid = self.uid("g")
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        f = ""
        if fx is not None:
            f = f' fx="{num(fx)}" fy="{num(fy)}"'
        st = "".join(_stop(s) for s in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" '
                         f'r="{num(r)}"{f}{u}>{st}</radialGradient>')
        return f"url(#{gid})"

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f"url(#{cid})"

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{num(sd)}"/></filter>')
        return f"url(#{fid})"

    def path(self, d, fill="none", stroke=None, sw=None, opacity=None, extra=""):
        a = [f'd="{d}"', f'fill="{fill}"']
        if stroke:
            a.append(f'stroke="{stroke}"')
            a.append(f'stroke-width="{num(sw if sw is not None else 1)}"')
            a.append('stroke-linejoin="round" stroke-linecap="round"')
        if opacity is not None:
            a.append(f'opacity="{num(opacity)}"')
        if extra:
            a.append(extra)
        return self.add("<path " + " ".join(a) + "/>")

    def group(self, inner, extra=""):
        return self.add(f"<g {extra}>" + "".join(inner) + "</g>")

    def __str__(self):
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">' + defs + "".join(self.body) + "</svg>\n")


def _stop(s):
    off, col = s[0], s[1]
    op = s[2] if len(s) > 2 else 1
    o = "" if op == 1 else f' stop-opacity="{num(op)}"'
    return f'<stop offset="{num(off)}" stop-color="{col}"{o}/>'


def el(tag, **attrs):
    """A single element string; attribute names use _ for -."""
    parts = []
    for k in sorted(attrs):
        v = attrs[k]
        if v is None:
            continue
        if isinstance(v, float):
            v = num(v)
        parts.append(f'{k.replace("_", "-")}="{v}"')
    return f"<{tag} " + " ".join(parts) + "/>"


def embed(svg, other, transform):
    """Draw document `other` inside `svg` under a transform, renaming its
    gradient, clip and filter ids so they cannot clash."""
    import re
    prefix = svg.uid("e") + "_"

    def ren(s):
        s = re.sub(r'id="([a-z]+\d+)"', lambda m: f'id="{prefix}{m.group(1)}"', s)
        return re.sub(r'url\(#([a-z]+\d+)\)', lambda m: f'url(#{prefix}{m.group(1)})', s)

    for d in other.defs:
        svg.defs.append(ren(d))
    svg.add(f'<g transform="{transform}">' + "".join(ren(b) for b in other.body) + "</g>")
