"""Effect pictures: clear bursts, shards and chips, ice forming, light
beams, sweeps, blasts and the particle textures. White pictures are meant
to be tinted by the node colour of the layout or particle file."""

import math
import random

from . import icons
from .board import C, E, S, ice_block
from .style import (CLAY, ELEMENTS, ICE, INK, KRAFT, SHELL, STEEL, STONE, WOOD, HIGHLIGHT,
                    SHAPE_DY, color_of, glossy, rays, shape_of, silhouette, sparkle)
from .svg import Svg, darken, lighten, num, place, poly, star_points


def burst_ring(size=128):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 8)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="10" opacity="0.9"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 3)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="2" opacity="0.5"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 15)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="3" opacity="0.45"/>')
    return svg


def soft_dot(size=32, color="#FFFFFF"):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c)}" '
            f'fill="{svg.rad([(0, color, 1), (0.35, color, 0.85), (1, color, 0)])}"/>')
    return svg


def soft_star(size=32):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c * 0.6)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)])}"/>')
    sparkle(svg, c, c, c * 0.95)
    return svg


def star5(size=32):
    svg = Svg(size, size)
    c = size / 2
    d = place(poly(star_points(5, 0.95, 0.42, -90)), c, c + 1, c)
    svg.path(d, fill="#FFFFFF")
    return svg


def spark(size=32):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<ellipse cx="{num(c)}" cy="{num(c)}" rx="{num(c)}" ry="{num(c * 0.2)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 1), (1, "#FFFFFF", 0)])}"/>')
    return svg


def ring_dot(size=32):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 4)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="3.5"/>')
    return svg


def heart_dot(size=32):
    svg = Svg(size, size)
    c = size / 2
    svg.path(place(silhouette("heart"), c, c, c * 0.9), fill="#FFFFFF")
    return svg


def shard(c, size=26):
    """A small piece of colour c's silhouette (particles of a clear)."""
    svg = Svg(size, size)
    shape = shape_of(c)
    s = size * 0.36
    glossy(svg, silhouette(shape), size / 2, size / 2 + SHAPE_DY[shape] * s, s, color_of(c), ow=1.6,
           shadow=False, highlight=HIGHLIGHT[shape], rot=15)
    return svg


def chip(material, size=28, seed=0):
    rng = random.Random(500 + seed)
    svg = Svg(size, size)
    col = {"stone": STONE, "wood": WOOD, "ice": ICE, "shell": SHELL, "card": KRAFT, "metal": STEEL,
           "clay": CLAY}[material]
    n = 5 if material != "wood" else 4
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.3, 0.3)
        r = rng.uniform(0.6, 1.0)
        if material == "wood":
            pts.append((math.cos(a) * r * 1.0, math.sin(a) * r * 0.4))
        else:
            pts.append((math.cos(a) * r, math.sin(a) * r))
    d = place(poly(pts), size / 2, size / 2, size * 0.4, rot=rng.uniform(0, 180))
    outline = "#2B6C96" if material == "ice" else INK
    svg.path(d, fill=svg.lin([(0, lighten(col, 0.3)), (1, darken(col, 0.15))]), stroke=outline, sw=1.6)
    return svg


def bubble_pop(size=96):
    svg = Svg(size, size)
    c = size / 2
    for k in range(10):
        a = math.radians(k * 36 + 10)
        r1, r2 = c * 0.55, c * 0.9
        svg.add(f'<path d="M{num(c + r1 * math.cos(a))} {num(c + r1 * math.sin(a))}L{num(c + r2 * math.cos(a))} '
                f'{num(c + r2 * math.sin(a))}" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.9"/>')
        svg.add(f'<circle cx="{num(c + (r2 + 3) * math.cos(a + 0.15))}" cy="{num(c + (r2 + 3) * math.sin(a + 0.15))}" '
                f'r="3" fill="#DFF4FF" stroke="#2B6C96" stroke-width="1" opacity="0.9"/>')
    return svg


