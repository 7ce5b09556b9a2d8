"""Interface pictures: buttons, stars, hearts, panels, bars, boxes, the
mascot, the logo, map items, booster icons and the wordless tip strips."""

import math

import tables

from . import icons
from .board import bomb, padlock
from .style import BLUE, ELEMENTS, GOLD, GOLD_DARK, INK, glossy, rays, silhouette, sparkle
from .svg import (Svg, darken, embed, lighten, num, place, poly, rounded_poly, rrect_cmds,
                  star_points)

GREEN = "#2FB36E"
SKY = "#2C8FD6"
RED = "#E2583E"
ORANGE = "#F0A020"
YELLOW = "#F5C638"
GREYC = "#A7AEB8"
PANEL_CREAM = "#FFF8E8"


# ---------------------------------------------------------------- buttons

def _button_base(svg, w, h, color, state, round_):
    """Base of a button; returns the y offset of its face (pressed buttons
    sit 4 px lower with no lip)."""
    pad = 4
    lip = 7
    r = (h - pad * 2 - lip) / 2
    cx = w / 2
    if state == "disabled":
        color = GREYC
    face_dy = 4 if state == "pressed" else 0
    top = pad + face_dy
    fh = h - pad * 2 - lip
    fw = w - pad * 2
    rr = r if round_ else min(r, fh / 2)
    x0 = pad
    # lip (the side of the button)
    lip_h = lip - face_dy
    svg.add(f'<rect x="{x0}" y="{num(top + lip_h)}" width="{fw}" height="{num(fh)}" rx="{num(rr)}" '
            f'fill="{darken(color, 0.35)}" stroke="{INK}" stroke-width="3.5"/>')
    face = svg.lin([(0, lighten(color, 0.28)), (0.5, color), (1, darken(color, 0.1))])
    if state == "pressed":
        face = svg.lin([(0, darken(color, 0.05)), (1, darken(color, 0.2))])
    svg.add(f'<rect x="{x0}" y="{num(top)}" width="{fw}" height="{num(fh)}" rx="{num(rr)}" fill="{face}" '
            f'stroke="{INK}" stroke-width="3.5"/>')
    # inner light rim and the one highlight
    svg.add(f'<rect x="{x0 + 5}" y="{num(top + 5)}" width="{fw - 10}" height="{num(fh - 10)}" '
            f'rx="{num(max(2, rr - 5))}" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.35"/>')
    if state != "pressed":
        svg.add(f'<rect x="{num(x0 + rr * 0.5 + 4)}" y="{num(top + 7)}" width="{num(fw - rr - 8)}" '
                f'height="{num(fh * 0.2)}" rx="{num(fh * 0.1)}" fill="#FFFFFF" opacity="0.38"/>')
    return cx, top + fh / 2


BUTTONS = [
    # name, glyph, colour, round, what it does
    ("play", icons.play, GREEN, False, "play / start the level"),
    ("next", icons.next_, GREEN, False, "next level"),
    ("retry", icons.retry, ORANGE, False, "try again"),
    ("ok", icons.ok, GREEN, False, "ok / confirm"),
    ("continue", icons.play, SKY, False, "continue the level (pause screen)"),
    ("quit", icons.quit_, RED, False, "quit / leave (door with arrow)"),
    ("rate", icons.rate, YELLOW, False, "rate the game (star)"),
    ("later", icons.clock, SKY, False, "not now, later (clock)"),
    ("close", icons.close, RED, True, "close a dialog (cross)"),
    ("pause", icons.pause, SKY, True, "pause the level"),
    ("settings", icons.gear, SKY, True, "settings (gear)"),
    ("home", icons.home, SKY, True, "back to the map (house)"),
    ("info", icons.info, SKY, True, "information dialog (i made of a dot and a bar)"),
    ("lives", icons.heart_plus, SKY, True, "lives refill (heart with plus)"),
]

ROUND = (112, 112)
WIDE = (300, 112)


def button(glyph, color, round_, state):
    w, h = ROUND if round_ else WIDE
    svg = Svg(w, h)
    cx, cy = _button_base(svg, w, h, color, state, round_)
    r = 34 if round_ else 40
    if state == "disabled":
        # a grey glyph: draw it and lay a grey veil over it
        glyph(svg, cx, cy, r)
        svg.add(f'<rect x="8" y="8" width="{w - 16}" height="{h - 22}" rx="30" fill="{GREYC}" opacity="0.45"/>')
    else:
        glyph(svg, cx, cy, r)
    return svg


def sound_button(kind, on, tint=SKY, state="normal"):
    svg = Svg(*ROUND)
    cx, cy = _button_base(svg, ROUND[0], ROUND[1], tint if on else "#8C98A8", state, True)
    if kind == "sound":
        icons.speaker(svg, cx, cy, 34, on)
    else:
        icons.note(svg, cx, cy, 34, on)
    return svg


# ----------------------------------------------------------------- stars

def star(size, filled):
    svg = Svg(size, size)
    c = size / 2
    r = size / 2 * 0.98
    d = place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), c, c + 0.05 * r, r)
    ow = max(2.0, size * 0.055)
    if filled:
        svg.path(place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), c, c + 0.05 * r + size * 0.03, r),
                 fill=INK, opacity=0.3)
        svg.path(d, fill=svg.lin([(0, "#FFE680"), (0.55, GOLD), (1, "#E08A00")]), stroke=INK, sw=ow)
        clip = svg.clip(d)
        svg.add(f'<ellipse cx="{num(c - 0.2 * r)}" cy="{num(c - 0.25 * r)}" rx="{num(0.22 * r)}" '
                f'ry="{num(0.1 * r)}" fill="#FFFFFF" opacity="0.7" transform="rotate(-30 {num(c - 0.2 * r)} '
                f'{num(c - 0.25 * r)})" clip-path="{clip}"/>')
    else:
        svg.path(d, fill="#5E6B86", stroke=INK, sw=ow, opacity=0.55)
        svg.path(d, fill="none", stroke=INK, sw=ow)
    return svg


# ----------------------------------------------------------------- hearts

