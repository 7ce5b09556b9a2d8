"""Wordless glyphs (white with an ink outline) for buttons and pictograms,
and the booster pictures. Every glyph draws itself centred on (cx, cy)
inside a box of half size r."""

import math

import tables

from .style import BLUE, GOLD, INK, arrow_cmds, rays, sparkle
from .svg import (circle_cmds, darken, lighten, num, place, poly, rounded_poly, rrect_cmds,
                  star_points)


def _outlined(svg, d, fill="#FFFFFF", ow=None, r=40):
    ow = ow if ow is not None else max(2.0, r * 0.11)
    svg.path(d, fill=fill, stroke=INK, sw=ow)


def _stroke_glyph(svg, d, width, color="#FFFFFF", ow=None):
    ow = ow if ow is not None else max(2.0, width * 0.45)
    svg.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{num(width + 2 * ow)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{num(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def play(svg, cx, cy, r, color="#FFFFFF"):
    d = place(rounded_poly([(-0.55, -0.78), (0.8, 0), (-0.55, 0.78)], 0.16), cx + 0.06 * r, cy, r)
    _outlined(svg, d, color, r=r)


def close(svg, cx, cy, r, color="#FFFFFF"):
    k = 0.55 * r
    d = f"M{num(cx - k)} {num(cy - k)}L{num(cx + k)} {num(cy + k)}M{num(cx + k)} {num(cy - k)}L{num(cx - k)} {num(cy + k)}"
    _stroke_glyph(svg, d, 0.34 * r, color, 0.11 * r)


def next_(svg, cx, cy, r, color="#FFFFFF"):
    d = place(arrow_cmds(0.85, 0.55, 0.2, double=False), cx, cy, r)
    _outlined(svg, d, color, r=r)


def retry(svg, cx, cy, r, color="#FFFFFF"):
    rr = 0.52 * r
    t1, t2 = math.radians(-50), math.radians(235)
    x1, y1 = cx + rr * math.cos(t1), cy + rr * math.sin(t1)
    x2, y2 = cx + rr * math.cos(t2), cy + rr * math.sin(t2)
    d = f"M{num(x1)} {num(y1)}A{num(rr)} {num(rr)} 0 1 1 {num(x2)} {num(y2)}"
    _stroke_glyph(svg, d, 0.26 * r, color, 0.1 * r)
    # arrow head at the end, pointing along the clockwise travel
    tx, ty = -math.sin(t2), math.cos(t2)
    nx, ny = math.cos(t2), math.sin(t2)
    s = 0.3 * r
    pts = [(x2 + nx * s, y2 + ny * s), (x2 + tx * s * 1.3, y2 + ty * s * 1.3), (x2 - nx * s, y2 - ny * s)]
    d2 = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in pts) + "Z"
    svg.path(d2, fill=color, stroke=INK, sw=0.1 * r)


def pause(svg, cx, cy, r, color="#FFFFFF"):
    for dx in (-0.27, 0.27):
        d = place(rrect_cmds(0.15, 0.55, 0.08), cx + dx * r, cy, r)
        _outlined(svg, d, color, r=r)


def ok(svg, cx, cy, r, color="#FFFFFF"):
    d = (f"M{num(cx - 0.55 * r)} {num(cy + 0.02 * r)}L{num(cx - 0.15 * r)} {num(cy + 0.42 * r)}"
         f"L{num(cx + 0.6 * r)} {num(cy - 0.42 * r)}")
    _stroke_glyph(svg, d, 0.3 * r, color, 0.1 * r)


def gear(svg, cx, cy, r, color="#FFFFFF"):
    n = 8
    pts = []
    for i in range(n * 4):
        a = -90 + 360.0 * i / (n * 4)
        k = i % 4
        rad = 0.78 if k in (0, 1) else 0.56
        a = a + (360.0 / (n * 4)) * 0.5 * (1 if k in (1, 3) else -1) * 0
        pts.append((rad * math.cos(math.radians(a)), rad * math.sin(math.radians(a))))
    d = place(rounded_poly(pts, 0.04), cx, cy, r)
    hole = place(circle_cmds(0.24), cx, cy, r)
    svg.add(f'<path d="{d} {hole}" fill="{color}" fill-rule="evenodd" stroke="{INK}" '
            f'stroke-width="{num(0.1 * r)}" stroke-linejoin="round"/>')


def home(svg, cx, cy, r, color="#FFFFFF"):
    pts = [(0, -0.72), (0.72, -0.02), (0.5, -0.02), (0.5, 0.62), (-0.5, 0.62), (-0.5, -0.02), (-0.72, -0.02)]
    d = place(rounded_poly(pts, 0.06), cx, cy, r)
    _outlined(svg, d, color, r=r)
    door = place(rrect_cmds(0.15, 0.22, 0.05), cx, cy + 0.4 * r, r)
    svg.path(door, fill=BLUE, stroke=INK, sw=0.06 * r)


def info(svg, cx, cy, r, color="#FFFFFF"):
    svg.add(f'<circle cx="{num(cx)}" cy="{num(cy - 0.48 * r)}" r="{num(0.17 * r)}" fill="{color}" '
            f'stroke="{INK}" stroke-width="{num(0.1 * r)}"/>')
    d = place(rrect_cmds(0.15, 0.36, 0.1), cx, cy + 0.24 * r, r)
    _outlined(svg, d, color, r=r)


def quit_(svg, cx, cy, r, color="#FFFFFF"):
    door = place(rrect_cmds(0.34, 0.66, 0.08), cx - 0.3 * r, cy, r)
    _outlined(svg, door, color, r=r)
    svg.add(f'<circle cx="{num(cx - 0.14 * r)}" cy="{num(cy + 0.05 * r)}" r="{num(0.07 * r)}" fill="{INK}"/>')
    a = place(arrow_cmds(0.46, 0.3, 0.11, double=False), cx + 0.36 * r, cy, r)
    _outlined(svg, a, color, r=r)


def clock(svg, cx, cy, r, color="#FFFFFF"):
    """A round clock face at ten past ten: later, not now."""
    svg.add(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(0.66 * r)}" fill="{color}" stroke="{INK}" '
            f'stroke-width="{num(0.11 * r)}"/>')
    for k in range(12):
        a = math.radians(30 * k)
        r0, r1 = (0.44, 0.56) if k % 3 == 0 else (0.5, 0.56)
        svg.add(f'<path d="M{num(cx + r0 * r * math.sin(a))} {num(cy - r0 * r * math.cos(a))}'
                f'L{num(cx + r1 * r * math.sin(a))} {num(cy - r1 * r * math.cos(a))}" stroke="{INK}" '
                f'stroke-width="{num(0.06 * r)}" stroke-linecap="round" opacity="0.7"/>')
    hands = (f"M{num(cx - 0.26 * r)} {num(cy - 0.18 * r)}L{num(cx)} {num(cy)}"
             f"L{num(cx + 0.3 * r)} {num(cy - 0.26 * r)}")
    svg.add(f'<path d="{hands}" fill="none" stroke="{BLUE}" stroke-width="{num(0.12 * r)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    svg.add(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(0.07 * r)}" fill="{INK}"/>')


def star_glyph(svg, cx, cy, r, color=GOLD, outline=INK, ow=None):
    d = place(rounded_poly(star_points(5, 0.82, 0.4, -90), 0.08), cx, cy + 0.05 * r, r)
    svg.path(d, fill=color, stroke=outline, sw=ow if ow is not None else 0.1 * r)
    return d


def rate(svg, cx, cy, r, color=None):
    star_glyph(svg, cx, cy, r, color or "#FFF2A8")


def heart_cmds():
    from .style import silhouette
    return silhouette("heart")


def heart(svg, cx, cy, r, color="#E8474B", outline=INK, highlight=True):
    d = place(heart_cmds(), cx, cy, r)
    fill = svg.lin([(0, lighten(color, 0.25)), (1, darken(color, 0.15))])
    svg.path(d, fill=fill, stroke=outline, sw=max(1.6, 0.11 * r))
    if highlight:
        svg.add(f'<ellipse cx="{num(cx - 0.5 * r)}" cy="{num(cy - 0.45 * r)}" rx="{num(0.22 * r)}" '
                f'ry="{num(0.12 * r)}" fill="#FFFFFF" opacity="0.7" '
                f'transform="rotate(-40 {num(cx - 0.5 * r)} {num(cy - 0.45 * r)})"/>')
    return d


def plus(svg, cx, cy, r, color="#FFFFFF"):
    d = f"M{num(cx - 0.5 * r)} {num(cy)}H{num(cx + 0.5 * r)}M{num(cx)} {num(cy - 0.5 * r)}V{num(cy + 0.5 * r)}"
    _stroke_glyph(svg, d, 0.3 * r, color, 0.1 * r)


def heart_plus(svg, cx, cy, r, color="#FFFFFF"):
    heart(svg, cx - 0.08 * r, cy + 0.02 * r, 0.72 * r)
    plus(svg, cx + 0.48 * r, cy + 0.45 * r, 0.42 * r)


def speaker(svg, cx, cy, r, on, color="#FFFFFF"):
    pts = [(-0.7, -0.22), (-0.38, -0.22), (0.0, -0.6), (0.0, 0.6), (-0.38, 0.22), (-0.7, 0.22)]
    d = place(rounded_poly(pts, 0.05), cx - 0.1 * r, cy, r)
    _outlined(svg, d, color, r=r)
    if on:
        for k in (0.32, 0.58):
            rr = k * r
            x0 = cx - 0.02 * r
            a = math.radians(45)
            d2 = (f"M{num(x0 + rr * math.cos(-a))} {num(cy + rr * math.sin(-a))}"
                  f"A{num(rr)} {num(rr)} 0 0 1 {num(x0 + rr * math.cos(a))} {num(cy + rr * math.sin(a))}")
            _stroke_glyph(svg, d2, 0.13 * r, color, 0.07 * r)
    else:
        _cross(svg, cx + 0.45 * r, cy, 0.24 * r)


def _cross(svg, cx, cy, k):
    d = f"M{num(cx - k)} {num(cy - k)}L{num(cx + k)} {num(cy + k)}M{num(cx + k)} {num(cy - k)}L{num(cx - k)} {num(cy + k)}"
    _stroke_glyph(svg, d, k * 0.55, "#FFFFFF", k * 0.22)


def note(svg, cx, cy, r, on, color="#FFFFFF"):
    # two beamed eighth notes
    x1, x2 = cx - 0.38 * r, cx + 0.36 * r
    ytop1, ytop2 = cy - 0.56 * r, cy - 0.68 * r
    body_y1, body_y2 = cy + 0.42 * r, cy + 0.3 * r
    beam = (f"M{num(x1 + 0.15 * r)} {num(ytop1)}L{num(x2 + 0.15 * r)} {num(ytop2)}"
            f"L{num(x2 + 0.15 * r)} {num(ytop2 + 0.22 * r)}L{num(x1 + 0.15 * r)} {num(ytop1 + 0.22 * r)}Z")
    stems = (f"M{num(x1 + 0.15 * r)} {num(ytop1 + 0.1 * r)}V{num(body_y1)}"
             f"M{num(x2 + 0.15 * r)} {num(ytop2 + 0.1 * r)}V{num(body_y2)}")
    svg.add(f'<path d="{stems}" stroke="{INK}" stroke-width="{num(0.3 * r)}" stroke-linecap="round"/>')
    svg.path(beam, fill=color, stroke=INK, sw=0.09 * r)
    svg.add(f'<path d="{stems}" stroke="{color}" stroke-width="{num(0.12 * r)}" stroke-linecap="round"/>')
    for x, y in ((x1, body_y1), (x2, body_y2)):
        svg.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(0.2 * r)}" ry="{num(0.15 * r)}" '
                f'transform="rotate(-20 {num(x)} {num(y)})" fill="{color}" stroke="{INK}" '
                f'stroke-width="{num(0.09 * r)}"/>')
    if not on:
        d = f"M{num(cx - 0.66 * r)} {num(cy - 0.66 * r)}L{num(cx + 0.66 * r)} {num(cy + 0.66 * r)}"
        _stroke_glyph(svg, d, 0.14 * r, "#FFFFFF", 0.08 * r)


