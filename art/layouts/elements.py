#!/usr/bin/env python3
"""Writes the board element layouts and their clear effects:

  res/elements2/Node_Element_ID_<0..50>.csb      the look of every colour id
  res/elements2/Node_Element_ADD_ID_<1..2>.csb   the bubble and the lock
  res/elements_effect/Node_Effect_ID_<1..50>.csb clear effect of every colour id
  res/elements_effect/Node_Effect_ADD_ID_<1..2>.csb
  res/elements_effect/Node_Effect_ID_17_IceOpear.csb   an element freezing
  res/elements_effect/Node_Effect_ID_<10..15>_Light.csb  colour-tool light beams
  res/elements_effect/Node_Tool_*.csb, Node_Bt_Tools_<0..4>.csb  combination
                                                  and booster effects

Layouts are JSON (see docs/LAYOUTS.md); the pictures are the board pictures
of art/zart/board.py under res/pictures/board/. Standard library only:

  python3 art/layouts/elements.py [--res DIR] [--check]

--check only compares: it lists the files that would change and exits 1 if any.

Element timelines (60 frames a second):
  animation0         normal look (still)
  animation1..4      tool previews on a group that would make a row tool, a
                     column tool, a bomb, a colour tool: a soft glow in the
                     tool's light under the piece (wide for the row tool, tall
                     for the column tool, warm for the bomb, white for the
                     colour tool) that breathes slowly (1.5 s a breath); the
                     glows of a group's members merge into one halo round the
                     group. On tools, animation1 is the dashed ring of tools
                     that fire together.
  animation5..10     jewels only: the jewel showing colour 1..6 (the board
                     changes a jewel's colour by playing these on its layout)
Clear effects run once from frame 0 and end on their last frame. Their light
(flashes, glints, blasts, beams, sparkles) is drawn additively, so it
brightens any background; the rings, shockwaves and line bands are drawn in
their colour, since on the pale tray light alone turns white. Pieces fly at
uneven angles and speeds and fall as under gravity. A fired bomb or colour
tool swells for a few frames before it bursts; the cleared piece itself
leaves no copy behind.
"""

import math
import sys

from common import key, layout, run, sprite, track
import tables  # noqa: E402  (after common, which finds it)

B = "pictures/board/"

# Okabe-Ito element colours (ids 1..6) and the muted tones of the obstacles.
ELEMENT_RGB = {
    1: (0xD5, 0x5E, 0x00),
    2: (0xE6, 0x9F, 0x00),
    3: (0xF0, 0xE4, 0x42),
    4: (0x00, 0x9E, 0x73),
    5: (0x56, 0xB4, 0xE9),
    6: (0xCC, 0x79, 0xA7),
}
WHITE = (255, 255, 255)
BLUE = (0x00, 0x72, 0xB2)
STONE = (0xA9, 0xA3, 0x9B)
STEEL = (0x7F, 0x8F, 0xA1)
SLATE = (0x50, 0x55, 0x65)
WOOD = (0xB9, 0x7D, 0x45)
KRAFT = (0xDD, 0xBE, 0x8E)
ICE = (0xD4, 0xF1, 0xFF)
SHELL = (0xEA, 0xD2, 0xC4)
GOLD = (0xF2, 0xB6, 0x32)

def picture_of(i):
    """The board picture of colour id i (0..50)."""
    return B + tables.picture_name(i) + ".png"


def colour_of_kind(i):
    """The element colour a coloured kind (tool, block, box, jewel) belongs to, or 0."""
    return tables.colour_of(i)


def family(i):
    """The constant of colour id i's family in the kinds table ("ELEMENT_ICE")."""
    return tables.family_of(i)["constant"]


AREA_TOOLS = ("ELEMENT_TOOL_ROW", "ELEMENT_TOOL_COL", "ELEMENT_TOOL_EXP3")
TOOLS = AREA_TOOLS + ("ELEMENT_TOOL_CHANGE",)