def heart_pic(w, h, full=True, part=None):
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2 + h * 0.02
    r = min(w / 2.1, h / 1.95)
    if full:
        if part is None:
            svg.path(place(icons.heart_cmds(), cx, cy + h * 0.04, r), fill=INK, opacity=0.3)
            icons.heart(svg, cx, cy, r)
        else:
            # one half of a broken heart (for the heart-breaking animation)
            d = place(icons.heart_cmds(), cx, cy, r)
            zig = [(0, -0.6), (0.12, -0.3), (-0.1, 0.0), (0.1, 0.3), (0, 0.92)]
            if part == "left":
                pts = [(-1.2, -1.2), (0, -1.2)] + zig + [(0, 1.2), (-1.2, 1.2)]
            else:
                pts = [(1.2, -1.2), (0, -1.2)] + zig + [(0, 1.2), (1.2, 1.2)]
            clip = svg.clip(place(poly(pts), cx, cy, r))
            svg.add(f'<g clip-path="{clip}">')
            icons.heart(svg, cx, cy, r)
            svg.add("</g>")
            zd = "M" + "L".join(f"{num(cx + x * r)} {num(cy + y * r)}" for x, y in zig)
            svg.add(f'<path d="{zd}" fill="none" stroke="{INK}" stroke-width="{num(max(1.6, 0.1 * r))}" '
                    f'stroke-linejoin="round" clip-path="{clip}"/>')
            del d
    else:
        d = place(icons.heart_cmds(), cx, cy, r)
        svg.path(d, fill="#5E6B86", opacity=0.5)
        svg.path(d, stroke=INK, sw=max(1.6, 0.11 * r))
    return svg


def lives_full():
    svg = Svg(88, 72)
    icons.heart(svg, 38, 36, 32)
    svg.add('<circle cx="66" cy="50" r="16" fill="#2FB36E" stroke="#1E2238" stroke-width="3"/>')
    icons.ok(svg, 66, 50, 14)
    return svg


def lock_pic():
    svg = Svg(64, 76)
    padlock(svg, 32, 42, 25, body=BLUE)
    return svg


# ----------------------------------------------------------------- panels

def panel(w, h, header=False):
    svg = Svg(w, h)
    m = 6
    svg.add(f'<rect x="{m}" y="{m + 8}" width="{w - 2 * m}" height="{h - 2 * m - 8}" rx="40" fill="{INK}" '
            f'opacity="0.28"/>')
    svg.add(f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m - 6}" rx="40" '
            f'fill="{svg.lin([(0, "#4FA6E3"), (1, "#2479BD")])}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="{m + 16}" y="{m + 16}" width="{w - 2 * m - 32}" height="{h - 2 * m - 38}" rx="28" '
            f'fill="{PANEL_CREAM}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<rect x="{m + 22}" y="{m + 22}" width="{w - 2 * m - 44}" height="{h - 2 * m - 50}" rx="23" '
            f'fill="none" stroke="#E9DDC3" stroke-width="3"/>')
    svg.add(f'<rect x="{m + 30}" y="{m + 5}" width="{w - 2 * m - 60}" height="6" rx="3" fill="#FFFFFF" '
            f'opacity="0.45"/>')
    return svg


def ribbon(w=560, h=130, color="#E2583E", stars=True):
    """Title ribbon for dialogs (wordless: three stars or a plain band)."""
    svg = Svg(w, h)
    cy = h / 2
    ends = 70
    dark = darken(color, 0.3)
    for sgn in (-1, 1):
        x_out = w / 2 + sgn * (w / 2 - 4)
        x_in = w / 2 + sgn * (w / 2 - ends)
        pts = [(x_in, cy - 28), (x_out, cy - 28), (x_out - sgn * 22, cy + 6), (x_out, cy + 40), (x_in, cy + 40)]
        d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in pts) + "Z"
        svg.path(d, fill=dark, stroke=INK, sw=3.5)
    band = f"M{ends - 20} {num(cy - 40)}Q{num(w / 2)} {num(cy - 62)} {w - ends + 20} {num(cy - 40)}" \
           f"V{num(cy + 26)}Q{num(w / 2)} {num(cy + 4)} {ends - 20} {num(cy + 26)}Z"
    svg.path(band, fill=svg.lin([(0, lighten(color, 0.25)), (1, darken(color, 0.1))]), stroke=INK, sw=3.5)
    svg.add(f'<path d="M{ends} {num(cy - 34)}Q{num(w / 2)} {num(cy - 54)} {w - ends} {num(cy - 34)}" '
            f'fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.45" stroke-linecap="round"/>')
    if stars:
        for i, dx in enumerate((-70, 0, 70)):
            s = 26 if i == 1 else 21
            y = cy - 20 - (8 if i == 1 else 0)
            d = place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), w / 2 + dx, y, s)
            svg.path(d, fill=GOLD, stroke=INK, sw=3)
    return svg


# ------------------------------------------------------------------- bars

def bar_frame(w, h):
    svg = Svg(w, h)
    r = (h - 4) / 2
    svg.add(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{num(r)}" fill="#2A3557" '
            f'stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{num(r - 4)}" fill="#151B30" opacity="0.6"/>')
    return svg


def bar_fill(w, h, color):
    svg = Svg(w, h)
    r = h / 2
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" rx="{num(r)}" '
            f'fill="{svg.lin([(0, lighten(color, 0.35)), (0.5, color), (1, darken(color, 0.15))])}"/>')
    svg.add(f'<rect x="{num(r * 0.6)}" y="{num(h * 0.16)}" width="{num(w - r * 1.2)}" height="{num(h * 0.22)}" '
            f'rx="{num(h * 0.11)}" fill="#FFFFFF" opacity="0.45"/>')
    return svg


# The star marks along the score bar, as fractions of the fill (the same as
# STAR_MARKS of art/layouts/level.py, which places the dim marks under it).
SCORE_STAR_MARKS = (0.34, 0.67, 1.0)


def score_fill(w=404, h=54, bar_h=28):
    """The score bar's gold fill with a bright star at each mark: the bar
    shows its fill from the left as the score grows, so a mark's star lights
    up as the fill reaches it, over the dim mark of the bar's frame."""
    svg = Svg(w, h)
    embed(svg, bar_fill(w, bar_h, "#F2B632"), f"translate(0 {num((h - bar_h) / 2)})")
    size = 46
    glow = svg.rad([(0, "#FFFFFF", 1), (0.5, "#FFF4B0", 0.8), (1, "#FFE060", 0)])
    for f in SCORE_STAR_MARKS:
        x = min(w * f, w - 22)
        svg.add(f'<circle cx="{num(x)}" cy="{num(h / 2)}" r="{num(h / 2 - 1)}" fill="{glow}"/>')
        embed(svg, star(size, True), f"translate({num(x - size / 2)} {num((h - size) / 2)})")
    return svg