def video(svg, cx, cy, r):
    """A screen with a play triangle (an ad video, wordless)."""
    d = place(rrect_cmds(0.9, 0.6, 0.14), cx, cy, r)
    svg.path(d, fill="#FFFFFF", stroke=INK, sw=0.09 * r)
    t = place(rounded_poly([(-0.25, -0.3), (0.35, 0), (-0.25, 0.3)], 0.05), cx, cy, r)
    svg.path(t, fill=BLUE, stroke=INK, sw=0.06 * r)


def gift(svg, cx, cy, r, color="#CC79A7"):
    body = place(rrect_cmds(0.68, 0.48, 0.08), cx, cy + 0.25 * r, r)
    lid = place(rrect_cmds(0.8, 0.18, 0.06), cx, cy - 0.3 * r, r)
    svg.path(body, fill=color, stroke=INK, sw=0.08 * r)
    svg.path(lid, fill=lighten(color, 0.2), stroke=INK, sw=0.08 * r)
    svg.add(f'<rect x="{num(cx - 0.12 * r)}" y="{num(cy - 0.48 * r)}" width="{num(0.24 * r)}" '
            f'height="{num(1.22 * r)}" fill="{GOLD}" stroke="{INK}" stroke-width="{num(0.06 * r)}"/>')
    for sgn in (-1, 1):
        svg.add(f'<ellipse cx="{num(cx + sgn * 0.25 * r)}" cy="{num(cy - 0.6 * r)}" rx="{num(0.25 * r)}" '
                f'ry="{num(0.14 * r)}" transform="rotate({sgn * 25} {num(cx + sgn * 0.25 * r)} '
                f'{num(cy - 0.6 * r)})" fill="{GOLD}" stroke="{INK}" stroke-width="{num(0.06 * r)}"/>')


