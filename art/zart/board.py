"""Board pictures: elements, tools, obstacles, goods, jewels, overlays and
the small tool previews. Elements are drawn on 72 x 72 canvases (the cell is
76 points; the body fills about 90 % of it)."""

import math

import tables

from .style import (BLUE, CLAY, ELEMENTS, GOLD, HIGHLIGHT, ICE, INK, KRAFT, OUTLINE_W,
                    SHAPE_DY, SHELL, SLATE, STEEL, STONE, WOOD, arrow_cmds, color_of,
                    element_body, facet_points, glossy, rays, shape_of, silhouette,
                    sparkle)
from .svg import (Svg, circle_cmds, darken, ellipse_cmds, lighten, mix, num, place,
                  poly, rounded_poly, rrect_cmds, star_points)

E = 72          # element canvas
C = E / 2       # its centre
S = 33          # element scale (unit 1 = 33 px)


def _canvas():
    return Svg(E, E)


# ------------------------------------------------------------ plain colours

# The yellow star is the palest piece on the pale tile, and its thin points
# carry its shape: a heavier outline and a deeper lower half keep it whole.
_ELEMENT_OUTLINE = {3: OUTLINE_W * 1.3}


def color_element(c):
    svg = _canvas()
    element_body(svg, c, C, C - 1, S, ow=_ELEMENT_OUTLINE.get(c, OUTLINE_W))
    return svg


# ------------------------------------------------------------------ jewels

def jewel(c):
    """Jewel of colour c: the colour's silhouette cut as a gem (facets and a
    sparkle), so it reads as its colour but never as a plain element."""
    svg = _canvas()
    shape = shape_of(c)
    base = color_of(c)
    cy = C - 1 + SHAPE_DY[shape] * S
    cmds = silhouette(shape)
    d = place(cmds, C, cy, S)
    svg.path(place(cmds, C, cy + 2.6, S), fill=INK, opacity=0.3)
    svg.path(d, fill=darken(base, 0.12))
    clip = svg.clip(d)
    pts = facet_points(shape)
    inner = [(x * 0.5, y * 0.5 - 0.04) for x, y in pts]
    facets = []
    n = len(pts)
    for i in range(n):
        j = (i + 1) % n
        q = [pts[i], pts[j], inner[j], inner[i]]
        # light from the top left: facets facing up-left are lighter
        mx = (pts[i][0] + pts[j][0]) / 2
        my = (pts[i][1] + pts[j][1]) / 2
        lit = -(mx * 0.6 + my * 0.8)
        col = lighten(base, 0.45) if lit > 0.25 else (base if lit > -0.25 else darken(base, 0.3))
        # outward-growing quads so the clip leaves no gap at the rounded rim
        big = [(x * 1.25, y * 1.25) for x, y in q[:2]] + q[2:]
        facets.append(f'<path d="{place(poly(big), C, cy, S)}" fill="{col}"/>')
    svg.add(f'<g clip-path="{clip}">' + "".join(facets) + "</g>")
    # the table (top face)
    table = place(poly(inner), C, cy, S)
    svg.path(table, fill=svg.lin([(0, lighten(base, 0.55)), (1, lighten(base, 0.15))]),
             stroke=darken(base, 0.35), sw=1.2)
    # facet edges
    edges = []
    for i in range(n):
        a = pts[i]
        b = inner[i]
        edges.append(f"M{num(C + a[0] * S)} {num(cy + a[1] * S)}L{num(C + b[0] * S)} {num(cy + b[1] * S)}")
    svg.add(f'<path d="{" ".join(edges)}" stroke="{darken(base, 0.35)}" stroke-width="1.1" '
            f'fill="none" clip-path="{clip}"/>')
    svg.path(d, stroke=INK, sw=OUTLINE_W)
    sparkle(svg, C + 0.45 * S, cy - 0.5 * S, 9.5, opacity=0.95)
    sparkle(svg, C - 0.3 * S, cy + 0.05 * S, 4.5, opacity=0.8)
    return svg


# ------------------------------------------------------------------- tools

def _tool_tile(svg):
    d = place(rrect_cmds(0.86, 0.86, 0.3), C, C - 1, S)
    svg.path(place(rrect_cmds(0.86, 0.86, 0.3), C, C + 1.6, S), fill=INK, opacity=0.28)
    svg.path(d, fill=svg.lin([(0, lighten(BLUE, 0.35)), (0.6, BLUE), (1, darken(BLUE, 0.25))]),
             stroke=INK, sw=OUTLINE_W)
    inner = place(rrect_cmds(0.7, 0.7, 0.22), C, C - 1, S)
    svg.path(inner, stroke=lighten(BLUE, 0.55), sw=1.6, opacity=0.8)
    return d


def tool_line(vertical):
    svg = _canvas()
    _tool_tile(svg)
    rot = 90 if vertical else 0
    a = place(arrow_cmds(0.74, 0.38, 0.15), C, C - 1, S, rot=rot)
    svg.path(a, fill="#FFFFFF", stroke=INK, sw=2.6)
    # one highlight on the tile
    svg.add(f'<ellipse cx="{num(C - 13)}" cy="{num(C - 20)}" rx="10" ry="4" fill="#FFFFFF" '
            f'opacity="0.45" transform="rotate(-20 {num(C - 13)} {num(C - 20)})"/>')
    return svg