# ------------------------------------------------------------------ boxes

def chest(w, h, open_=False, locked=False):
    """Reward box: a wooden chest with gold bands."""
    svg = Svg(w, h)
    wood = "#B06A3B"
    k = w / 200
    bx, by, bw, bh = 20 * k, 78 * k, 160 * k, 86 * k
    svg.add(f'<ellipse cx="{num(w / 2)}" cy="{num(by + bh + 4 * k)}" rx="{num(86 * k)}" ry="{num(10 * k)}" '
            f'fill="{INK}" opacity="0.25"/>')
    if open_:
        # lid tipped back, light from inside
        svg.add(f'<rect x="{num(bx + 4 * k)}" y="{num(20 * k)}" width="{num(bw - 8 * k)}" height="{num(50 * k)}" '
                f'rx="{num(12 * k)}" fill="{darken(wood, 0.2)}" stroke="{INK}" stroke-width="{num(4 * k)}"/>')
        rays(svg, w / 2, by + 6 * k, 20 * k, 75 * k, 10, "#FFF2A8", opacity=0.85, width_deg=8, rot=-90)
        svg.add(f'<ellipse cx="{num(w / 2)}" cy="{num(by + 6 * k)}" rx="{num(74 * k)}" ry="{num(16 * k)}" '
                f'fill="#FFF2A8" stroke="{INK}" stroke-width="{num(4 * k)}"/>')
    body = f'<rect x="{num(bx)}" y="{num(by)}" width="{num(bw)}" height="{num(bh)}" rx="{num(12 * k)}"'
    svg.add(body + f' fill="{svg.lin([(0, lighten(wood, 0.15)), (1, darken(wood, 0.2))])}" stroke="{INK}" '
                   f'stroke-width="{num(4 * k)}"/>')
    for x in (bx + 28 * k, bx + bw - 28 * k):
        svg.add(f'<rect x="{num(x - 9 * k)}" y="{num(by)}" width="{num(18 * k)}" height="{num(bh)}" '
                f'fill="{GOLD}" stroke="{INK}" stroke-width="{num(3 * k)}"/>')
    if not open_:
        lid = (f"M{num(bx)} {num(by + 4 * k)}V{num(by - 20 * k)}Q{num(w / 2)} {num(by - 70 * k)} "
               f"{num(bx + bw)} {num(by - 20 * k)}V{num(by + 4 * k)}Z")
        svg.add(f'<path d="{lid}" fill="{svg.lin([(0, lighten(wood, 0.3)), (1, wood)])}" stroke="{INK}" '
                f'stroke-width="{num(4 * k)}" stroke-linejoin="round"/>')
        for x in (bx + 28 * k, bx + bw - 28 * k):
            top = by - 20 * k - (50 * k) * (1 - ((x - w / 2) / (bw / 2)) ** 2)
            svg.add(f'<path d="M{num(x - 9 * k)} {num(by + 4 * k)}V{num(top + 6 * k)}H{num(x + 9 * k)}'
                    f'V{num(by + 4 * k)}Z" fill="{GOLD}" stroke="{INK}" stroke-width="{num(3 * k)}"/>')
        svg.add(f'<path d="M{num(bx + 40 * k)} {num(by - 40 * k)}Q{num(w / 2)} {num(by - 60 * k)} '
                f'{num(bx + bw - 40 * k)} {num(by - 40 * k)}" stroke="#FFFFFF" stroke-width="{num(5 * k)}" '
                f'fill="none" opacity="0.4" stroke-linecap="round"/>')
    # clasp
    svg.add(f'<rect x="{num(w / 2 - 16 * k)}" y="{num(by - 8 * k)}" width="{num(32 * k)}" height="{num(36 * k)}" '
            f'rx="{num(6 * k)}" fill="{GOLD}" stroke="{INK}" stroke-width="{num(3.5 * k)}"/>'
            f'<circle cx="{num(w / 2)}" cy="{num(by + 8 * k)}" r="{num(5 * k)}" fill="{GOLD_DARK}"/>')
    if locked:
        for sgn in (-1, 1):
            # the chains end just past the chest's corners, their round ends inside the picture
            x0, x1 = w / 2 - sgn * 84 * k, w / 2 + sgn * 84 * k
            d = f"M{num(x0)} {num(by - 40 * k)}L{num(x1)} {num(by + bh - 6 * k)}"
            svg.add(f'<path d="{d}" stroke="{INK}" stroke-width="{num(16 * k)}" stroke-linecap="round"/>'
                    f'<path d="{d}" stroke="#C3CAD6" stroke-width="{num(10 * k)}" stroke-linecap="round" '
                    f'stroke-dasharray="{num(10 * k)} {num(6 * k)}"/>')
        padlock(svg, w / 2, by + 16 * k, 30 * k)
    return svg


def gift_box(size, open_=False):
    """Skill box: a small gift box that charges during the level."""
    svg = Svg(size, size)
    k = size / 100
    col = "#CC79A7"
    svg.add(f'<ellipse cx="{num(50 * k)}" cy="{num(92 * k)}" rx="{num(36 * k)}" ry="{num(5 * k)}" fill="{INK}" '
            f'opacity="0.25"/>')
    svg.add(f'<rect x="{num(16 * k)}" y="{num(44 * k)}" width="{num(68 * k)}" height="{num(46 * k)}" '
            f'rx="{num(6 * k)}" fill="{svg.lin([(0, lighten(col, 0.15)), (1, darken(col, 0.2))])}" '
            f'stroke="{INK}" stroke-width="{num(3.5 * k)}"/>')
    svg.add(f'<rect x="{num(43 * k)}" y="{num(44 * k)}" width="{num(14 * k)}" height="{num(46 * k)}" fill="{GOLD}" '
            f'stroke="{INK}" stroke-width="{num(2.5 * k)}"/>')
    if open_:
        rays(svg, 50 * k, 42 * k, 10 * k, 40 * k, 9, "#FFF2A8", opacity=0.9, width_deg=9, rot=-90)
        svg.add(f'<g transform="rotate(-24 {num(14 * k)} {num(34 * k)})">')
    svg.add(f'<rect x="{num(10 * k)}" y="{num(30 * k)}" width="{num(80 * k)}" height="{num(18 * k)}" '
            f'rx="{num(5 * k)}" fill="{lighten(col, 0.2)}" stroke="{INK}" stroke-width="{num(3.5 * k)}"/>'
            f'<rect x="{num(43 * k)}" y="{num(30 * k)}" width="{num(14 * k)}" height="{num(18 * k)}" fill="{GOLD}" '
            f'stroke="{INK}" stroke-width="{num(2.5 * k)}"/>')
    for sgn in (-1, 1):
        cx = 50 * k + sgn * 12 * k
        svg.add(f'<ellipse cx="{num(cx)}" cy="{num(22 * k)}" rx="{num(13 * k)}" ry="{num(8 * k)}" '
                f'transform="rotate({sgn * 30} {num(cx)} {num(22 * k)})" fill="{GOLD}" stroke="{INK}" '
                f'stroke-width="{num(2.5 * k)}"/>')
    if open_:
        svg.add("</g>")
    return svg