def lock_open(size=60):
    from .board import padlock
    svg = Svg(size, size + 16)
    padlock(svg, size / 2, size / 2 + 14, size * 0.36, open_=True)
    return svg


def chain_link(size=28):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<rect x="{num(c - 10)}" y="{num(c - 5)}" width="20" height="10" rx="5" fill="none" stroke="{INK}" '
            f'stroke-width="4.6" transform="rotate(35 {num(c)} {num(c)})"/>'
            f'<rect x="{num(c - 10)}" y="{num(c - 5)}" width="20" height="10" rx="5" fill="none" stroke="#C3CAD6" '
            f'stroke-width="2.2" transform="rotate(35 {num(c)} {num(c)})"/>')
    return svg


def ice_form(stage):
    """Frost growing over an element: stage 1 corners, stage 2 nearly closed.
    The finished look is the ice block itself."""
    svg = Svg(E, E)
    full = ice_block()
    cover = 0.38 if stage == 1 else 0.75
    # frost reaches in from the four corners
    parts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = C + sx * 0.95 * S, C - 1 + sy * 0.95 * S
            parts.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(cover * 1.6 * S)}"/>')
    cid = svg.uid("c")
    svg.defs.append(f'<clipPath id="{cid}">' + "".join(parts) + "</clipPath>")
    from .svg import embed
    inner = Svg(E, E)
    embed(inner, full, "translate(0 0)")
    svg.defs.extend(inner.defs)
    svg.add(f'<g clip-path="url(#{cid})" opacity="0.92">' + "".join(inner.body) + "</g>")
    # frost crystals on the edge of the growth
    rng = random.Random(stage)
    for _ in range(6 if stage == 1 else 9):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.5, 0.9) * S * (0.7 if stage == 1 else 0.9)
        sparkle(svg, C + r * math.cos(a), C - 1 + r * math.sin(a), rng.uniform(3, 5.5), "#FFFFFF", 0.95)
    return svg


def light_beam(color="#FFFFFF", w=255, h=24):
    """Beam drawn from its origin (left, middle) 255 px along x."""
    svg = Svg(w, h)
    c = h / 2
    glowc = lighten(color, 0.15)
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" rx="{num(c)}" '
            f'fill="{svg.lin([(0, glowc, 0), (0.5, glowc, 0.7), (1, glowc, 0)], 0, 0, 0, 1)}"/>')
    svg.add(f'<rect x="2" y="{num(c - 3.5)}" width="{w - 4}" height="7" rx="3.5" fill="#FFFFFF"/>')
    svg.add(f'<circle cx="{w - c}" cy="{num(c)}" r="{num(c - 1)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 1), (1, glowc, 0)])}"/>')
    return svg


def sweep(vertical, length=256, thick=64):
    w, h = (thick, length) if vertical else (length, thick)
    svg = Svg(w, h)
    if vertical:
        g = svg.lin([(0, "#FFFFFF", 0), (0.5, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)], 0, 0, 1, 0)
    else:
        g = svg.lin([(0, "#FFFFFF", 0), (0.5, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)], 0, 0, 0, 1)
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{g}"/>')
    return svg


def blast(size=228):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c)}" '
            f'fill="{svg.rad([(0, "#FFFFFF", 1), (0.3, "#FFF2A8", 0.95), (0.65, "#FFB347", 0.6), (1, "#FF8A3D", 0)])}"/>')
    rays(svg, c, c, c * 0.3, c * 0.98, 14, "#FFFFFF", opacity=0.55, width_deg=5)
    return svg


def shockwave(size=256):
    svg = Svg(size, size)
    c = size / 2
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 10)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="14" opacity="0.7"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 4)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="3" opacity="0.9"/>')
    return svg