def bomb(svg, cx, cy, s, shadow=True, ow=OUTLINE_W, rim=False):
    """A round black bomb with a fuse and a spark, at scale s; with `rim`, a
    light ring round it so that it reads on dark backgrounds too."""
    body = circle_cmds(0.72)
    if shadow:
        svg.path(place(body, cx, cy + 0.08 * s, s), fill=INK, opacity=0.3)
    if rim:
        svg.path(place(body, cx, cy, s), fill="none", stroke="#FFF6D8", sw=ow * 2.6, opacity=0.95)
    # fuse cap and fuse
    cap = place(rrect_cmds(0.2, 0.13, 0.05), cx + 0.36 * s, cy - 0.6 * s, s, rot=40)
    svg.path(cap, fill="#5B6070", stroke=INK, sw=ow * 0.8)
    fx0, fy0 = cx + 0.44 * s, cy - 0.7 * s
    svg.add(f'<path d="M{num(fx0)} {num(fy0)} q{num(0.12 * s)} {num(-0.18 * s)} {num(0.3 * s)} {num(-0.14 * s)}" '
            f'fill="none" stroke="#8A6A3A" stroke-width="{num(ow * 0.9)}" stroke-linecap="round"/>')
    d = place(body, cx, cy, s)
    svg.path(d, fill=svg.rad([(0, "#6A6F82"), (0.55, "#2E3242"), (1, "#15182A")], cx=0.38, cy=0.34, r=0.7),
             stroke=INK, sw=ow)
    svg.add(f'<ellipse cx="{num(cx - 0.27 * s)}" cy="{num(cy - 0.3 * s)}" rx="{num(0.2 * s)}" '
            f'ry="{num(0.11 * s)}" fill="#FFFFFF" opacity="0.7" '
            f'transform="rotate(-35 {num(cx - 0.27 * s)} {num(cy - 0.3 * s)})"/>')
    sx, sy = fx0 + 0.3 * s, fy0 - 0.14 * s
    rays(svg, sx, sy, 0.04 * s, 0.22 * s, 8, "#FFD34D", rot=-90)
    svg.add(f'<circle cx="{num(sx)}" cy="{num(sy)}" r="{num(0.07 * s)}" fill="#FFFFFF"/>')
    return d


def tool_bomb():
    svg = _canvas()
    bomb(svg, C - 3, C + 3, S * 1.2, rim=True)
    return svg


def _thick_rays(n, r_in, r_out, w_in, w_out, cx, cy, rot=-90.0):
    """n broad rays as one path: each a tapering bar from r_in (half width
    w_in) out to a blunt tip at r_out (half width w_out)."""
    parts = []
    for i in range(n):
        a = math.radians(rot + 360.0 * i / n)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        pts = [(r_in * ux - w_in * px, r_in * uy - w_in * py),
               (r_out * ux - w_out * px, r_out * uy - w_out * py),
               (r_out * ux + w_out * px, r_out * uy + w_out * py),
               (r_in * ux + w_in * px, r_in * uy + w_in * py)]
        parts.append("M" + "L".join(f"{num(cx + x)} {num(cy + y)}" for x, y in pts) + "Z")
    return " ".join(parts)


def tool_color(c):
    """Colour tool: a bold disc of its colour inside thick rays of the same
    colour, both outlined in ink, carrying the colour's silhouette in white.
    It fills the cell as an element does, and reads apart from the plain
    element and the jewel of its colour by its outline (rays) and by the white
    shape on colour (the others are colour on the tile)."""
    svg = _canvas()
    base = color_of(c)
    shape = shape_of(c)
    cy = C - 1
    rays_d = _thick_rays(8, 18, 35.5, 7, 1.8, C, cy)
    svg.path(_thick_rays(8, 18, 35.5, 7, 1.8, C, cy + 2.4), fill=INK, opacity=0.28)
    svg.path(rays_d, fill=svg.rad([(0, lighten(base, 0.45)), (1, lighten(base, 0.1))], r=0.5),
             stroke=INK, sw=2.4)
    disc = circle_cmds(1.0)
    r = 23.5
    glossy(svg, disc, C, cy, r, darken(base, 0.12), ow=OUTLINE_W, shadow=True, dark=0.3, light=0.22,
           shadow_dy=1.8)
    s2 = 16
    sy = cy + SHAPE_DY[shape] * s2
    svg.path(place(silhouette(shape), C, sy + 1.4, s2), fill=darken(base, 0.45), opacity=0.55)
    glossy(svg, silhouette(shape), C, sy, s2, "#FFFFFF", ow=2.4, shadow=False, dark=0.1, light=0.0)
    svg.add(f'<ellipse cx="{num(C - 12)}" cy="{num(cy - 14)}" rx="7" ry="3.4" fill="#FFFFFF" '
            f'opacity="0.55" transform="rotate(-38 {num(C - 12)} {num(cy - 14)})"/>')
    return svg


# ---------------------------------------------------------- tool previews

P = 32  # preview badge canvas


def preview(kind):
    """The dashed ring on tools that would combine (combo); (row, col, bomb,
    color) a small badge of the tool a group would make (no longer shipped:
    groups show the glows of art/zart/hud.py)."""
    svg = Svg(P, P)
    c = P / 2
    if kind == "combo":
        svg = Svg(E, E)
        svg.add(f'<circle cx="{C}" cy="{C}" r="33" fill="none" stroke="#FFFFFF" stroke-width="3.5" '
                f'opacity="0.85" stroke-dasharray="7 5"/>')
        svg.add(f'<circle cx="{C}" cy="{C}" r="33" fill="none" stroke="{INK}" stroke-width="1" '
                f'opacity="0.5" stroke-dasharray="7 5"/>')
        return svg
    svg.add(f'<circle cx="{c}" cy="{c + 1}" r="14" fill="{INK}" opacity="0.3"/>')
    svg.add(f'<circle cx="{c}" cy="{c}" r="14" fill="#FFFFFF" stroke="{INK}" stroke-width="2"/>')
    if kind in ("row", "col"):
        a = place(arrow_cmds(0.9, 0.5, 0.18), c, c, 10.5, rot=90 if kind == "col" else 0)
        svg.path(a, fill=BLUE)
    elif kind == "bomb":
        bomb(svg, c - 1, c + 2, 11.5, shadow=False, ow=1.3)
    elif kind == "color":
        rays(svg, c, c, 3, 12, 8, "#F2A900", width_deg=14)
        svg.add(f'<circle cx="{c}" cy="{c}" r="4.5" fill="#F2A900" stroke="{INK}" stroke-width="1.4"/>')
        for i in range(8):
            a = math.radians(-90 + 45 * i)
            svg.add(f'<circle cx="{num(c + 11.5 * math.cos(a))}" cy="{num(c + 11.5 * math.sin(a))}" r="1.3" '
                    f'fill="{INK}"/>')
    return svg