def hand(svg, cx, cy, r):
    """A hand pointing up with its index finger (tap hint); the fingertip is
    at (cx - 0.12 r, cy - 0.87 r)."""
    skin = "#FFE2C6"
    ow = 0.08 * r
    fist = place(rrect_cmds(0.5, 0.46, 0.3), cx + 0.1 * r, cy + 0.42 * r, r)
    svg.path(place(rrect_cmds(0.5, 0.46, 0.3), cx + 0.15 * r, cy + 0.5 * r, r), fill=INK, opacity=0.25)
    svg.path(fist, fill=skin, stroke=INK, sw=ow)
    # curled fingers: knuckles to the right of the index finger
    for x, y in ((0.16, 0.0), (0.36, 0.04), (0.54, 0.12)):
        svg.add(f'<circle cx="{num(cx + x * r)}" cy="{num(cy + y * r)}" r="{num(0.13 * r)}" fill="{skin}" '
                f'stroke="{INK}" stroke-width="{num(ow)}"/>')
    svg.path(fist, fill=skin)
    for x, y in ((0.16, 0.0), (0.36, 0.04), (0.54, 0.12)):
        svg.add(f'<path d="M{num(cx + (x - 0.1) * r)} {num(cy + (y + 0.12) * r)}q{num(0.1 * r)} {num(0.06 * r)} '
                f'{num(0.2 * r)} 0" stroke="{INK}" stroke-width="{num(ow * 0.7)}" fill="none" '
                f'stroke-linecap="round" opacity="0.6"/>')
    finger = place(rrect_cmds(0.18, 0.47, 0.18), cx - 0.12 * r, cy - 0.4 * r, r)
    svg.path(finger, fill=skin, stroke=INK, sw=ow)
    # thumb across the front, on the left
    thumb = place(rrect_cmds(0.3, 0.13, 0.13), cx - 0.12 * r, cy + 0.32 * r, r, rot=-25)
    svg.path(thumb, fill=skin, stroke=INK, sw=ow)
    svg.add(f'<path d="M{num(cx - 0.18 * r)} {num(cy - 0.72 * r)}v{num(0.14 * r)}" stroke="#FFFFFF" '
            f'stroke-width="{num(0.06 * r)}" stroke-linecap="round" opacity="0.8"/>')