def count_badge():
    svg = Svg(52, 40)
    svg.add(f'<rect x="3" y="3" width="46" height="34" rx="17" fill="{RED}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="10" y="7" width="32" height="7" rx="3.5" fill="#FFFFFF" opacity="0.4"/>')
    return svg


def heart_bag(open_=False):
    svg = Svg(220, 220)
    col = "#E7A0B8"
    svg.add(f'<ellipse cx="110" cy="200" rx="78" ry="10" fill="{INK}" opacity="0.25"/>')
    sack = [("M", -0.45, -0.5), ("C", -0.95, -0.2, -1.0, 0.55, -0.6, 0.82),
            ("C", -0.3, 1.0, 0.3, 1.0, 0.6, 0.82), ("C", 1.0, 0.55, 0.95, -0.2, 0.45, -0.5), ("Z",)]
    glossy(svg, sack, 110, 110, 90, col, ow=4, highlight=(-0.5, 0.0, 0.18, 0.3, 20))
    if open_:
        for x, y, s in ((110, 24, 22), (70, 40, 15), (150, 38, 16)):
            icons.heart(svg, x, y, s)
        svg.add(f'<ellipse cx="110" cy="66" rx="42" ry="12" fill="{darken(col, 0.45)}" stroke="{INK}" '
                f'stroke-width="4"/>')
    else:
        svg.add(f'<path d="M76 62Q110 38 144 62L134 40Q110 28 86 40Z" fill="{lighten(col, 0.2)}" '
                f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        svg.add(f'<path d="M72 66Q110 80 148 66" stroke="{GOLD}" stroke-width="8" fill="none" '
                f'stroke-linecap="round"/><path d="M72 66Q110 80 148 66" stroke="{INK}" stroke-width="2" '
                f'fill="none" opacity="0.5"/>')
    icons.heart(svg, 110, 138, 34)
    return svg


# ------------------------------------------------------------- HUD parts

def goal_panel():
    w, h = 400, 132
    svg = Svg(w, h)
    svg.add(f'<rect x="4" y="10" width="{w - 8}" height="{h - 14}" rx="30" fill="{INK}" opacity="0.25"/>')
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="30" fill="{PANEL_CREAM}" '
            f'stroke="{INK}" stroke-width="3.5"/>')
    for i in range(4):
        x = 18 + i * 93
        svg.add(f'<rect x="{x}" y="16" width="84" height="90" rx="18" fill="#EFE3C8" opacity="0.9"/>')
    return svg


def goal_slot():
    """A goal's slot: a mid blue inset darker than the cream panel, so that
    the pale goals (the bubble, ice) show their rims on it."""
    svg = Svg(88, 88)
    svg.add(f'<rect x="3" y="3" width="82" height="82" rx="20" '
            f'fill="{svg.lin([(0, "#8FA8CF"), (1, "#A9BEDD")])}" stroke="#6F8AB6" stroke-width="3"/>')
    return svg


def goal_done():
    svg = Svg(48, 48)
    svg.add(f'<circle cx="24" cy="25" r="20" fill="{INK}" opacity="0.3"/>'
            f'<circle cx="24" cy="23" r="20" fill="{GREEN}" stroke="{INK}" stroke-width="3"/>')
    icons.ok(svg, 24, 23, 17)
    return svg


def plate(w, h, color=SKY):
    svg = Svg(w, h)
    svg.add(f'<rect x="4" y="9" width="{w - 8}" height="{h - 12}" rx="{num(min(28, h / 3))}" fill="{INK}" opacity="0.25"/>')
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="{num(min(28, h / 3))}" '
            f'fill="{svg.lin([(0, lighten(color, 0.25)), (1, darken(color, 0.15))])}" stroke="{INK}" '
            f'stroke-width="3.5"/>')
    svg.add(f'<rect x="16" y="10" width="{w - 32}" height="8" rx="4" fill="#FFFFFF" opacity="0.35"/>')
    return svg


def footprints(svg, cx, cy, r, color="#FFFFFF"):
    for sgn, dy in ((-1, 0.2), (1, -0.15)):
        x = cx + sgn * 0.3 * r
        y = cy + dy * r
        svg.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(0.24 * r)}" ry="{num(0.34 * r)}" fill="{color}" '
                f'stroke="{INK}" stroke-width="{num(0.07 * r)}"/>')
        for t in (-1, 0, 1):
            svg.add(f'<circle cx="{num(x + t * 0.15 * r)}" cy="{num(y - 0.5 * r + abs(t) * 0.04 * r)}" '
                    f'r="{num(0.085 * r)}" fill="{color}" stroke="{INK}" stroke-width="{num(0.045 * r)}"/>')


def steps_icon():
    svg = Svg(64, 64)
    footprints(svg, 32, 38, 46)
    return svg


def steps_alarm():
    svg = Svg(220, 130)
    svg.add(f'<rect x="6" y="12" width="208" height="110" rx="40" fill="{INK}" opacity="0.25"/>')
    svg.add(f'<rect x="6" y="6" width="208" height="110" rx="40" fill="{RED}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="24" y="14" width="172" height="12" rx="6" fill="#FFFFFF" opacity="0.35"/>')
    footprints(svg, 60, 68, 56)
    return svg


def level_flag():
    svg = Svg(64, 64)
    svg.add(f'<path d="M18 8V58" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M18 8V58" stroke="#C8D0DB" stroke-width="3" stroke-linecap="round"/>')
    svg.add(f'<path d="M21 10H52L44 22L52 34H21Z" fill="{RED}" stroke="{INK}" stroke-width="3.5" '
            f'stroke-linejoin="round"/>')
    return svg


# --------------------------------------------------------------- mascot

MASCOT = "#7ED3B2"