# --------------------------------------------------------------- obstacles

def _block(svg, base, r=0.26, hw=0.9, light=0.22, dark=0.25, outline=INK):
    cmds = rrect_cmds(hw, hw, r)
    return glossy(svg, cmds, C, C - 1, S, base, outline=outline, highlight=None,
                  light=light, dark=dark, shadow_dy=2.2)


def stone_block(emblem=None):
    """Fixed block (cobbled stone); with emblem c it is the colour block of c."""
    svg = _canvas()
    d = _block(svg, STONE)
    clip = svg.clip(d)
    x0, y0, w = C - 0.9 * S, C - 1 - 0.9 * S, 1.8 * S
    rows = 3
    h = w / rows
    lines = []
    for r in range(1, rows):
        y = y0 + r * h
        lines.append(f"M{num(x0)} {num(y)}H{num(x0 + w)}")
    for r in range(rows):
        offs = [0.5] if r % 2 == 0 else [0.25, 0.75]
        for o in offs:
            x = x0 + o * w
            lines.append(f"M{num(x)} {num(y0 + r * h)}V{num(y0 + (r + 1) * h)}")
    mortar = darken(STONE, 0.32)
    svg.add(f'<g clip-path="{clip}"><path d="{" ".join(lines)}" stroke="{mortar}" stroke-width="2.6" '
            f'fill="none"/><path d="{" ".join(lines)}" stroke="{lighten(STONE, 0.45)}" stroke-width="1" '
            f'fill="none" transform="translate(1.3 1.3)" opacity="0.7"/></g>')
    if emblem:
        base = color_of(emblem)
        shape = shape_of(emblem)
        s2 = S * 0.55
        cy = C - 1 + SHAPE_DY[shape] * s2
        # carved: a dark rim above, a light rim below, then the colour inlay
        svg.path(place(silhouette(shape), C, cy, s2 * 1.22), fill=darken(STONE, 0.45))
        svg.path(place(silhouette(shape), C, cy + 1.5, s2 * 1.18), fill=lighten(STONE, 0.5))
        svg.path(place(silhouette(shape), C, cy + 0.5, s2 * 1.14), fill=mix(STONE, "#FFFFFF", 0.15))
        glossy(svg, silhouette(shape), C, cy, s2, base, ow=2.4, shadow=False,
               highlight=HIGHLIGHT[shape])
    return svg


def steel_block():
    """Hard block (falls, only tools break it): riveted steel plate."""
    svg = _canvas()
    d = _block(svg, STEEL, r=0.2, light=0.35, dark=0.3)
    clip = svg.clip(d)
    svg.add(f'<path d="M{num(C - 40)} {num(C + 14)}L{num(C + 14)} {num(C - 40)}L{num(C + 26)} {num(C - 40)}'
            f'L{num(C - 40)} {num(C + 26)}Z" fill="#FFFFFF" opacity="0.28" clip-path="{clip}"/>')
    inner = place(rrect_cmds(0.68, 0.68, 0.14), C, C - 1, S)
    svg.path(inner, stroke=darken(STEEL, 0.35), sw=2)
    svg.path(place(rrect_cmds(0.68, 0.68, 0.14), C + 1, C, S), stroke=lighten(STEEL, 0.45), sw=1,
             opacity=0.8)
    for dx in (-1, 1):
        for dy in (-1, 1):
            x, y = C + dx * 0.79 * S, C - 1 + dy * 0.79 * S
            svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="3.6" fill="{lighten(STEEL, 0.3)}" '
                    f'stroke="{INK}" stroke-width="1.4"/>')
    return svg


def slate_block():
    """Fixed hard block (never falls, only tools): dark slate with iron straps."""
    svg = _canvas()
    d = _block(svg, SLATE, r=0.18, light=0.18, dark=0.3)
    clip = svg.clip(d)
    iron = "#8C93A3"
    straps = []
    for sgn in (-1, 1):
        straps.append(f"M{num(C - 40)} {num(C - 1 - sgn * 40)}L{num(C + 40)} {num(C - 1 + sgn * 40)}")
    svg.add(f'<g clip-path="{clip}"><path d="{" ".join(straps)}" stroke="{INK}" stroke-width="11" fill="none"/>'
            f'<path d="{" ".join(straps)}" stroke="{iron}" stroke-width="7.5" fill="none"/></g>')
    svg.add(f'<circle cx="{num(C)}" cy="{num(C - 1)}" r="7" fill="{lighten(iron, 0.25)}" stroke="{INK}" '
            f'stroke-width="2"/>')
    svg.add(f'<circle cx="{num(C - 1.5)}" cy="{num(C - 2.5)}" r="2.2" fill="#FFFFFF" opacity="0.8"/>')
    for k in (-0.62, 0.62):
        for sgn in (-1, 1):
            x, y = C + k * S, C - 1 + sgn * k * S
            svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="2.4" fill="{lighten(iron, 0.4)}" '
                    f'stroke="{INK}" stroke-width="1"/>')
    return svg