# The tone of the shards each uncoloured family leaves (coloured kinds leave
# their colour's; the rest white).
SHARD_RGB = {
    "ELEMENT_TOOL_ROW": BLUE, "ELEMENT_TOOL_COL": BLUE, "ELEMENT_TOOL_EXP3": BLUE,
    "ELEMENT_SOFT_BLOCK": WOOD, "ELEMENT_ICE": ICE, "ELEMENT_LAYER_BLOCK": STONE, "ELEMENT_FIXED_BLOCK": STONE,
    "ELEMENT_GOODS": GOLD, "ELEMENT_HARD_BLOCK": STEEL, "ELEMENT_BOX": KRAFT, "ELEMENT_FIXED_HARD_BLOCK": SLATE,
    "ELEMENT_SHELL": SHELL, "ELEMENT_DOUBLE_SHELL": SHELL,
}


def shard_rgb(i):
    """Colour of the shards an element of colour id i leaves when it goes."""
    c = colour_of_kind(i)
    return ELEMENT_RGB[c] if c else SHARD_RGB.get(family(i), WHITE)


# ------------------------------------------------------------- element looks

STILL = 60      # frames of a still animation
BREATH = 90     # frames of one preview breath
PREVIEWS = ["row", "col", "bomb", "color"]


def element_frames():
    """(name, start, end) of animation0..10."""
    out = [("animation0", 0, STILL - 1)]
    start = STILL
    for n in range(1, 5):
        out.append((f"animation{n}", start, start + BREATH - 1))
        start += BREATH
    for n in range(5, 11):
        out.append((f"animation{n}", start, start + STILL - 1))
        start += STILL
    return out


def element_layout(i):
    frames = element_frames()
    tool = family(i) in TOOLS
    jewel = family(i) == "ELEMENT_JEWEL"
    children = [sprite("body", picture_of(i))]
    tracks = []
    if tool:
        # Tools that would fire together wear a dashed ring that breathes.
        children.append(sprite("badge", B + "preview_combo.png", visible=False))
    else:
        # The glow lies under the piece (z -1), round it on the cell.
        children.append(sprite("badge", B + "preview_glow_row.png", visible=False, z=-1))
    vis, pic, scale, opacity = [], [], [], []
    for name, s, e in frames:
        n = int(name[len("animation"):])
        shows = 1 <= n <= 4
        vis.append(key(s, shows, "hold"))
        if shows and not tool:
            pic.append(key(s, B + f"preview_glow_{PREVIEWS[n - 1]}.png", "hold"))
        if shows:
            mid = s + (e - s) // 2
            if tool:
                opacity += [key(s, 255, "sineInOut"), key(mid, 140, "sineInOut"), key(e, 255, "hold")]
            else:
                opacity += [key(s, 150, "sineInOut"), key(mid, 255, "sineInOut"), key(e, 150, "hold")]
    tracks.append(track("badge", "visible", vis))
    if pic:
        tracks.append(track("badge", "picture", pic))
    if scale:
        tracks.append(track("badge", "scale", scale))
    if opacity:
        tracks.append(track("badge", "opacity", opacity))
    if jewel:
        # Animation 5 + k shows the jewel of colour k + 1; the rest shows its own.
        body = [key(0, picture_of(i), "hold")]
        for k, (name, s, _) in enumerate(frames[5:]):
            body.append(key(s, picture_of(tables.kind("ELEMENT_JEWEL") + k), "hold"))
        tracks.append(track("body", "picture", body))
    timeline = {
        "lastFrame": frames[-1][2],
        "animations": [{"name": n, "start": s, "end": e} for n, s, e in frames],
        "tracks": tracks,
    }
    return layout(f"Node_Element_ID_{i}", children, timeline)


BUBBLE = tables.kind("ADD_BUBBLE")
LOCK = tables.kind("ADD_LOCK")
OVERLAYS = (BUBBLE, LOCK)  # the overlays with a look of their own


def overlay_layout(add_id):
    picture = {BUBBLE: B + "bubble.png", LOCK: B + "lock.png"}[add_id]
    return layout(f"Node_Element_ADD_ID_{add_id}", [sprite("overlay", picture)])


# --------------------------------------------------------------- clear effects

FX = "pictures/fx/"
POP = 24  # frames of a clear effect (0.4 s)