def mascot(mood="stand", size=180):
    """Zoppel, the round friendly mascot (HUD head, map marker, screens),
    drawn at 0.9 and a little low in its picture, so that the sprout's
    leaves on top and the shadow below have room in it."""
    svg = Svg(size, size)
    embed(svg, _mascot_drawing(mood, size), f"translate({num(0.05 * size)} {num(0.085 * size)}) scale(0.9)")
    return svg


def _mascot_drawing(mood, size):
    svg = Svg(size, size)
    k = size / 180
    cx, cy = 90 * k, 100 * k
    body = [("M", 0, -0.92), ("C", 0.62, -0.92, 1.0, -0.5, 1.0, 0.08), ("C", 1.0, 0.62, 0.58, 0.92, 0, 0.92),
            ("C", -0.58, 0.92, -1.0, 0.62, -1.0, 0.08), ("C", -1.0, -0.5, -0.62, -0.92, 0, -0.92), ("Z",)]
    # sprout on top
    svg.add(f'<path d="M{num(cx)} {num(cy - 70 * k)}Q{num(cx + 2 * k)} {num(cy - 88 * k)} {num(cx + 10 * k)} '
            f'{num(cy - 96 * k)}" stroke="{INK}" stroke-width="{num(9 * k)}" fill="none" stroke-linecap="round"/>'
            f'<path d="M{num(cx)} {num(cy - 70 * k)}Q{num(cx + 2 * k)} {num(cy - 88 * k)} {num(cx + 10 * k)} '
            f'{num(cy - 96 * k)}" stroke="#3E9C6E" stroke-width="{num(4 * k)}" fill="none" stroke-linecap="round"/>')
    for sgn, rot in ((-1, -30), (1, 30)):
        lx, ly = cx + 10 * k + sgn * 14 * k, cy - 98 * k
        svg.add(f'<ellipse cx="{num(lx)}" cy="{num(ly)}" rx="{num(14 * k)}" ry="{num(7 * k)}" '
                f'transform="rotate({rot} {num(lx)} {num(ly)})" fill="#5FC48E" stroke="{INK}" '
                f'stroke-width="{num(3 * k)}"/>')
    glossy(svg, body, cx, cy, 76 * k, MASCOT, ow=4.5 * k, highlight=(-0.45, -0.55, 0.25, 0.12, -35),
           shadow_dy=5 * k)
    # cheeks
    for sgn in (-1, 1):
        svg.add(f'<ellipse cx="{num(cx + sgn * 46 * k)}" cy="{num(cy + 16 * k)}" rx="{num(11 * k)}" '
                f'ry="{num(7 * k)}" fill="#F39BB0" opacity="0.7"/>')
    ey = cy - 8 * k
    for sgn in (-1, 1):
        ex = cx + sgn * 24 * k
        if mood in ("stand", "sad"):
            svg.add(f'<ellipse cx="{num(ex)}" cy="{num(ey)}" rx="{num(11 * k)}" ry="{num(14 * k)}" fill="{INK}"/>'
                    f'<circle cx="{num(ex + 3 * k)}" cy="{num(ey - 5 * k)}" r="{num(4.5 * k)}" fill="#FFFFFF"/>')
            if mood == "sad":
                svg.add(f'<path d="M{num(ex - sgn * 14 * k)} {num(ey - 24 * k)}L{num(ex + sgn * 10 * k)} '
                        f'{num(ey - 18 * k)}" stroke="{INK}" stroke-width="{num(4 * k)}" stroke-linecap="round"/>')
        elif mood == "blink":
            svg.add(f'<path d="M{num(ex - 11 * k)} {num(ey)}Q{num(ex)} {num(ey + 6 * k)} {num(ex + 11 * k)} {num(ey)}" '
                    f'stroke="{INK}" stroke-width="{num(4.5 * k)}" fill="none" stroke-linecap="round"/>')
        elif mood == "happy":
            svg.add(f'<path d="M{num(ex - 12 * k)} {num(ey + 3 * k)}Q{num(ex)} {num(ey - 14 * k)} {num(ex + 12 * k)} '
                    f'{num(ey + 3 * k)}" stroke="{INK}" stroke-width="{num(5 * k)}" fill="none" '
                    f'stroke-linecap="round"/>')
    my = cy + 24 * k
    if mood == "happy":
        svg.add(f'<path d="M{num(cx - 20 * k)} {num(my - 4 * k)}Q{num(cx)} {num(my + 26 * k)} {num(cx + 20 * k)} '
                f'{num(my - 4 * k)}Z" fill="#B03A48" stroke="{INK}" stroke-width="{num(4 * k)}" '
                f'stroke-linejoin="round"/><path d="M{num(cx - 9 * k)} {num(my + 8 * k)}Q{num(cx)} '
                f'{num(my + 2 * k)} {num(cx + 9 * k)} {num(my + 8 * k)}Q{num(cx)} {num(my + 16 * k)} '
                f'{num(cx - 9 * k)} {num(my + 8 * k)}Z" fill="#F58A9B"/>')
    elif mood == "sad":
        svg.add(f'<path d="M{num(cx - 14 * k)} {num(my + 8 * k)}Q{num(cx)} {num(my - 6 * k)} {num(cx + 14 * k)} '
                f'{num(my + 8 * k)}" stroke="{INK}" stroke-width="{num(4.5 * k)}" fill="none" stroke-linecap="round"/>')
        svg.add(f'<path d="M{num(cx + 30 * k)} {num(ey + 12 * k)}q{num(-6 * k)} {num(10 * k)} 0 {num(15 * k)}'
                f'q{num(6 * k)} {num(-5 * k)} 0 {num(-15 * k)}z" fill="#8FD0F5" stroke="{INK}" '
                f'stroke-width="{num(2.5 * k)}"/>')
    else:
        svg.add(f'<path d="M{num(cx - 14 * k)} {num(my)}Q{num(cx)} {num(my + 13 * k)} {num(cx + 14 * k)} {num(my)}" '
                f'stroke="{INK}" stroke-width="{num(4.5 * k)}" fill="none" stroke-linecap="round"/>')
    return svg


def map_marker():
    """Current-level marker: the mascot on a pin."""
    svg = Svg(110, 140)
    svg.add(f'<path d="M55 136L30 96H80Z" fill="{RED}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    svg.add(f'<circle cx="55" cy="62" r="50" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>')
    embed(svg, mascot("stand", 96), "translate(7 12)")
    return svg


def glow(size, color="#FFF4B0"):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c)}" '
            f'fill="{svg.rad([(0, color, 0.95), (0.45, color, 0.55), (1, color, 0)])}"/>')
    return svg