def wood_crate():
    """Soft block (falls, any neighbour breaks it): a wooden crate."""
    svg = _canvas()
    d = _block(svg, WOOD, r=0.16, light=0.25, dark=0.25)
    clip = svg.clip(d)
    dark = darken(WOOD, 0.35)
    x0, x1 = C - 0.9 * S, C + 0.9 * S
    y0, y1 = C - 1 - 0.9 * S, C - 1 + 0.9 * S
    fr = 7
    # planks inside the frame
    lines = []
    for k in (1, 2):
        y = y0 + fr + (y1 - y0 - 2 * fr) * k / 3
        lines.append(f"M{num(x0)} {num(y)}H{num(x1)}")
    svg.add(f'<g clip-path="{clip}"><path d="{" ".join(lines)}" stroke="{dark}" stroke-width="1.6" '
            f'fill="none"/>'
            f'<path d="M{num(x0 + fr)} {num(y1 - fr)}L{num(x1 - fr)} {num(y0 + fr)}" stroke="{INK}" '
            f'stroke-width="10" fill="none"/>'
            f'<path d="M{num(x0 + fr)} {num(y1 - fr)}L{num(x1 - fr)} {num(y0 + fr)}" '
            f'stroke="{lighten(WOOD, 0.12)}" stroke-width="7" fill="none"/></g>')
    inner = place(rrect_cmds(0.9 - fr / S, 0.9 - fr / S, 0.05), C, C - 1, S)
    svg.path(inner, stroke=INK, sw=2.2)
    # frame highlight strip along the top
    svg.add(f'<path d="M{num(x0 + 6)} {num(y0 + 3.2)}H{num(x1 - 6)}" stroke="#FFFFFF" '
            f'stroke-width="2" opacity="0.45" stroke-linecap="round"/>')
    for dx in (-1, 1):
        for dy in (-1, 1):
            x, y = C + dx * (0.9 * S - fr / 2), C - 1 + dy * (0.9 * S - fr / 2)
            svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="1.8" fill="{INK}"/>')
    return svg


def card_box(emblem=None):
    """Box (falls, any neighbour breaks it): a cardboard box with tape; with
    emblem c it is the colour box of c (the colour's silhouette on a label)."""
    svg = _canvas()
    top = darken(KRAFT, 0.0)
    # body
    body = rrect_cmds(0.88, 0.66, 0.14)
    cyb = C + 0.16 * S
    glossy(svg, body, C, cyb, S, KRAFT, highlight=None, light=0.05, dark=0.22, shadow_dy=2.2)
    # lid band
    lid = rrect_cmds(0.96, 0.24, 0.12)
    cyl = C - 0.62 * S
    glossy(svg, lid, C, cyl, S, lighten(top, 0.12), highlight=None, light=0.2, dark=0.1, shadow=False)
    svg.add(f'<path d="M{num(C - 0.82 * S)} {num(cyl + 0.2 * S + 2.5)}H{num(C + 0.82 * S)}" '
            f'stroke="{INK}" stroke-width="1.2" opacity="0.35"/>')
    # tape
    tape = "#9C7B4F"
    svg.add(f'<rect x="{num(C - 5)}" y="{num(cyl - 0.24 * S)}" width="10" height="{num(0.24 * S * 2)}" '
            f'fill="{tape}" stroke="{INK}" stroke-width="1.3"/>')
    svg.add(f'<rect x="{num(C - 5)}" y="{num(cyb - 0.66 * S)}" width="10" height="{num(0.34 * S)}" '
            f'fill="{tape}" stroke="{INK}" stroke-width="1.3"/>')
    svg.add(f'<path d="M{num(C - 0.9 * S + 6)} {num(cyl - 0.24 * S + 3)}H{num(C - 8)}" stroke="#FFFFFF" '
            f'stroke-width="2" opacity="0.5" stroke-linecap="round"/>')
    if emblem:
        base = color_of(emblem)
        shape = shape_of(emblem)
        ly = cyb + 0.12 * S
        svg.add(f'<rect x="{num(C - 16)}" y="{num(ly - 14)}" width="32" height="28" rx="5" fill="#FFFDF5" '
                f'stroke="{INK}" stroke-width="1.6"/>')
        s2 = 11.5
        glossy(svg, silhouette(shape), C, ly + SHAPE_DY[shape] * s2, s2, base, ow=1.8, shadow=False,
               highlight=HIGHLIGHT[shape])
    else:
        # a little arrow print saying 'this side up', wordless
        a = place(arrow_cmds(0.8, 0.45, 0.16, double=False), C, cyb + 0.2 * S, 10, rot=-90)
        svg.path(a, fill=darken(KRAFT, 0.3))
    return svg


def ice_block():
    svg = _canvas()
    cmds = rrect_cmds(0.9, 0.9, 0.2)
    d = place(cmds, C, C - 1, S)
    svg.path(place(cmds, C, C + 1.2, S), fill="#2B6C96", opacity=0.25)
    svg.path(d, fill=svg.lin([(0, "#FFFFFF"), (0.45, ICE), (1, "#9FD6F2")], 0, 0, 1, 1),
             stroke="#2B6C96", sw=OUTLINE_W)
    clip = svg.clip(d)
    # facets of the ice cube
    svg.add(f'<g clip-path="{clip}">'
            f'<path d="M{num(C - 30)} {num(C - 31)}L{num(C - 18)} {num(C - 19)}H{num(C + 18)}L{num(C + 30)} {num(C - 31)}Z" '
            f'fill="#FFFFFF" opacity="0.55"/>'
            f'<path d="M{num(C + 30)} {num(C + 29)}L{num(C + 18)} {num(C + 17)}V{num(C - 19)}L{num(C + 30)} {num(C - 31)}Z" '
            f'fill="#7DC3E8" opacity="0.45"/>'
            f'<path d="M{num(C - 30)} {num(C + 29)}L{num(C - 18)} {num(C + 17)}H{num(C + 18)}L{num(C + 30)} {num(C + 29)}Z" '
            f'fill="#6FB7E0" opacity="0.45"/>'
            f'</g>')
    svg.add(f'<rect x="{num(C - 18)}" y="{num(C - 19)}" width="36" height="36" rx="4" fill="none" '
            f'stroke="#FFFFFF" stroke-width="1.6" opacity="0.9"/>')
    # cracks and shine
    svg.add(f'<path d="M{num(C - 6)} {num(C - 19)}l4 9 -6 6 5 8" stroke="#FFFFFF" stroke-width="1.8" '
            f'fill="none" stroke-linejoin="round" opacity="0.95"/>')
    svg.add(f'<path d="M{num(C - 13)} {num(C - 12)}l10 -4" stroke="#FFFFFF" stroke-width="3" '
            f'stroke-linecap="round" opacity="0.9"/>')
    sparkle(svg, C + 10, C + 6, 4.5, opacity=0.9)
    return svg