# ------------------------------------------------------------- boosters

def drill(svg, cx, cy, r):
    body = place(rrect_cmds(0.3, 0.28, 0.08), cx, cy - 0.52 * r, r)
    bit = place(poly([(-0.26, -0.24), (0.26, -0.24), (0, 0.9)]), cx, cy, r)
    svg.path(bit, fill="#C8D0DB", stroke=INK, sw=0.08 * r)
    clip = svg.clip(bit)
    lines = " ".join(f"M{num(cx - 0.4 * r)} {num(cy + k * r)}L{num(cx + 0.4 * r)} {num(cy + (k - 0.2) * r)}"
                     for k in (0.0, 0.22, 0.44, 0.66))
    svg.add(f'<path d="{lines}" stroke="{INK}" stroke-width="{num(0.06 * r)}" clip-path="{clip}"/>')
    svg.path(body, fill="#E8603C", stroke=INK, sw=0.08 * r)
    svg.add(f'<rect x="{num(cx - 0.12 * r)}" y="{num(cy - 0.9 * r)}" width="{num(0.24 * r)}" '
            f'height="{num(0.14 * r)}" rx="{num(0.04 * r)}" fill="#5B6070" stroke="{INK}" '
            f'stroke-width="{num(0.06 * r)}"/>')
    sparkle(svg, cx + 0.45 * r, cy + 0.62 * r, 0.2 * r, "#FFFFFF", outline=INK)