# The pieces an uncoloured family leaves: (picture, tint).
FRAGMENTS = {
    "ELEMENT_TOOL_ROW": ("particle_spark.png", BLUE), "ELEMENT_TOOL_COL": ("particle_spark.png", BLUE),
    "ELEMENT_TOOL_EXP3": ("particle_spark.png", GOLD),
    "ELEMENT_SOFT_BLOCK": ("chip_wood.png", None), "ELEMENT_ICE": ("chip_ice.png", None),
    "ELEMENT_LAYER_BLOCK": ("chip_clay.png", None), "ELEMENT_FIXED_BLOCK": ("chip_stone.png", None),
    "ELEMENT_COLOR_BLOCK": ("chip_stone.png", None), "ELEMENT_GOODS": ("particle_star.png", GOLD),
    "ELEMENT_HARD_BLOCK": ("chip_metal.png", None), "ELEMENT_FIXED_HARD_BLOCK": ("chip_metal.png", None),
    "ELEMENT_BOX": ("chip_card.png", None), "ELEMENT_COLOR_BOX": ("chip_card.png", None),
    "ELEMENT_SHELL": ("chip_shell.png", None), "ELEMENT_DOUBLE_SHELL": ("chip_shell.png", None),
}
# Coloured families whose pieces are their material, not their colour.
MATERIAL_COLOURED = ("ELEMENT_COLOR_BLOCK", "ELEMENT_COLOR_BOX")


def fragment_of(i):
    """(picture, tint) of the pieces an element of colour id i leaves behind:
    shards of its colour's silhouette, chips of its material, or stars for
    collected goods."""
    c = colour_of_kind(i)
    if c and family(i) not in MATERIAL_COLOURED:
        return FX + f"shard_{c}.png", None
    picture, tint = FRAGMENTS.get(family(i), ("particle_dot.png", WHITE))
    return FX + picture, tint


def lighten(rgb, t=0.45):
    """A colour taken toward white, for light of that colour."""
    return [round(c + (255 - c) * t) for c in rgb]


SWELL = 4   # frames a cleared piece swells before it bursts
GRAVITY = 34  # points a piece has sunk by its end, as under gravity


def _jitter(seed, k, spread):
    """A fixed unevenness in -spread..spread for piece k of effect `seed`."""
    return spread * (((seed * 37 + k * 73) % 101) / 50.0 - 1.0)