def layer_block(n, pips=True):
    """Layered block with n layers left: n slab edges along the bottom and n
    pips on the face (without `pips`, the look of any layered block: a goal
    counts blocks of every layer, so its picture shows no count)."""
    svg = _canvas()
    cmds = rrect_cmds(0.9, 0.9, 0.2)
    d = glossy(svg, cmds, C, C - 1, S, CLAY, highlight=None, light=0.2, dark=0.25, shadow_dy=2.2)
    clip = svg.clip(d)
    y_bottom = C - 1 + 0.9 * S
    band = 6.0
    parts = []
    for k in range(n):
        y = y_bottom - band * (k + 1)
        parts.append(f'<path d="M{num(C - 40)} {num(y)}H{num(C + 40)}" stroke="{INK}" stroke-width="1.8" '
                     f'opacity="0.75"/>'
                     f'<path d="M{num(C - 40)} {num(y + 1.5)}H{num(C + 40)}" stroke="{lighten(CLAY, 0.4)}" '
                     f'stroke-width="1.1" opacity="0.8"/>')
    top_face_bottom = y_bottom - band * n
    svg.add(f'<g clip-path="{clip}"><rect x="0" y="{num(top_face_bottom)}" width="{E}" '
            f'height="{num(band * n + 4)}" fill="{darken(CLAY, 0.15)}"/>' + "".join(parts) + "</g>")
    # pips
    face_cy = (C - 1 - 0.9 * S + top_face_bottom) / 2
    gap = 11.5
    x0 = C - gap * (n - 1) / 2
    for k in range(n if pips else 0):
        x = x0 + gap * k
        svg.add(f'<circle cx="{num(x)}" cy="{num(face_cy + 1)}" r="4.6" fill="{INK}" opacity="0.35"/>'
                f'<circle cx="{num(x)}" cy="{num(face_cy)}" r="4.3" fill="#FFF4E6" stroke="{INK}" '
                f'stroke-width="1.4"/>')
    svg.add(f'<path d="M{num(C - 22)} {num(C - 1 - 0.9 * S + 4)}H{num(C + 22)}" stroke="#FFFFFF" '
            f'stroke-width="2" opacity="0.45" stroke-linecap="round"/>')
    return svg


def scallop_cmds():
    """Scallop shell fan (unit coordinates): scalloped top edge, hinge below."""
    pts = []
    n = 7
    cmds = [("M", -0.22, 0.72)]
    # left side up to the rim
    cmds.append(("L", -0.9, -0.05))
    for i in range(n):
        a0 = math.radians(200 + 140 * i / n)
        a1 = math.radians(200 + 140 * (i + 1) / n)
        am = (a0 + a1) / 2
        x1, y1 = 0.95 * math.cos(a1), 0.95 * math.sin(a1) + 0.05
        cx_, cy_ = 1.13 * math.cos(am), 1.13 * math.sin(am) + 0.05
        cmds.append(("Q", cx_, cy_, x1, y1))
    cmds.append(("L", 0.22, 0.72))
    # hinge ears
    cmds.append(("L", 0.42, 0.72))
    cmds.append(("L", 0.38, 0.92))
    cmds.append(("L", -0.38, 0.92))
    cmds.append(("L", -0.42, 0.72))
    cmds.append(("Z",))
    del pts
    return cmds


def _shell(svg, cx, cy, s, base):
    cmds = scallop_cmds()
    d = glossy(svg, cmds, cx, cy, s, base, highlight=None, light=0.3, dark=0.18, ow=OUTLINE_W * s / S)
    clip = svg.clip(d)
    lines = []
    for i in range(7):
        a = math.radians(200 + 140 * (i + 1) / 7 - 10)
        if i == 6:
            continue
        lines.append(f"M{num(cx)} {num(cy + 0.7 * s)}L{num(cx + 1.1 * s * math.cos(a))} "
                     f"{num(cy + 0.05 * s + 1.1 * s * math.sin(a))}")
    a = math.radians(200 + 140 * 0.5)
    svg.add(f'<path d="{" ".join(lines)}" stroke="{darken(base, 0.3)}" stroke-width="{num(2.2 * s / S)}" '
            f'fill="none" clip-path="{clip}"/>')
    svg.add(f'<ellipse cx="{num(cx - 0.35 * s)}" cy="{num(cy - 0.35 * s)}" rx="{num(0.2 * s)}" '
            f'ry="{num(0.09 * s)}" fill="#FFFFFF" opacity="0.6" transform="rotate(-40 '
            f'{num(cx - 0.35 * s)} {num(cy - 0.35 * s)})"/>')
    del a


def shell(double):
    svg = _canvas()
    if double:
        _shell(svg, C + 6, C - 6, S * 0.8, darken(SHELL, 0.12))
        _shell(svg, C - 4, C + 5, S * 0.8, SHELL)
    else:
        _shell(svg, C, C + 1, S * 0.95, SHELL)
    return svg


# ------------------------------------------------------------------- goods

def _down_chevron(svg):
    y = E - 8
    svg.add(f'<path d="M{num(C - 7)} {num(y - 4)}L{num(C)} {num(y + 2)}L{num(C + 7)} {num(y - 4)}" '
            f'stroke="{INK}" stroke-width="5.5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{num(C - 7)} {num(y - 4)}L{num(C)} {num(y + 2)}L{num(C + 7)} {num(y - 4)}" '
            f'stroke="#FFFFFF" stroke-width="2.5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')