def train(svg, cx, cy, r):
    red = "#E8603C"
    body = place(rrect_cmds(0.55, 0.3, 0.08), cx - 0.1 * r, cy + 0.05 * r, r)
    cab = place(rrect_cmds(0.28, 0.35, 0.06), cx + 0.45 * r, cy - 0.2 * r, r)
    chimney = place(rrect_cmds(0.1, 0.18, 0.03), cx - 0.4 * r, cy - 0.42 * r, r)
    svg.path(chimney, fill="#5B6070", stroke=INK, sw=0.07 * r)
    svg.path(body, fill=svg.lin([(0, lighten(red, 0.2)), (1, darken(red, 0.15))]), stroke=INK, sw=0.08 * r)
    svg.path(cab, fill=BLUE, stroke=INK, sw=0.08 * r)
    svg.add(f'<rect x="{num(cx + 0.32 * r)}" y="{num(cy - 0.42 * r)}" width="{num(0.26 * r)}" '
            f'height="{num(0.2 * r)}" rx="{num(0.04 * r)}" fill="#DFF3FF" stroke="{INK}" '
            f'stroke-width="{num(0.05 * r)}"/>')
    for x in (-0.45, 0.05, 0.5):
        svg.add(f'<circle cx="{num(cx + x * r)}" cy="{num(cy + 0.42 * r)}" r="{num(0.19 * r)}" fill="#3A3F50" '
                f'stroke="{INK}" stroke-width="{num(0.07 * r)}"/><circle cx="{num(cx + x * r)}" '
                f'cy="{num(cy + 0.42 * r)}" r="{num(0.06 * r)}" fill="#C8D0DB"/>')
    # cow catcher
    svg.path(place(poly([(-0.65, 0.1), (-0.88, 0.5), (-0.6, 0.5)]), cx, cy, r), fill="#F2B632", stroke=INK,
             sw=0.06 * r)
    # smoke puffs
    for x, y, rr in ((-0.48, -0.72, 0.12), (-0.3, -0.86, 0.09)):
        svg.add(f'<circle cx="{num(cx + x * r)}" cy="{num(cy + y * r)}" r="{num(rr * r)}" fill="#FFFFFF" '
                f'stroke="{INK}" stroke-width="{num(0.05 * r)}"/>')


def brush(svg, cx, cy, r):
    handle = place(rrect_cmds(0.12, 0.45, 0.1), cx + 0.25 * r, cy - 0.42 * r, r, rot=25)
    svg.path(handle, fill="#B97D45", stroke=INK, sw=0.07 * r)
    ferrule = place(rrect_cmds(0.3, 0.12, 0.04), cx + 0.02 * r, cy + 0.05 * r, r, rot=25)
    svg.path(ferrule, fill="#C8D0DB", stroke=INK, sw=0.07 * r)
    bristles = [("M", -0.3, 0.0), ("L", 0.3, 0.0), ("C", 0.32, 0.3, 0.2, 0.5, 0.0, 0.6),
                ("C", -0.2, 0.5, -0.32, 0.3, -0.3, 0.0), ("Z",)]
    b = place(bristles, cx - 0.04 * r, cy + 0.16 * r, r, rot=25)
    svg.path(b, fill="#F0E442", stroke=INK, sw=0.07 * r)
    # three paint dots (the three-point brush)
    for i, col in enumerate(("#D55E00", "#56B4E9", "#009E73")):
        x, y = cx - 0.6 * r + 0.0 * i, cy + (-0.35 + 0.38 * i) * r
        svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(0.13 * r)}" fill="{col}" stroke="{INK}" '
                f'stroke-width="{num(0.05 * r)}"/>')


