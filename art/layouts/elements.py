#!/usr/bin/env python3
"""Writes the board element layouts and their clear effects:

  res/elements2/Node_Element_ID_<0..50>.csb      the look of every colour id
  res/elements2/Node_Element_ADD_ID_<1..2>.csb   the bubble and the lock
  res/elements_effect/Node_Effect_ID_<1..50>.csb clear effect of every colour id
  res/elements_effect/Node_Effect_ADD_ID_<1..2>.csb
  res/elements_effect/Node_Effect_ID_17_IceOpear.csb   an element freezing

Layouts are JSON (see docs/LAYOUTS.md); the pictures are the board pictures
of art/zart/board.py under res/pictures/board/. Standard library only:

  python3 art/layouts/elements.py [--res DIR] [--check]

--check only compares: it lists the files that would change and exits 1 if any.

Element timelines (60 frames a second):
  animation0         normal look (still)
  animation1..4      tool previews on a group that would make a row tool, a
                     column tool, a bomb, a colour tool: a small badge in the
                     corner that swells gently (1.5 s a breath). On tools,
                     animation1 is the dashed ring of tools that fire together.
  animation5..10     jewels only: the jewel showing colour 1..6 (the board
                     changes a jewel's colour by playing these on its layout)
Clear effects run once from frame 0 and end on their last frame.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
B = "pictures/board/"
DOT = "pictures/fx/particle_dot.png"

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

GOODS = {30: "acorn", 31: "mushroom", 32: "crown", 33: "bird"}


def picture_of(i):
    """The board picture of colour id i (0..50)."""
    if i == 0:
        return B + "blank.png"
    if 1 <= i <= 6:
        return B + f"color_{i}.png"
    if i == 7:
        return B + "tool_row.png"
    if i == 8:
        return B + "tool_col.png"
    if i == 9:
        return B + "tool_bomb.png"
    if 10 <= i <= 15:
        return B + f"tool_color_{i - 9}.png"
    if i == 16:
        return B + "wood_crate.png"
    if i == 17:
        return B + "ice.png"
    if 18 <= i <= 22:
        return B + f"layer_{i - 17}.png"
    if i == 23:
        return B + "stone.png"
    if 24 <= i <= 29:
        return B + f"stone_color_{i - 23}.png"
    if 30 <= i <= 33:
        return B + f"goods_{GOODS[i]}.png"
    if i == 34:
        return B + "steel.png"
    if i == 35:
        return B + "box.png"
    if 36 <= i <= 41:
        return B + f"box_color_{i - 35}.png"
    if i == 42:
        return B + "slate.png"
    if i == 43:
        return B + "shell.png"
    if i == 44:
        return B + "shell_double.png"
    if 45 <= i <= 50:
        return B + f"jewel_{i - 44}.png"
    raise ValueError(i)


def shard_rgb(i):
    """Colour of the shards an element of colour id i leaves when it goes."""
    for first in (1, 10, 24, 36, 45):
        if first <= i <= first + 5:
            return ELEMENT_RGB[i - first + 1]
    if i in (7, 8, 9):
        return BLUE
    if i == 16:
        return WOOD
    if i == 17:
        return ICE
    if 18 <= i <= 23:
        return STONE
    if 30 <= i <= 33:
        return GOLD
    if i == 34:
        return STEEL
    if i == 35:
        return KRAFT
    if i == 42:
        return SLATE
    if i in (43, 44):
        return SHELL
    return WHITE


# ------------------------------------------------------------------ helpers

def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return k


def track(node, prop, keys):
    t = {"property": prop, "keys": keys}
    if node:
        t["node"] = node
    return t


def sprite(name, picture, **extra):
    n = {"type": "Sprite", "name": name, "picture": picture}
    n.update(extra)
    return n


def layout(name, children, timeline=None):
    doc = {"version": 1, "root": {"type": "Node", "name": name, "children": children}}
    if timeline:
        doc["timeline"] = timeline
    return doc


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
    tool = 7 <= i <= 15
    jewel = 45 <= i <= 50
    children = [sprite("body", picture_of(i))]
    tracks = []
    if tool:
        # Tools that would fire together wear a dashed ring that breathes.
        children.append(sprite("badge", B + "preview_combo.png", visible=False))
    else:
        # The badge sits in the lower right corner, over the outline.
        children.append(sprite("badge", B + "preview_row.png", position=[21, -21], visible=False))
    vis, pic, scale, opacity = [], [], [], []
    for name, s, e in frames:
        n = int(name[len("animation"):])
        shows = 1 <= n <= 4
        vis.append(key(s, shows, "hold"))
        if shows and not tool:
            pic.append(key(s, B + f"preview_{PREVIEWS[n - 1]}.png", "hold"))
        if shows:
            mid = s + (e - s) // 2
            if tool:
                opacity += [key(s, 255, "sineInOut"), key(mid, 140, "sineInOut"), key(e, 255, "hold")]
            else:
                scale += [key(s, 1.0, "sineInOut"), key(mid, 1.14, "sineInOut"), key(e, 1.0, "hold")]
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
        for name, s, _ in frames[5:]:
            body.append(key(s, picture_of(40 + int(name[len("animation"):])), "hold"))
        tracks.append(track("body", "picture", body))
    timeline = {
        "lastFrame": frames[-1][2],
        "animations": [{"name": n, "start": s, "end": e} for n, s, e in frames],
        "tracks": tracks,
    }
    return layout(f"Node_Element_ID_{i}", children, timeline)


def overlay_layout(add_id):
    picture = {1: B + "bubble.png", 2: B + "lock.png"}[add_id]
    return layout(f"Node_Element_ADD_ID_{add_id}", [sprite("overlay", picture)])


# --------------------------------------------------------------- clear effects

POP = 24  # frames of a clear effect (0.4 s)


def shards(rgb, count=6, reach=46, size=0.55, phase=0.0):
    """Small dots that fly out of the cell and fade."""
    nodes, tracks = [], []
    for k in range(count):
        a = math.radians(phase + 360.0 * k / count)
        name = f"shard_{k}"
        nodes.append(sprite(name, DOT, color=list(rgb), scale=size))
        end = [round(reach * math.cos(a), 1), round(reach * math.sin(a), 1)]
        tracks += [
            track(name, "position", [key(0, [0, 0], "quadOut"), key(POP - 1, end)]),
            track(name, "scale", [key(0, size, "quadIn"), key(POP - 1, 0.15)]),
            track(name, "opacity", [key(0, 255), key(POP * 2 // 3, 255), key(POP - 1, 0)]),
        ]
    return nodes, tracks


def effect_timeline(tracks, last=POP - 1):
    return {"lastFrame": last, "animations": [{"name": "animation0", "start": 0, "end": last}], "tracks": tracks}


def pop(picture, grow=1.45):
    """The element itself swells and fades where it was."""
    return [sprite("pop", picture)], [
        track("pop", "scale", [key(0, 1.0, "quadOut"), key(POP - 1, grow)]),
        track("pop", "opacity", [key(0, 230), key(POP - 1, 0)]),
    ]


def streak(vertical):
    """A bright line along the row (or column) a line tool clears."""
    long = 684 / 32.0

    def size(along, across):
        return [across, along] if vertical else [along, across]

    return [sprite("streak", DOT, color=list(WHITE))], [
        track("streak", "scale", [key(0, size(0.5, 0.6), "quadOut"), key(8, size(long, 0.9)),
                                  key(POP - 1, size(long, 0.2))]),
        track("streak", "opacity", [key(0, 255), key(12, 255), key(POP - 1, 0)]),
    ]


def blast():
    """A ring of light that grows over the 3 x 3 square of a bomb."""
    return [sprite("blast", DOT, color=list(GOLD))], [
        track("blast", "scale", [key(0, 1.0, "quadOut"), key(POP - 1, 7.2)]),
        track("blast", "opacity", [key(0, 255), key(POP - 1, 0)]),
    ]


def effect_layout(i):
    nodes, tracks = pop(picture_of(i))
    more, more_tracks = shards(shard_rgb(i), phase=30 if i % 2 else 0)
    nodes += more
    tracks += more_tracks
    if i in (7, 8):
        s, st = streak(i == 8)
        nodes, tracks = s + nodes, st + tracks
    if i == 9:
        s, st = blast()
        nodes, tracks = s + nodes, st + tracks
    return layout(f"Node_Effect_ID_{i}", nodes, effect_timeline(tracks))


def overlay_effect_layout(add_id):
    if add_id == 1:
        # The bubble bursts: it swells, fades and sprays white droplets.
        nodes, tracks = pop(B + "bubble.png", grow=1.7)
        more, more_tracks = shards(WHITE, count=8, reach=52, size=0.4)
        return layout("Node_Effect_ADD_ID_1", nodes + more, effect_timeline(tracks + more_tracks))
    # The lock falls off: it drops, tilts and fades.
    nodes = [sprite("lock", B + "lock.png")]
    tracks = [
        track("lock", "position", [key(0, [0, 0], "quadIn"), key(POP - 1, [6, -44])]),
        track("lock", "rotation", [key(0, 0, "quadIn"), key(POP - 1, 24)]),
        track("lock", "opacity", [key(0, 255), key(POP // 2, 255), key(POP - 1, 0)]),
    ]
    return layout("Node_Effect_ADD_ID_2", nodes, effect_timeline(tracks))


def ice_forming_layout():
    """Ice grows over an element; the element turns into ice at the last frame."""
    last = 29
    nodes = [sprite("ice", B + "ice.png", opacity=0, scale=0.5)]
    tracks = [
        track("ice", "scale", [key(0, 0.5, "backOut"), key(last, 1.0)]),
        track("ice", "opacity", [key(0, 0, "quadOut"), key(last, 235)]),
    ]
    more, more_tracks = shards(ICE, count=4, reach=34, size=0.35, phase=45)
    # The frost sparkles converge instead of flying out.
    for t in more_tracks:
        if t["property"] == "position":
            t["keys"] = [dict(t["keys"][1], frame=0, ease="quadIn"), dict(t["keys"][0], frame=last)]
        else:
            t["keys"] = [dict(k, frame=min(k["frame"], last)) for k in t["keys"]]
    return layout("Node_Effect_ID_17_IceOpear", nodes + more, effect_timeline(tracks + more_tracks, last))


# ----------------------------------------------------------------------- main

def all_layouts():
    out = {}
    for i in range(0, 51):
        out[f"elements2/Node_Element_ID_{i}.csb"] = element_layout(i)
    for a in (1, 2):
        out[f"elements2/Node_Element_ADD_ID_{a}.csb"] = overlay_layout(a)
    for i in range(1, 51):
        out[f"elements_effect/Node_Effect_ID_{i}.csb"] = effect_layout(i)
    for a in (1, 2):
        out[f"elements_effect/Node_Effect_ADD_ID_{a}.csb"] = overlay_effect_layout(a)
    out["elements_effect/Node_Effect_ID_17_IceOpear.csb"] = ice_forming_layout()
    return out


def pictures_used(doc):
    found = set()

    def walk(node):
        if node.get("picture"):
            found.add(node["picture"])
        for c in node.get("children", []):
            walk(c)

    walk(doc["root"])
    for t in doc.get("timeline", {}).get("tracks", []):
        if t["property"] == "picture":
            found.update(k["value"] for k in t["keys"])
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--res", default=os.path.join(ROOT, "res"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    layouts = all_layouts()
    changed, missing = [], set()
    for name, doc in sorted(layouts.items()):
        text = json.dumps(doc, indent=1) + "\n"
        path = os.path.join(args.res, name)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            changed.append(name)
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
        for p in pictures_used(doc):
            if not os.path.exists(os.path.join(args.res, p)):
                missing.add(p)
    for p in sorted(missing):
        print(f"elements.py: picture not in {args.res}: {p}", file=sys.stderr)
    if args.check:
        for n in changed:
            print(f"out of date: {n}")
        return 1 if changed else 0
    print(f"elements.py: {len(layouts)} layouts, {len(changed)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