def goods(kind):
    """Goods 1 to 4 of their family: collectibles brought to the bottom: acorn,
    mushroom, crown, bird; each has a small down chevron under it."""
    svg = _canvas()
    cy = C - 5
    if kind == 1:  # acorn
        nut = [("M", 0, 0.95), ("C", -0.55, 0.7, -0.72, 0.25, -0.66, -0.1),
               ("L", 0.66, -0.1), ("C", 0.72, 0.25, 0.55, 0.7, 0, 0.95), ("Z",)]
        glossy(svg, nut, C, cy + 3, 26, "#C98B4A", highlight=(-0.32, 0.18, 0.14, 0.22, 10), shadow_dy=2)
        cap = [("M", -0.84, 0.0), ("C", -0.84, -0.6, -0.4, -0.78, 0, -0.78),
               ("C", 0.4, -0.78, 0.84, -0.6, 0.84, 0.0), ("Q", 0, 0.16, -0.84, 0), ("Z",)]
        d = glossy(svg, cap, C, cy, 26, "#7A5230", shadow=False, light=0.2)
        clip = svg.clip(d)
        hatch = []
        for k in range(-4, 5):
            x = C + k * 6
            hatch.append(f"M{num(x - 10)} {num(cy + 4)}L{num(x + 6)} {num(cy - 22)}")
        svg.add(f'<path d="{" ".join(hatch)}" stroke="{darken("#7A5230", 0.4)}" stroke-width="1.3" '
                f'fill="none" clip-path="{clip}"/>')
        svg.add(f'<path d="M{num(C)} {num(cy - 20)}q2 -7 7 -8" stroke="{INK}" stroke-width="4.5" '
                f'fill="none" stroke-linecap="round"/><path d="M{num(C)} {num(cy - 20)}q2 -7 7 -8" '
                f'stroke="#7A5230" stroke-width="2" fill="none" stroke-linecap="round"/>')
    elif kind == 2:  # mushroom
        stem = rrect_cmds(0.36, 0.46, 0.2)
        glossy(svg, stem, C, cy + 14, 26, "#F3E6D0", highlight=None, light=0.2, dark=0.15, shadow_dy=2)
        cap = [("M", -1.0, 0.2), ("C", -1.0, -0.55, -0.5, -0.92, 0, -0.92),
               ("C", 0.5, -0.92, 1.0, -0.55, 1.0, 0.2), ("Q", 0, 0.45, -1.0, 0.2), ("Z",)]
        glossy(svg, cap, C, cy - 2, 27, "#B8433A", highlight=(-0.45, -0.5, 0.24, 0.11, -35))
        for x, y, r in ((-12, -6, 4.5), (6, -14, 3.8), (13, 0, 3.4), (-2, 2, 2.8)):
            svg.add(f'<circle cx="{num(C + x)}" cy="{num(cy + y)}" r="{num(r)}" fill="#FFF6EA" '
                    f'stroke="{INK}" stroke-width="1.1"/>')
    elif kind == 3:  # crown
        pts = [(-0.95, 0.6), (-0.95, -0.55), (-0.48, -0.05), (0, -0.8), (0.48, -0.05), (0.95, -0.55),
               (0.95, 0.6)]
        d = glossy(svg, rounded_poly(pts, 0.08), C, cy + 2, 28, "#E0A526",
                   highlight=(-0.5, 0.2, 0.3, 0.1, 0), shadow_dy=2)
        svg.add(f'<rect x="{num(C - 26.6)}" y="{num(cy + 12)}" width="53.2" height="6" fill="{darken("#E0A526", 0.25)}" '
                f'stroke="{INK}" stroke-width="1.4"/>')
        for x, y in ((-26.6, -13.4), (0, -20.4), (26.6, -13.4)):
            svg.add(f'<circle cx="{num(C + x)}" cy="{num(cy + 2 + y)}" r="4" fill="#FFF3C4" stroke="{INK}" '
                    f'stroke-width="1.5"/>')
        svg.add(f'<path d="{place(rounded_poly([(0, -1), (0.7, 0), (0, 1), (-0.7, 0)], 0.1), C, cy + 4, 7)}" '
                f'fill="{BLUE}" stroke="{INK}" stroke-width="1.4"/>')
        del d
    elif kind == 4:  # little blue bird
        body = [("M", -0.9, 0.1), ("C", -0.9, -0.6, -0.35, -0.9, 0.1, -0.9),
                ("C", 0.6, -0.9, 0.85, -0.5, 0.85, -0.1), ("C", 0.85, 0.5, 0.4, 0.82, -0.1, 0.82),
                ("C", -0.55, 0.82, -0.75, 0.6, -0.9, 0.1), ("Z",)]
        # tail
        svg.add(f'<path d="M{num(C - 20)} {num(cy + 4)}l-12 -9 2 14z" fill="{darken(BLUE, 0.2)}" '
                f'stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>')
        glossy(svg, body, C + 2, cy + 2, 27, "#3E8FD0", highlight=(-0.2, -0.6, 0.28, 0.12, -15))
        # belly
        svg.add(f'<path d="M{num(C - 8)} {num(cy + 12)}q12 10 24 -6 q-10 4 -24 6z" fill="#CFE8FA" opacity="0.9"/>')
        # wing
        svg.add(f'<path d="M{num(C - 10)} {num(cy + 2)}q10 -8 18 2 q-8 10 -18 -2z" fill="{darken(BLUE, 0.15)}" '
                f'stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>')
        # eye and beak
        svg.add(f'<circle cx="{num(C + 12)}" cy="{num(cy - 8)}" r="3.6" fill="{INK}"/>'
                f'<circle cx="{num(C + 13)}" cy="{num(cy - 9.2)}" r="1.2" fill="#FFFFFF"/>')
        svg.add(f'<path d="M{num(C + 24)} {num(cy - 6)}l9 3 -9 4z" fill="#F2A900" stroke="{INK}" '
                f'stroke-width="1.6" stroke-linejoin="round"/>')
    _down_chevron(svg)
    return svg


# ---------------------------------------------------------------- overlays

O = 76  # overlay canvas (a whole cell)