def level_item(state, parts=("disc", "shackle", "body")):
    """Map level item (96 x 96): open, locked, current, done or pressed. A
    locked item is drawn in three parts (its disc, the padlock's shackle and
    body), which the breaking lock of an opening level shows apart, each on
    the same canvas so that together they are the locked item."""
    svg = Svg(96, 96)
    if state == "locked":
        # calm and small, so the open levels are what the eye finds, but with a
        # slate rim and lock that still read on the white clouds of the sky
        if "disc" in parts:
            svg.add(f'<circle cx="48" cy="52" r="29" fill="{INK}" opacity="0.2"/>')
            svg.add('<circle cx="48" cy="49" r="29" fill="#E3E8EF" opacity="0.92" stroke="#7F8DA2" '
                    'stroke-width="3.5"/>')
        padlock(svg, 48, 44, 12, body="#7A889C", parts=parts)
        return svg
    pressed = state == "pressed"
    col = {"open": SKY, "current": "#F2A900", "locked": "#9AA3B0", "done": GREEN, "pressed": SKY}[state]
    svg.add(f'<circle cx="48" cy="53" r="40" fill="{INK}" opacity="0.3"/>')
    svg.add(f'<circle cx="48" cy="48" r="40" fill="{darken(col, 0.3)}" stroke="{INK}" stroke-width="4"/>')
    if pressed:
        # the face sits lower and darker, as a pushed button
        svg.add(f'<circle cx="48" cy="48" r="36" fill="{svg.lin([(0, darken(col, 0.08)), (1, darken(col, 0.2))])}"/>')
        return svg
    svg.add(f'<circle cx="48" cy="44" r="36" fill="{svg.lin([(0, lighten(col, 0.35)), (1, col)])}"/>')
    svg.add(f'<circle cx="48" cy="44" r="30" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.4"/>')
    svg.add(f'<ellipse cx="36" cy="26" rx="12" ry="6" fill="#FFFFFF" opacity="0.5" transform="rotate(-30 36 26)"/>')
    return svg


# ------------------------------------------------------------ boosters

def booster_button(i, state="normal"):
    svg = Svg(*ROUND)
    cx, cy = _button_base(svg, ROUND[0], ROUND[1], "#FFF1C9" if state != "disabled" else GREYC, state, True)
    icons.BOOSTERS[i][1](svg, cx, cy, 34)
    return svg


def booster_slot(locked=False):
    """A booster button with no booster in it: grey, with an empty dashed ring,
    or with a padlock while the in-level skill box is still locked."""
    svg = Svg(*ROUND)
    cx, cy = _button_base(svg, ROUND[0], ROUND[1], GREYC, "disabled", True)
    if locked:
        padlock(svg, cx, cy + 4, 20, body="#7F8896")
    else:
        svg.add(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="24" fill="none" stroke="{INK}" stroke-width="3.5" '
                f'stroke-dasharray="7 6" opacity="0.35"/>')
    return svg


def booster_pic(i, size=150):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 2)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 0.95), (0.6, "#FFF2A8", 0.6), (1, "#FFF2A8", 0)])}"/>')
    icons.BOOSTERS[i][1](svg, c, c, c * 0.72)
    return svg


# (title, what it does) of every booster's tip, in id order.
TIP_TEXT = [(b["title"], b["tipText"]) for b in tables.BOOSTERS]


def tip_strip(i):
    """Tip for booster i while it is armed: the booster and two short lines of
    real text (DejaVu Sans Bold, the game's font): what it does, and that
    its button puts it away again. 600 x 120."""
    w, h = 600, 120
    svg = Svg(w, h)
    svg.add(f'<rect x="4" y="8" width="{w - 8}" height="{h - 10}" rx="34" fill="{INK}" opacity="0.25"/>')
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 10}" rx="34" fill="{PANEL_CREAM}" '
            f'stroke="{INK}" stroke-width="3.5"/>')
    icons.BOOSTERS[i][1](svg, 66, 56, 40)
    name, what = TIP_TEXT[i]
    font = 'font-family="DejaVu Sans" font-weight="bold"'
    svg.add(f'<text x="124" y="40" {font} font-size="26" fill="{INK}">{name}</text>')
    svg.add(f'<text x="124" y="71" {font} font-size="19" fill="{INK}">{what}</text>')
    svg.add(f'<text x="124" y="98" {font} font-size="16" fill="{INK}" opacity="0.65">'
            f'Tap its button again to keep it.</text>')
    return svg


def info_pictogram():
    """Wordless information strip: watch a video, get a gift."""
    svg = Svg(440, 150)
    icons.video(svg, 90, 75, 62)
    icons.arrow_right(svg, 220, 75, 36)
    icons.gift(svg, 345, 80, 62)
    return svg


def rate_pictogram():
    svg = Svg(460, 110)
    for i in range(5):
        d = place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), 50 + 90 * i, 58, 40)
        svg.path(place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), 50 + 90 * i, 62, 40), fill=INK,
                 opacity=0.3)
        svg.path(d, fill=svg.lin([(0, "#FFE680"), (1, "#E08A00")]), stroke=INK, sw=3.5)
    return svg