def pieces(picture, tint, count=6, reach=50, size=1.0, phase=0.0, spin=160, last=POP - 1, light=False, first=0,
           seed=0):
    """Pieces that fly out of the cell at uneven angles and speeds, turning,
    rise a little and fall as under gravity, and fade."""
    nodes, tracks = [], []
    for k in range(count):
        a = math.radians(phase + 360.0 * k / count + _jitter(seed, k, 150.0 / count))
        far = reach * (1.0 + _jitter(seed + 5, k, 0.35))
        end_at = min(last, first + round((last - first) * (0.75 + _jitter(seed + 11, k, 0.25))))
        apex_at = first + (end_at - first) * 2 // 5
        own = size * (1.0 + _jitter(seed + 3, k, 0.3))
        name = f"piece_{k}"
        extra = {"scale": 0 if first else own}
        if tint:
            extra["color"] = list(tint)
        if light:
            extra["blend"] = "add"
        nodes.append(sprite(name, picture, **extra))
        dx, dy = far * math.cos(a), far * math.sin(a)
        apex = [round(dx * 0.6, 1), round(dy * 0.6 + 10, 1)]
        end = [round(dx, 1), round(dy - GRAVITY, 1)]
        turn = spin if k % 2 else -spin
        hold = [key(0, [0, 0], "hold")] if first else []
        tracks += [
            track(name, "position", hold + [key(first, [0, 0], "quadOut"), key(apex_at, apex, "quadIn"),
                                            key(end_at, end, "hold"), key(last, end)]),
            track(name, "rotation", [key(first, 0), key(end_at, turn, "hold"), key(last, turn)]),
            track(name, "scale", ([key(0, 0, "hold")] if first else []) +
                  [key(first, own, "quadIn"), key(end_at, own * 0.4, "hold"), key(last, own * 0.4)]),
            track(name, "opacity", [key(0, 255), key(first + (end_at - first) * 2 // 3, 255), key(end_at, 0, "hold"),
                                    key(last, 0)]),
        ]
    return nodes, tracks


def grow(name, picture, tint=None, start=0.3, end=1.0, first=0, last=POP - 1, alpha=255, ease="quadOut", light=True):
    """Something that swells from `start` to `end` and fades out: light (drawn
    additively) unless `light` is false."""
    extra = {"scale": start if first == 0 else 0}
    if light:
        extra["blend"] = "add"
    if tint:
        extra["color"] = list(tint)
    keys = [key(first, start, ease), key(last, end)]
    if first:
        keys.insert(0, key(0, 0, "hold"))
    return [sprite(name, picture, **extra)], [
        track(name, "scale", keys),
        track(name, "opacity", [key(first, alpha), key(last, 0)]),
    ]


def effect_timeline(tracks, last=POP - 1):
    return {"lastFrame": last, "animations": [{"name": "animation0", "start": 0, "end": last}], "tracks": tracks}


def sweep(name, vertical, offset=0, tint=None, first=0, last=POP - 1, light=True, alpha=255):
    """A bright band along a row (or column) of the board, from the tool's cell
    out to both edges: light (drawn additively), or with `light` false a band
    of its colour, which reads on the pale tray where light turns white."""
    long = 2 * BOARD / 256.0  # the band reaches the far edge from any cell
    pic = FX + ("sweep_v.png" if vertical else "sweep_h.png")

    def size(along, across):
        return [across, along] if vertical else [along, across]

    extra = {"position": [offset, 0] if vertical else [0, offset], "scale": size(0, 0)}
    if light:
        extra["blend"] = "add"
    if tint:
        extra["color"] = list(tint)
    return [sprite(name, pic, **extra)], [
        track(name, "scale", [key(0, size(0, 0), "hold"), key(first, size(0.1, 0.9), "quadOut"),
                              key(first + 9, size(long, 1.0)), key(last, size(long, 0.3))]),
        track(name, "opacity", [key(0, alpha), key(first + 12, alpha), key(last, 0)]),
    ]


BOARD = 684  # points covered by the 9 cells of a row


def sweep_heads(name, vertical, offset=0, first=0):
    """Two sparks of light that lead a sweep's band out to both edges, at the
    pace its ends grow, so the band reads as something sent along the line."""
    nodes, tracks = [], []
    for k, sign in enumerate((1, -1)):
        head = f"{name}_head_{k}"
        at = [offset, 0] if vertical else [0, offset]
        far = [offset, sign * BOARD] if vertical else [sign * BOARD, offset]
        nodes.append(sprite(head, FX + "particle_sparkle.png", position=at, scale=0, blend="add"))
        tracks += [
            track(head, "position", [key(0, at, "hold"), key(first, at, "quadOut"), key(first + 9, far, "hold")]),
            track(head, "scale", [key(0, 0, "hold"), key(first, 1.8, "hold"), key(first + 9, 1.8, "quadIn"),
                                  key(first + 12, 0, "hold")]),
            track(head, "rotation", [key(first, 0), key(first + 12, 180 * sign, "hold")]),
        ]
    return nodes, tracks


def swell(i, last=POP - 1):
    """The cleared piece itself, swelling for SWELL frames before it bursts
    (and gone from then on: it leaves no ghost)."""
    return [sprite("swell", picture_of(i))], [
        track("swell", "scale", [key(0, 1.0, "sineOut"), key(SWELL, 1.18, "hold"), key(last, 1.18)]),
        track("swell", "opacity", [key(0, 255, "hold"), key(SWELL, 0, "hold"), key(last, 0)]),
    ]


def effect_layout(i):
    """The clear of colour id i: a burst where the piece was: a glint, a
    flash and a ring of its colour (the ring drawn in colour, so it
    reads on the pale tray where light alone turns white), and pieces of it
    flying out unevenly under gravity. Line tools sweep their line at once in
    blue light; the bomb swells a few frames and blasts its 3 x 3 square in warm
    light with a shockwave; the colour tool swells and flashes in its colour."""
    c = colour_of_kind(i)
    tint = ELEMENT_RGB[c] if c else shard_rgb(i)
    nodes, tracks = [], []
    line = family(i) in ("ELEMENT_TOOL_ROW", "ELEMENT_TOOL_COL")
    # Only a fired bomb or colour tool swells here: the pieces a move clears
    # around it may still be shown by the board for a frame or two, and a
    # swelling copy over them would read as a double.
    swells = family(i) in ("ELEMENT_TOOL_EXP3", "ELEMENT_TOOL_CHANGE")
    burst = SWELL if swells else 0

    def add(part):
        nodes.extend(part[0])
        tracks.extend(part[1])

    if line:
        add(sweep("sweep", family(i) == "ELEMENT_TOOL_COL", tint=lighten(BLUE, 0.2), light=False, alpha=200))
        add(sweep("core", family(i) == "ELEMENT_TOOL_COL", tint=lighten(BLUE, 0.5), first=2, alpha=150))
        add(sweep_heads("sweep", family(i) == "ELEMENT_TOOL_COL"))
    if swells:
        add(swell(i))
    if family(i) == "ELEMENT_TOOL_EXP3":
        add(grow("blast", FX + "blast.png", (255, 170, 60), start=0.3, end=1.1, first=burst, last=burst + 14,
             alpha=190))
        add(grow("wave", FX + "shockwave.png", (230, 110, 20), start=0.15, end=3 * 76 / 256.0 * 1.1, first=burst + 2,
                 alpha=210, light=False))
    if family(i) == "ELEMENT_TOOL_CHANGE":
        add(grow("flash", FX + "burst_flash.png", tint, start=0.5, end=2.0, first=burst, alpha=150))
        add(grow("wave", FX + "shockwave.png", tint, start=0.15, end=3 * 76 / 256.0, first=burst + 2, alpha=220,
                 light=False))
    add(grow("glint", FX + "particle_sparkle.png", None, start=0.5, end=1.6, first=burst, last=burst + 8))
    add(grow("flash_pop", FX + "burst_flash.png", tint, start=0.45, end=0.9, first=burst, last=burst + 10, alpha=120))
    add(grow("ring", FX + "burst_ring.png", tint, start=0.3, end=0.95, first=burst, alpha=190, light=False))
    picture, ptint = fragment_of(i)
    add(pieces(picture, ptint, count=6 if i % 2 else 7, phase=30 if i % 2 else 0, first=burst, seed=i, reach=66,
               light=picture.endswith(("particle_spark.png", "particle_star.png", "particle_dot.png"))))
    if c and family(i) in MATERIAL_COLOURED:
        # A colour block or box also drops a shard of its colour.
        n, t = pieces(FX + f"shard_{c}.png", None, count=2, reach=34, phase=90, first=burst, seed=i + 50)
        for node in n:
            node["name"] += "_colour"
        for tr in t:
            tr["node"] += "_colour"
        add((n, t))
    return layout(f"Node_Effect_ID_{i}", nodes, effect_timeline(tracks))


def overlay_effect_layout(add_id):
    if add_id == BUBBLE:
        # The bubble bursts into a ring of droplets.
        nodes, tracks = grow("pop", FX + "bubble_pop.png", start=0.7, end=1.25)
        n, t = grow("bubble", B + "bubble.png", start=1.0, end=1.3, last=8)
        n[0].pop("blend")  # the bubble's own skin bursts; only its pop is light
        return layout("Node_Effect_ADD_ID_1", n + nodes, effect_timeline(t + tracks))
    # The lock springs open and drops away; two links fly off.
    nodes = [sprite("lock", FX + "lock_open.png", position=[18, -18], scale=0.6)]
    tracks = [
        track("lock", "position", [key(0, [18, -18], "quadIn"), key(POP - 1, [26, -64])]),
        track("lock", "rotation", [key(0, 0, "quadIn"), key(POP - 1, 28)]),
        track("lock", "opacity", [key(0, 255), key(POP // 2, 255), key(POP - 1, 0)]),
    ]
    n, t = pieces(FX + "chain_link.png", None, count=4, reach=44, phase=45)
    return layout("Node_Effect_ADD_ID_2", nodes + n, effect_timeline(tracks + t))


def ice_forming_layout():
    """Frost closes in over an element (ice_form_1, then ice_form_2); the
    element turns into ice when the last frame is reached."""
    last = 29
    nodes = [sprite("frost", FX + "ice_form_1.png", opacity=0, scale=0.8)]
    tracks = [
        track("frost", "picture", [key(0, FX + "ice_form_1.png", "hold"), key(15, FX + "ice_form_2.png", "hold")]),
        track("frost", "scale", [key(0, 0.8, "backOut"), key(14, 1.0), key(last, 1.0)]),
        track("frost", "opacity", [key(0, 0, "quadOut"), key(10, 255), key(last, 255)]),
    ]
    return layout("Node_Effect_ID_17_IceOpear", nodes, effect_timeline(tracks, last))


# ------------------------------------------------- tool and booster effects


def booster_effect(words):
    """The effect layout's name of the booster in these words ("magnet")."""
    return tables.layout_name(tables.booster(words)["effectLayout"])


def tool_effect_layouts():
    out = {}
    # Two line tools: the whole row and the whole column of the tapped cell.
    n1, t1 = sweep("row", False, tint=lighten(BLUE, 0.2), light=False, alpha=210)
    n2, t2 = sweep("col", True, tint=lighten(BLUE, 0.2), light=False, alpha=210)
    n3, t3 = sweep_heads("row", False)
    n4, t4 = sweep_heads("col", True)
    out["Node_Tool_RowCol"] = (n1 + n2 + n3 + n4, t1 + t2 + t3 + t4, POP - 1)
    # Two bombs: a 7 x 7 blast (532 points) with a shockwave.
    n1, t1 = grow("blast", FX + "blast.png", (255, 170, 60), start=0.5, end=7 * 76 / 228.0, last=28, alpha=200)
    n2, t2 = grow("wave", FX + "shockwave.png", (230, 110, 20), start=0.2, end=7 * 76 / 256.0, first=4, last=35,
                  alpha=220, light=False)
    out["Node_Tool_Exp7"] = (n1 + n2, t1 + t2, 35)
    # A bomb and a line tool: three rows and three columns.
    nodes, tracks = [], []
    for k, off in enumerate((-76, 0, 76)):
        # the middle band brightest, the outer two softer: a wide beam, not a white sheet
        alpha = 210 if off == 0 else 150
        n, t = sweep(f"row_{k}", False, off, tint=(240, 140, 20), light=False, alpha=alpha)
        nodes, tracks = nodes + n, tracks + t
        n, t = sweep(f"col_{k}", True, off, tint=(240, 140, 20), first=4, last=POP + 3, light=False, alpha=alpha)
        nodes, tracks = nodes + n, tracks + t
    n, t = grow("blast", FX + "blast.png", (255, 170, 60), start=0.4, end=1.2, last=16, alpha=190)
    out["Node_Tool_Row3Col3"] = (n + nodes, t + tracks, POP + 3)
    # Two colour tools: a flash over the whole board and a shockwave.
    # Two colour tools: a warm flash at their cell, and three shockwaves of
    # colour that cross the whole board one after the other (no white sheet).
    n1, t1 = grow("flash", FX + "burst_flash.png", GOLD, start=0.6, end=BOARD / 96.0, last=24, alpha=200)
    nodes, tracks = n1, t1
    for k, (colour, first) in enumerate(((ELEMENT_RGB[2], 4), (ELEMENT_RGB[6], 10), (ELEMENT_RGB[5], 16))):
        n, t = grow(f"wave_{k}", FX + "shockwave.png", colour, start=0.2, end=2 * BOARD / 256.0, first=first,
                    last=41, alpha=220, light=False)
        nodes, tracks = nodes + n, tracks + t
    out["Node_Tool_ChangeClear"] = (nodes, tracks, 41)
    # Boosters, placed by the level scene: the drill on the target cell, the
    # train at column 0 of its row, the brush at row 8 of its column, the
    # magnet and the bucket on the target cell.
    drill = [sprite("drill", FX + "booster_drill.png", position=[0, 60], scale=0.6)]
    drill_t = [track("drill", "position", [key(0, [0, 90], "quadIn"), key(16, [0, 30]), key(29, [0, 24])]),
               track("drill", "rotation", [key(0, -8, "sineInOut"), key(8, 8, "sineInOut"), key(16, -8, "sineInOut"),
                                           key(24, 8)]),
               track("drill", "opacity", [key(0, 255), key(22, 255), key(29, 0)])]
    n, t = grow("ring", FX + "burst_ring.png", STEEL, start=0.2, end=0.9, first=16, last=29)
    out[booster_effect("drill")] = (drill + n, drill_t + t, 29)
    train = [sprite("train", FX + "train.png", position=[-100, 10], scale=0.7)]
    train_t = [track("train", "position", [key(0, [-100, 10], "sineIn"), key(35, [8 * 76 + 100, 10])]),
               track("train", "opacity", [key(0, 255), key(31, 255), key(35, 0)])]
    n, t = sweep("trail", False, 0, tint=WHITE, first=6, last=35)
    out[booster_effect("train")] = (n + train, t + train_t, 35)
    brush = [sprite("brush", FX + "booster_brush.png", position=[0, -100], scale=0.6)]
    brush_t = [track("brush", "position", [key(0, [0, -100], "sineIn"), key(35, [0, 8 * 76 + 100])]),
               track("brush", "opacity", [key(0, 255), key(31, 255), key(35, 0)])]
    n, t = sweep("trail", True, 0, tint=ELEMENT_RGB[6], first=6, last=35)
    out[booster_effect("brush")] = (n + brush, t + brush_t, 35)
    magnet = [sprite("magnet", FX + "booster_magnet.png", scale=0.7)]
    magnet_t = [track("magnet", "scale", [key(0, 0.2, "backOut"), key(10, 0.7), key(36, 0.7), key(41, 0.9)]),
                track("magnet", "opacity", [key(0, 255), key(36, 255), key(41, 0)])]
    n, t = grow("pull", FX + "shockwave.png", ELEMENT_RGB[5], start=2.5, end=0.2, last=36, ease="quadIn")
    out[booster_effect("magnet")] = (n + magnet, t + magnet_t, 41)
    bucket = [sprite("bucket", FX + "booster_bucket.png", scale=0.7)]
    bucket_t = [track("bucket", "scale", [key(0, 0.2, "backOut"), key(10, 0.7), key(35, 0.7)]),
                track("bucket", "rotation", [key(0, 0, "sineInOut"), key(16, -40, "sineInOut"), key(24, 0)]),
                track("bucket", "opacity", [key(0, 255), key(28, 255), key(35, 0)])]
    n, t = grow("splash", FX + "paint_splash.png", start=0.3, end=2.4, first=14, last=35)
    out[booster_effect("bucket")] = (bucket + n, bucket_t + t, 35)
    return {f"elements_effect/{name}.csb": layout(name, nodes, effect_timeline(tracks, last))
            for name, (nodes, tracks, last) in out.items()}


BEAM = 255          # points: the beam's length along its x axis before scaling
BEAM_ARRIVES = 15   # frame of its "removeself" event: the beam reaches its target


def beam_layout(tool_id):
    """Light beam of the colour tool tool_id: a beam of its colour grows from
    the tool to the target along +x; the board clears the target at "removeself"."""
    c = colour_of_kind(tool_id)
    last = BEAM_ARRIVES + 3
    nodes = [
        # the beam in its colour (added light of any colour turns white on the
        # pale tray); the spark at its head is the light
        sprite("beam", FX + f"light_beam_{c}.png", anchor=[0, 0.5], scale=[0, 1], opacity=230),
        sprite("spark", FX + "particle_sparkle.png", scale=1.2, blend="add"),
    ]
    tracks = [
        track("beam", "scale", [key(0, [0, 1], "quadOut"), key(BEAM_ARRIVES, [1, 1])]),
        track("spark", "position", [key(0, [0, 0], "quadOut"), key(BEAM_ARRIVES, [BEAM, 0])]),
        track("spark", "rotation", [key(0, 0), key(last, 180)]),
        track("", "event", [key(BEAM_ARRIVES, "removeself")]),
    ]
    return layout(f"Node_Effect_ID_{tool_id}_Light", nodes, effect_timeline(tracks, last))


# ----------------------------------------------------------------------- main

def all_layouts():
    out = {}
    blank = tables.kind("ELEMENT_BLANK")
    for i in range(blank, tables.LAST_ID + 1):
        out[f"elements2/Node_Element_ID_{i}.csb"] = element_layout(i)
    for a in OVERLAYS:
        out[f"elements2/Node_Element_ADD_ID_{a}.csb"] = overlay_layout(a)
    for i in range(blank + 1, tables.LAST_ID + 1):
        out[f"elements_effect/Node_Effect_ID_{i}.csb"] = effect_layout(i)
    for a in OVERLAYS:
        out[f"elements_effect/Node_Effect_ADD_ID_{a}.csb"] = overlay_effect_layout(a)
    out["elements_effect/Node_Effect_ID_17_IceOpear.csb"] = ice_forming_layout()
    out.update(tool_effect_layouts())
    for t in tables.ids("ELEMENT_TOOL_CHANGE"):
        out[f"elements_effect/Node_Effect_ID_{t}_Light.csb"] = beam_layout(t)
    return out


if __name__ == "__main__":
    sys.exit(run("elements.py", __doc__, all_layouts))