def bubble(size=O):
    svg = Svg(size, size)
    c = size / 2
    r = size / 2 - 2.5
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(r)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 0.0), (0.72, "#DDF4FF", 0.18), (0.93, "#A9E0FF", 0.55), (1, "#FFFFFF", 0.9)])}"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(r)}" fill="none" stroke="#2B6C96" '
            f'stroke-width="{num(size / 38)}" opacity="0.8"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(r - size / 28)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="{num(size / 30)}" opacity="0.85"/>')
    # highlight arc and dot (the single highlight of the bubble)
    k = size / O
    svg.add(f'<path d="M{num(c - 22 * k)} {num(c - 14 * k)}A{num(26 * k)} {num(26 * k)} 0 0 1 {num(c - 4 * k)} '
            f'{num(c - 26 * k)}" stroke="#FFFFFF" stroke-width="{num(5 * k)}" fill="none" '
            f'stroke-linecap="round" opacity="0.95"/>')
    svg.add(f'<circle cx="{num(c - 24 * k)}" cy="{num(c - 3 * k)}" r="{num(2.6 * k)}" fill="#FFFFFF" opacity="0.95"/>')
    svg.add(f'<path d="M{num(c + 16 * k)} {num(c + 22 * k)}A{num(28 * k)} {num(28 * k)} 0 0 0 {num(c + 25 * k)} '
            f'{num(c + 10 * k)}" stroke="#FFFFFF" stroke-width="{num(2.5 * k)}" fill="none" '
            f'stroke-linecap="round" opacity="0.7"/>')
    return svg


def padlock(svg, cx, cy, s, body=BLUE, open_=False, parts=("shackle", "body")):
    """Padlock centred at (cx, cy); s is its body half width. `parts` draws
    only some of it (the map's breaking lock flies apart in two pieces)."""
    ow = max(1.4, s * 0.16)
    sh = "#A9B2C0"
    if "shackle" in parts:
        if open_:
            d = (f"M{num(cx - 0.55 * s)} {num(cy - 0.2 * s)}V{num(cy - 0.95 * s)}"
                 f"A{num(0.55 * s)} {num(0.55 * s)} 0 0 1 {num(cx + 0.55 * s)} {num(cy - 0.95 * s)}V{num(cy - 0.75 * s)}")
            d = d.replace(f"{num(cx - 0.55 * s)} {num(cy - 0.2 * s)}", f"{num(cx - 0.55 * s)} {num(cy - 0.9 * s)}", 0)
            svg.add(f'<g transform="translate({num(-0.0 * s)} {num(-0.5 * s)})"><path d="{d}" stroke="{INK}" '
                    f'stroke-width="{num(s * 0.42)}" fill="none" stroke-linecap="round"/><path d="{d}" stroke="{sh}" '
                    f'stroke-width="{num(s * 0.24)}" fill="none" stroke-linecap="round"/></g>')
        else:
            d = (f"M{num(cx - 0.55 * s)} {num(cy - 0.2 * s)}V{num(cy - 0.55 * s)}"
                 f"A{num(0.55 * s)} {num(0.55 * s)} 0 0 1 {num(cx + 0.55 * s)} {num(cy - 0.55 * s)}V{num(cy - 0.2 * s)}")
            svg.add(f'<path d="{d}" stroke="{INK}" stroke-width="{num(s * 0.42)}" fill="none" stroke-linecap="round"/>'
                    f'<path d="{d}" stroke="{sh}" stroke-width="{num(s * 0.24)}" fill="none" stroke-linecap="round"/>')
    if "body" not in parts:
        return
    b = place(rrect_cmds(1.0, 0.72, 0.22), cx, cy + 0.42 * s, s)
    svg.path(place(rrect_cmds(1.0, 0.72, 0.22), cx, cy + 0.42 * s + s * 0.1, s), fill=INK, opacity=0.3)
    svg.path(b, fill=svg.lin([(0, lighten(body, 0.35)), (1, darken(body, 0.2))]), stroke=INK, sw=ow)
    svg.add(f'<circle cx="{num(cx)}" cy="{num(cy + 0.32 * s)}" r="{num(0.17 * s)}" fill="{INK}"/>'
            f'<rect x="{num(cx - 0.07 * s)}" y="{num(cy + 0.35 * s)}" width="{num(0.14 * s)}" '
            f'height="{num(0.32 * s)}" fill="{INK}"/>')
    svg.add(f'<path d="M{num(cx - 0.7 * s)} {num(cy + 0.0 * s)}H{num(cx - 0.2 * s)}" stroke="#FFFFFF" '
            f'stroke-width="{num(0.12 * s)}" stroke-linecap="round" opacity="0.6"/>')


def _chain(svg, x0, y0, x1, y1, n):
    links = []
    for i in range(n):
        t = (i + 0.5) / n
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        ln = math.hypot(x1 - x0, y1 - y0) / n
        if i % 2 == 0:
            links.append((x, y, ang, ln * 0.62, 4.6))
        else:
            links.append((x, y, ang, ln * 0.62, 2.2))
    out = []
    for x, y, ang, hw, hh in links:
        out.append(f'<rect x="{num(x - hw)}" y="{num(y - hh)}" width="{num(2 * hw)}" height="{num(2 * hh)}" '
                   f'rx="{num(hh)}" transform="rotate({num(ang)} {num(x)} {num(y)})" fill="none" '
                   f'stroke="{INK}" stroke-width="4.6"/>'
                   f'<rect x="{num(x - hw)}" y="{num(y - hh)}" width="{num(2 * hw)}" height="{num(2 * hh)}" '
                   f'rx="{num(hh)}" transform="rotate({num(ang)} {num(x)} {num(y)})" fill="none" '
                   f'stroke="#C3CAD6" stroke-width="2.2"/>')
    svg.add("".join(out))


def lock_overlay(size=O, goal=False):
    svg = Svg(size, size)
    k = size / O
    if goal:
        _chain(svg, 6 * k, 58 * k, 70 * k, 58 * k, 7)
        padlock(svg, size / 2, size / 2 - 8 * k, 22 * k)
        return svg
    _chain(svg, 7 * k, 7 * k, 69 * k, 69 * k, 7)
    _chain(svg, 69 * k, 7 * k, 7 * k, 69 * k, 7)
    padlock(svg, size / 2 + 20 * k, size / 2 + 16 * k, 11 * k)
    return svg


def blank_cell(size=E):
    svg = Svg(size, size)
    svg.add(f'<rect x="3" y="3" width="{size - 6}" height="{size - 6}" rx="12" fill="#FFFFFF" opacity="0.35" '
            f'stroke="#FFFFFF" stroke-width="2" stroke-dasharray="6 5"/>')
    return svg