def thumb_up():
    svg = Svg(130, 130)
    skin = "#FFE2C6"
    svg.add(f'<rect x="14" y="56" width="26" height="60" rx="6" fill="{SKY}" stroke="{INK}" stroke-width="4"/>')
    d = ("M44 60 L64 20 Q70 8 80 14 Q88 20 84 34 L78 52 H106 Q118 52 116 66 L108 104 Q104 116 92 116 H44 Z")
    svg.add(f'<path d="{d}" fill="{skin}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    for y in (70, 86, 100):
        svg.add(f'<path d="M96 {y}H112" stroke="{INK}" stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    return svg


def tap_ring():
    svg = Svg(96, 96)
    svg.add('<circle cx="48" cy="48" r="40" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.9"/>'
            f'<circle cx="48" cy="48" r="40" fill="none" stroke="{INK}" stroke-width="1.5" opacity="0.4"/>')
    return svg


def hand_pic():
    svg = Svg(100, 120)
    icons.hand(svg, 54, 60, 54)
    return svg


def win_banner():
    """The level-cleared banner: rays, three stars and a plain ribbon whose
    band holds the title (the layout's "Well done!", 100 points above the
    picture's foot)."""
    svg = Svg(600, 220)
    rays(svg, 300, 120, 40, 118, 16, "#FFF2A8", opacity=0.7, width_deg=5)
    embed(svg, ribbon(560, 130, RED, stars=False), "translate(20 74)")
    for i, dx in enumerate((-70, 0, 70)):
        s = 28 if i == 1 else 22
        d = place(rounded_poly(star_points(5, 0.95, 0.47, -90), 0.09), 300 + dx, 62 - (10 if i == 1 else 0), s)
        svg.path(d, fill=GOLD, stroke=INK, sw=3)
    return svg


def fail_badge():
    svg = Svg(220, 200)
    hl = heart_pic(90, 82, True, "left")
    hr = heart_pic(90, 82, True, "right")
    for pic, dx, rot in ((hl, 22, -14), (hr, 108, 14)):
        embed(svg, pic, f"translate({dx} 60) rotate({rot} 45 41)")
    return svg


# ------------------------------------------------------------------ logo

LOGO_LETTERS = {
    "Z": "M0 0H7L0 10H7",
    "O": "M3.5 0C6 0 7 2.5 7 5C7 7.5 6 10 3.5 10C1 10 0 7.5 0 5C0 2.5 1 0 3.5 0Z",
    "P": "M0 10V0H3.6C5.8 0 7 1.3 7 3C7 4.7 5.8 6 3.6 6H0",
    "E": "M6.6 0H0V10H6.6M0 5H5.4",
    "L": "M0 0V10H6.4",
}


def logo():
    w, h = 620, 250
    svg = Svg(w, h)
    word = "ZOPPEL"
    cols = [ELEMENTS[i][1] for i in (1, 2, 3, 4, 5, 6)]
    adv = 7 + 3.1
    scale = 9.0
    total = len(word) * adv - 3.1
    x0 = (w - total * scale) / 2
    y0 = 50
    sw = 2.6
    for i, ch in enumerate(word):
        d = LOGO_LETTERS[ch]
        tx = x0 + i * adv * scale
        ty = y0 + (8 if i % 2 else 0)
        rot = -5 if i % 2 == 0 else 4
        tr = f'translate({num(tx)} {num(ty)}) scale({num(scale)}) rotate({rot} 3.5 5)'
        svg.add(f'<g transform="{tr}">'
                f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{num(sw + 1.6)}" stroke-linecap="round" '
                f'stroke-linejoin="round" transform="translate(0.18 0.4)" opacity="0.45"/>'
                f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{num(sw + 1.4)}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>'
                f'<path d="{d}" fill="none" stroke="{cols[i]}" stroke-width="{num(sw)}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>'
                f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="0.55" stroke-linecap="round" '
                f'stroke-linejoin="round" transform="translate(-0.35 -0.4)" opacity="0.6"/>'
                f'</g>')
    # the six silhouettes in a row under the word
    for i in range(6):
        shape = ELEMENTS[i + 1][2]
        from .style import SHAPE_DY, HIGHLIGHT
        x = w / 2 + (i - 2.5) * 62
        glossy(svg, silhouette(shape), x, 214 + SHAPE_DY[shape] * 22, 22, ELEMENTS[i + 1][1], ow=3,
               highlight=HIGHLIGHT[shape])
    return svg


def loading_picture():
    svg = Svg(400, 400)
    svg.add(f'<circle cx="200" cy="210" r="170" fill="{svg.rad([(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0)])}"/>')
    for i in range(6):
        a = math.radians(-90 + 60 * i)
        shape = ELEMENTS[i + 1][2]
        from .style import SHAPE_DY, HIGHLIGHT
        x, y = 200 + 150 * math.cos(a), 210 + 150 * math.sin(a)
        glossy(svg, silhouette(shape), x, y + SHAPE_DY[shape] * 28, 28, ELEMENTS[i + 1][1], ow=3.5,
               highlight=HIGHLIGHT[shape])
    embed(svg, mascot("happy", 200), "translate(100 100)")
    return svg


def dim_fill():
    svg = Svg(16, 16)
    svg.add(f'<rect x="0" y="0" width="16" height="16" fill="{INK}" opacity="0.6"/>')
    return svg


def all_pictures():
    out = []
    U = "pictures/ui/"
    for name, glyph, color, round_, what in BUTTONS:
        for state in ("normal", "pressed", "disabled"):
            suffix = "" if state == "normal" else "_" + state
            out.append((f"{U}buttons/btn_{name}{suffix}.png", button(glyph, color, round_, state),
                        f"button {name} ({state}): {what}"))
    for kind in ("sound", "music"):
        for on in (True, False):
            nm = f"bt{kind}{'open' if on else 'close'}.png"
            what = f"{kind} switch {'on' if on else 'off'}"
            out.append((f"enginemain/{nm}", sound_button(kind, on, SKY), what + " (settings panel)"))
            out.append((f"uiversion2/zant/{nm}", sound_button(kind, on, GREEN),
                        what + " (pause screen, green base)"))
            out.append((f"{U}buttons/{kind}_{'on' if on else 'off'}_pressed.png",
                        sound_button(kind, on, SKY, "pressed"), what + ", pressed look"))
    out.append((f"{U}star_big.png", star(128, True), "big star, filled (win screen)"))
    out.append((f"{U}star_big_empty.png", star(128, False), "big star, empty"))
    out.append((f"{U}star_small.png", star(44, True), "small star, filled (HUD bar, entry screen)"))
    out.append((f"{U}star_small_empty.png", star(44, False), "small star, empty"))
    out.append((f"{U}star_map.png", star(30, True), "map star, filled (Sprite_StarOn_%d)"))
    out.append((f"{U}star_map_empty.png", star(30, False), "map star slot, empty"))
    out.append((f"{U}heart.png", heart_pic(64, 58), "life heart, full (Sprite_hp_%d)"))
    out.append((f"{U}heart_empty.png", heart_pic(64, 58, False), "life heart, empty (Sprite_hpdec_%d)"))
    out.append((f"{U}heart_half_left.png", heart_pic(64, 58, True, "left"), "left half of a breaking heart"))
    out.append((f"{U}heart_half_right.png", heart_pic(64, 58, True, "right"), "right half of a breaking heart"))
    out.append(("hongsuodai/hongxinda.png", heart_pic(96, 88), "big heart that flies to the lives label"))
    out.append((f"{U}lives_full.png", lives_full(), "lives are full (Sprite_full): heart with a check"))
    out.append((f"{U}lock.png", lock_pic(), "padlock (locked things in the interface)"))
    out.append((f"{U}panel_large.png", panel(640, 860), "dialog panel, large (win, fail, entry)"))
    out.append((f"{U}panel_medium.png", panel(600, 600), "dialog panel, medium (pause, leave, rate, settings)"))
    out.append((f"{U}panel_small.png", panel(520, 400), "dialog panel, small (information, gift)"))
    out.append((f"{U}panel_9.png", panel(160, 160), "dialog panel as a 9-slice source (insets 56 px)"))
    out.append((f"{U}ribbon.png", ribbon(), "title ribbon with three stars (wordless header)"))
    out.append((f"{U}ribbon_plain.png", ribbon(stars=False, color=SKY), "title ribbon, plain blue"))
    out.append((f"{U}progress_frame.png", bar_frame(420, 44), "score progress bar frame"))
    out.append((f"{U}progress_fill.png", score_fill(),
                "score progress bar fill (gold), a bright star at each mark, lit as the fill reaches it"))
    out.append((f"{U}skill_frame.png", bar_frame(140, 30), "skill charge bar frame"))
    out.append((f"{U}skill_fill.png", bar_fill(128, 18, "#CC79A7"), "skill charge bar fill (pink)"))
    out.append((f"{U}loading_frame.png", bar_frame(480, 48), "loading bar frame"))
    out.append((f"{U}loading_fill.png", bar_fill(464, 32, GREEN), "loading bar fill (green)"))
    out.append((f"{U}skill_box.png", gift_box(100), "skill box, closed (in-level gift box)"))
    out.append((f"{U}skill_box_open.png", gift_box(100, True), "skill box, opening"))
    out.append((f"{U}reward_box.png", chest(200, 180), "reward box (level entry), closed chest"))
    out.append((f"{U}reward_box_open.png", chest(200, 180, open_=True), "reward box, open with light"))
    out.append((f"{U}reward_box_locked.png", chest(200, 180, locked=True), "reward box cover: chained and locked"))
    out.append((f"{U}count_badge.png", count_badge(), "booster count frame (Sprite_box)"))
    out.append((f"{U}heart_bag.png", heart_bag(), "lives refill bag"))
    out.append((f"{U}heart_bag_open.png", heart_bag(True), "lives refill bag, open with hearts"))
    out.append((f"{U}goal_panel.png", goal_panel(), "HUD goal panel frame with four slots (93 px apart)"))
    out.append((f"{U}goal_slot.png", goal_slot(), "one goal slot"))
    out.append((f"{U}goal_done.png", goal_done(), "goal done mark (Sprite_Task_Ok_%d)"))
    out.append((f"{U}plate_steps.png", plate(150, 132), "HUD plate behind the steps counter"))
    out.append((f"{U}plate_level.png", plate(200, 84, "#6C7FD8"), "HUD plate behind the level number"))
    out.append((f"{U}plate_hud.png", plate(720, 230, "#3F8FD0"), "HUD top bar"))
    out.append((f"{U}steps_icon.png", steps_icon(), "steps pictogram (footprints)"))
    out.append((f"{U}steps_alarm.png", steps_alarm(), "step alarm plate (10 or 5 steps left), digits go right"))
    out.append((f"{U}level_flag.png", level_flag(), "level pictogram (flag)"))
    for mood in ("stand", "blink", "happy", "sad"):
        out.append((f"{U}mascot_{mood}.png", mascot(mood), f"mascot head, {mood}"))
    out.append((f"{U}logo.png", logo(), "game logo: ZOPPEL in stroke letters and the six silhouettes"))
    out.append((f"{U}loading_picture.png", loading_picture(), "loading-screen picture: mascot in a ring of elements"))
    out.append((f"{U}map/level_open.png", level_item("open"), "map level item, open"))
    out.append((f"{U}map/level_done.png", level_item("done"), "map level item, won at least once"))
    out.append((f"{U}map/level_current.png", level_item("current"), "map level item, current (newest open)"))
    out.append((f"{U}map/level_locked.png", level_item("locked"), "map level item, locked"))
    for part, what in (("disc", "its disc"), ("shackle", "its padlock's shackle"), ("body", "its padlock's body")):
        out.append((f"{U}map/level_locked_{part}.png", level_item("locked", (part,)),
                    f"map level item, locked: {what} alone, for the lock breaking as the level opens"))
    out.append((f"{U}map/marker.png", map_marker(), "current-level marker: mascot pin (tip at bottom centre)"))
    out.append((f"{U}map/marker_glow.png", glow(160), "soft glow behind the current level item"))
    out.append((f"{U}glow.png", glow(128, "#FFFFFF"), "soft white glow (button glow, highlights)"))
    for i, (nm, fn, what) in enumerate(icons.BOOSTERS):
        b = tables.booster(i)
        out.append((b["button"], booster_button(i), f"booster button {i}: {what}"))
        out.append((b["buttonPressed"], booster_button(i, "pressed"), f"booster button {i}, pressed"))
        out.append((b["buttonDisabled"], booster_button(i, "disabled"), f"booster button {i}, disabled"))
        out.append((tables.booster(i)["picture"], booster_pic(i), f"booster picture {i} (won booster): {nm}"))
        out.append((tables.booster(i)["tip"], tip_strip(i),
                    f"booster tip {i}: the booster and what it does, in text ({TIP_TEXT[i][0]})"))
    out.append((f"{U}buttons/booster_empty.png", booster_slot(), "booster button with no booster in its slot"))
    out.append((f"{U}buttons/booster_locked.png", booster_slot(True),
                "booster button of the skill box while the box is locked (levels 1 to 14)"))
    out.append((f"{U}info_pictogram.png", info_pictogram(), "information dialog: video -> gift (wordless)"))
    out.append((f"{U}rate_stars.png", rate_pictogram(), "rating screen: five stars"))
    out.append((f"{U}thumb_up.png", thumb_up(), "rating screen: thumb up"))
    out.append((f"{U}hand.png", hand_pic(), "tap hint hand pointing up (fingertip at 47, 13)"))
    out.append((f"{U}tap_ring.png", tap_ring(), "tap hint ring"))
    out.append((f"{U}win_banner.png", win_banner(), "win banner: ribbon with stars and rays"))
    out.append((f"{U}fail_badge.png", fail_badge(), "fail screen: broken heart"))
    out.append((f"{U}dim.png", dim_fill(), "dim veil (16 x 16, stretch it)"))
    return out