def paint_splash(size=170):
    svg = Svg(size, size)
    c = size / 2
    rng = random.Random(7)
    for i in range(6):
        a = math.radians(-90 + 60 * i + rng.uniform(-10, 10))
        col = ELEMENTS[i + 1][1]
        x, y = c + 0.5 * c * math.cos(a), c + 0.5 * c * math.sin(a)
        svg.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(0.3 * c)}" fill="{col}" stroke="{INK}" '
                f'stroke-width="2.5"/>')
        x2, y2 = c + 0.9 * c * math.cos(a + 0.3), c + 0.9 * c * math.sin(a + 0.3)
        svg.add(f'<circle cx="{num(x2)}" cy="{num(y2)}" r="{num(0.08 * c)}" fill="{col}" stroke="{INK}" '
                f'stroke-width="1.5"/>')
    svg.add(f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(0.28 * c)}" fill="#FFFFFF" stroke="{INK}" stroke-width="2.5"/>')
    return svg


def booster_fx(i, size=150):
    svg = Svg(size, size)
    icons.BOOSTERS[i][1](svg, size / 2, size / 2, size * 0.44)
    return svg


def train_side():
    svg = Svg(160, 110)
    icons.train(svg, 80, 56, 72)
    return svg


def all_pictures():
    F = "pictures/fx/"
    out = [
        (f"{F}burst_ring.png", burst_ring(), "white ring of a clear (tint it; scale it up while it fades)"),
        (f"{F}burst_flash.png", soft_dot(96), "soft white flash of a clear"),
        (f"{F}particle_dot.png", soft_dot(32), "particle texture: soft round dot"),
        (f"{F}particle_sparkle.png", soft_star(32), "particle texture: soft four-point sparkle"),
        (f"{F}particle_star.png", star5(32), "particle texture: five-point star"),
        (f"{F}particle_spark.png", spark(32), "particle texture: streak"),
        (f"{F}particle_ring.png", ring_dot(32), "particle texture: small ring"),
        (f"{F}particle_heart.png", heart_dot(32), "particle texture: heart"),
    ]
    for c in range(1, 7):
        out.append((f"{F}shard_{c}.png", shard(c), f"shard of colour {c} ({shape_of(c)}) for clear particles"))
    for i, m in enumerate(("stone", "wood", "ice", "shell", "card", "metal", "clay")):
        out.append((f"{F}chip_{m}.png", chip(m, seed=i), f"{m} chip flying off a broken obstacle"))
    out += [
        (f"{F}bubble_pop.png", bubble_pop(), "bubble bursting (add-id 1 clear)"),
        (f"{F}lock_open.png", lock_open(), "padlock springing open (add-id 2 clear)"),
        (f"{F}chain_link.png", chain_link(), "loose chain link"),
        (f"{F}ice_form_1.png", ice_form(1), "ice forming, frame 1: frost in the corners"),
        (f"{F}ice_form_2.png", ice_form(2), "ice forming, frame 2: frost nearly closed"),
        (f"{F}light_beam.png", light_beam(), "colour tool beam, white (255 x 24, origin at the left middle)"),
    ]
    for c in range(1, 7):
        out.append((f"{F}light_beam_{c}.png", light_beam(color_of(c)), f"colour tool beam tinted for colour {c}"))
    out += [
        (f"{F}sweep_h.png", sweep(False), "row sweep band (stretch along x)"),
        (f"{F}sweep_v.png", sweep(True), "column sweep band (stretch along y)"),
        (f"{F}blast.png", blast(), "bomb blast (3 x 3 cells across)"),
        (f"{F}shockwave.png", shockwave(), "shock ring (combinations)"),
        (f"{F}paint_splash.png", paint_splash(), "colour bucket splash"),
        (f"{F}train.png", train_side(), "train running along a row (booster 1 effect)"),
    ]
    for i, (nm, fn, what) in enumerate(icons.BOOSTERS):
        out.append((f"{F}booster_{nm}.png", booster_fx(i), f"booster {i} effect picture: {nm}"))
    return out