def cell_tile(alt=False):
    svg = Svg(76, 76)
    col = "#FFFFFF"
    op = 0.5 if alt else 0.62
    svg.add(f'<rect x="1" y="1" width="74" height="74" rx="10" fill="{col}" opacity="{op}"/>')
    return svg


def board_frame():
    """Frame around the 9 x 9 board (684 x 684 points of cells)."""
    w = 712
    svg = Svg(w, w)
    svg.add(f'<rect x="4" y="8" width="{w - 8}" height="{w - 12}" rx="30" fill="{INK}" opacity="0.18"/>')
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{w - 8}" rx="30" fill="#3E6FA0" opacity="0.28" '
            f'stroke="#FFFFFF" stroke-width="6" stroke-opacity="0.85"/>')
    svg.add(f'<rect x="11" y="11" width="{w - 22}" height="{w - 22}" rx="24" fill="none" stroke="#2E5A86" '
            f'stroke-width="2" opacity="0.5"/>')
    return svg


# The goods' own words, in their family's order ("acorn", ...).
GOODS = tables.family("ELEMENT_GOODS")["memberPictures"]

# How each family of kinds is drawn, by the family's constant in the kinds
# table: (drawing of member m, what it shows). m is the member's colour, its
# layers or its number in the family, from 1; i its colour id.
DRAWINGS = {
    "ELEMENT_BLANK": (lambda m: blank_cell(), lambda i, m: f"blank cell (id {i}): faint dashed inset"),
    "ELEMENT_COLOR": (color_element, lambda i, m: f"colour {m}: {' '.join(ELEMENTS[m])}"),
    "ELEMENT_TOOL_ROW": (lambda m: tool_line(False),
                         lambda i, m: f"row tool (id {i}): blue tile, horizontal double arrow"),
    "ELEMENT_TOOL_COL": (lambda m: tool_line(True),
                         lambda i, m: f"column tool (id {i}): blue tile, vertical double arrow"),
    "ELEMENT_TOOL_EXP3": (lambda m: tool_bomb(), lambda i, m: f"bomb tool (id {i})"),
    "ELEMENT_TOOL_CHANGE": (tool_color,
                            lambda i, m: f"colour tool of colour {m} (id {i}): a white {shape_of(m)} on a disc of its colour with thick rays"),
    "ELEMENT_SOFT_BLOCK": (lambda m: wood_crate(), lambda i, m: f"soft block (id {i}): wooden crate"),
    "ELEMENT_ICE": (lambda m: ice_block(), lambda i, m: f"ice (id {i})"),
    "ELEMENT_LAYER_BLOCK": (layer_block, lambda i, m: f"layered block with {m} layer(s) left (id {i}): "
                                                      f"{m} slab edges and {m} pips"),
    "ELEMENT_FIXED_BLOCK": (lambda m: stone_block(), lambda i, m: f"fixed block (id {i}): cobbled stone"),
    "ELEMENT_COLOR_BLOCK": (stone_block,
                            lambda i, m: f"colour block of colour {m} (id {i}): stone with a carved {shape_of(m)}"),
    "ELEMENT_GOODS": (goods, lambda i, m: f"goods (id {i}): {GOODS[m - 1]} with a down chevron"),
    "ELEMENT_HARD_BLOCK": (lambda m: steel_block(), lambda i, m: f"hard block (id {i}): riveted steel plate"),
    "ELEMENT_BOX": (lambda m: card_box(), lambda i, m: f"box (id {i}): cardboard box with tape"),
    "ELEMENT_COLOR_BOX": (card_box,
                          lambda i, m: f"colour box of colour {m} (id {i}): box with a {shape_of(m)} label"),
    "ELEMENT_FIXED_HARD_BLOCK": (lambda m: slate_block(),
                                 lambda i, m: f"fixed hard block (id {i}): dark slate with iron straps"),
    "ELEMENT_SHELL": (lambda m: shell(False), lambda i, m: f"shell (id {i}): one scallop"),
    "ELEMENT_DOUBLE_SHELL": (lambda m: shell(True), lambda i, m: f"double shell (id {i}): two scallops"),
    "ELEMENT_JEWEL": (jewel, lambda i, m: f"jewel showing colour {m}: faceted {shape_of(m)} with a sparkle"),
}


def _kind_picture(i):
    draw, what = DRAWINGS[tables.family_of(i)["constant"]]
    m = tables.member(i)
    return (f"pictures/board/{tables.picture_name(i)}.png", draw(m), what(i, m))


def all_pictures():
    """(path under res/, svg, what it shows) for every board picture."""
    B = "pictures/board/"
    blank = tables.kind("ELEMENT_BLANK")
    out = [_kind_picture(i) for i in range(blank + 1, tables.LAST_ID + 1)]
    out.append((f"{B}bubble.png", bubble(), "bubble overlay (add-id 1), drawn over the cell"))
    out.append((f"{B}lock.png", lock_overlay(), "lock overlay (add-id 2): crossed chains, padlock"))
    out.append((f"{B}preview_combo.png", preview("combo"),
                "tool preview: dashed ring on tools that would fire together"))
    out.append(_kind_picture(blank))
    out.append((f"{B}cell.png", cell_tile(False), "board cell tile"))
    out.append((f"{B}cell_alt.png", cell_tile(True), "board cell tile, second shade for a checker"))
    out.append((f"{B}board_frame.png", board_frame(), "frame behind the 9 x 9 board (684 points of cells + rim)"))
    return out


def board_svg_for_id(i):
    """The board picture of colour id i (0..50), used for the goal pictures. A
    layered block's shows the block without its pips: the goal counts blocks
    of any layers (they end as the last layer), and a picture with one pip
    beside a board of blocks with two or four would not look like them."""
    if tables.family_of(i)["constant"] == "ELEMENT_LAYER_BLOCK":
        return layer_block(3, pips=False)
    return DRAWINGS[tables.family_of(i)["constant"]][0](tables.member(i))