def magnet(svg, cx, cy, r):
    rr, w = 0.5, 0.26
    red = "#E8474B"
    d = (f"M{num(cx - rr * r)} {num(cy - 0.6 * r)}V{num(cy)}"
         f"A{num(rr * r)} {num(rr * r)} 0 0 0 {num(cx + rr * r)} {num(cy)}V{num(cy - 0.6 * r)}")
    svg.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{num((w * 2 + 0.16) * r)}" '
            f'stroke-linecap="butt"/>')
    svg.add(f'<path d="{d}" fill="none" stroke="{red}" stroke-width="{num(w * 2 * r)}" stroke-linecap="butt"/>')
    for sgn in (-1, 1):
        svg.add(f'<rect x="{num(cx + sgn * rr * r - w * r)}" y="{num(cy - 0.86 * r)}" width="{num(2 * w * r)}" '
                f'height="{num(0.3 * r)}" fill="#DDE3EA" stroke="{INK}" stroke-width="{num(0.08 * r)}"/>')
    svg.add(f'<path d="M{num(cx - 0.62 * r)} {num(cy - 0.1 * r)}V{num(cy - 0.5 * r)}" stroke="#FFFFFF" '
            f'stroke-width="{num(0.08 * r)}" stroke-linecap="round" opacity="0.7"/>')
    for a in (-150, -90, -30):
        x = cx + 0.95 * r * math.cos(math.radians(a))
        y = cy - 0.75 * r + 0.3 * r * math.sin(math.radians(a))
        del x, y


def bucket(svg, cx, cy, r):
    body = place(poly([(-0.55, -0.35), (0.55, -0.35), (0.42, 0.7), (-0.42, 0.7)]), cx, cy + 0.1 * r, r)
    svg.path(body, fill=svg.lin([(0, "#8FA3B8"), (1, "#5F7186")], 0, 0, 1, 0), stroke=INK, sw=0.08 * r)
    # rainbow paint spilling over the rim
    cols = ("#D55E00", "#E69F00", "#F0E442", "#009E73", "#56B4E9", "#CC79A7")
    for i, col in enumerate(cols):
        x = cx + (-0.5 + 0.2 * i) * r
        svg.add(f'<ellipse cx="{num(x)}" cy="{num(cy - 0.27 * r)}" rx="{num(0.13 * r)}" ry="{num(0.16 * r)}" '
                f'fill="{col}" stroke="{INK}" stroke-width="{num(0.04 * r)}"/>')
    svg.add(f'<ellipse cx="{num(cx)}" cy="{num(cy - 0.25 * r)}" rx="{num(0.58 * r)}" ry="{num(0.12 * r)}" '
            f'fill="none" stroke="{INK}" stroke-width="{num(0.08 * r)}"/>')
    handle = (f"M{num(cx - 0.55 * r)} {num(cy - 0.25 * r)}C{num(cx - 0.55 * r)} {num(cy - 1.0 * r)} "
              f"{num(cx + 0.55 * r)} {num(cy - 1.0 * r)} {num(cx + 0.55 * r)} {num(cy - 0.25 * r)}")
    svg.add(f'<path d="{handle}" fill="none" stroke="{INK}" stroke-width="{num(0.12 * r)}"/>'
            f'<path d="{handle}" fill="none" stroke="#C8D0DB" stroke-width="{num(0.05 * r)}"/>')
    # drip down the side
    svg.add(f'<path d="M{num(cx + 0.2 * r)} {num(cy - 0.2 * r)}v{num(0.35 * r)}" stroke="{INK}" '
            f'stroke-width="{num(0.2 * r)}" stroke-linecap="round"/><path d="M{num(cx + 0.2 * r)} '
            f'{num(cy - 0.2 * r)}v{num(0.35 * r)}" stroke="#56B4E9" stroke-width="{num(0.1 * r)}" '
            f'stroke-linecap="round"/>')


# Each booster's glyph and what it is, by its words in the booster table.
BOOSTER_GLYPHS = {
    "drill": (drill, "drill (DianZuan): clears one cell"),
    "train": (train, "train (HuoChe): clears a row"),
    "brush": (brush, "brush (SanDianShua): clears a column"),
    "magnet": (magnet, "magnet (XiTieShi): takes every element of one colour"),
    "bucket": (bucket, "colour bucket (BianSeTong): reshuffles the plain elements"),
}
# (words, glyph, what it is) of every booster, in id order.
BOOSTERS = [(b["words"], *BOOSTER_GLYPHS[b["words"]]) for b in tables.BOOSTERS]


def arrow_right(svg, cx, cy, r, color="#FFFFFF"):
    d = place(arrow_cmds(0.8, 0.45, 0.18, double=False), cx, cy, r)
    _outlined(svg, d, color, r=r)


def rays_glyph(svg, cx, cy, r):
    rays(svg, cx, cy, 0.2 * r, 0.9 * r, 12, "#FFE680", width_deg=7)
