"""What the layout generators of this folder share: the node and timeline
builders, the pictures and digit atlases they all name, and the writer that
turns a table of layouts into files under res/ (or only compares, --check).

Each generator builds a dict {file name under res/: layout document} and calls
run(); see docs/LAYOUTS.md for the format. Standard library only.
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The game's vocabularies (element kinds, boosters): `import tables`.
sys.path.insert(0, os.path.join(ROOT, "art", "vocabulary"))
U = "pictures/ui/"
BTN = U + "buttons/"
INK = [30, 34, 56]
WHITE = [255, 255, 255]
WHITE_DIGITS = {"atlas": "pictures/digits/digits_white.png", "cellWidth": 34, "cellHeight": 46, "firstChar": "/"}
GOLD_DIGITS = {"atlas": "pictures/digits/digits_gold.png", "cellWidth": 44, "cellHeight": 60, "firstChar": "/"}
DARK_DIGITS = {"atlas": "pictures/digits/digits_dark.png", "cellWidth": 34, "cellHeight": 46, "firstChar": "/"}
SMALL_DIGITS = {"atlas": "pictures/digits/digits_small.png", "cellWidth": 22, "cellHeight": 30, "firstChar": "/"}
# Titles are set in a rounded display face beside the rounded digits and logo;
# the other texts in the engine's DejaVu Sans Bold, which reads better small.
TITLE_FONT = "fonts/Comfortaa-Bold.ttf"
# A title sits on the middle of its ribbon's band (ribbon_plain.png: the band's
# middle is 18 points above the picture's centre, at scale 1).
RIBBON_TITLE_DY = 18


# ------------------------------------------------------------------ builders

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


def sprite(name, picture, position=None, **extra):
    """A picture; without a position it sits at its parent's origin."""
    n = {"type": "Sprite", "name": name, "picture": picture}
    if position is not None:
        n["position"] = list(position)
    n.update(extra)
    return n


def button(name, look, position, **extra):
    """A button of the common looks: pictures/ui/buttons/btn_<look>[_pressed|_disabled].png."""
    n = {"type": "Button", "name": name, "normal": BTN + f"btn_{look}.png",
         "pressed": BTN + f"btn_{look}_pressed.png", "disabled": BTN + f"btn_{look}_disabled.png",
         "position": list(position)}
    n.update(extra)
    return n


def atlas(name, digits, text, position, **extra):
    """A number drawn from a digit atlas (one of the *_DIGITS above)."""
    n = {"type": "AtlasLabel", "name": name, "text": text, "position": list(position)}
    n.update(digits)
    n.update(extra)
    return n


def embedded(name, file, position, **extra):
    """Another layout file placed as a node."""
    n = {"type": "Layout", "name": name, "file": file, "position": list(position)}
    n.update(extra)
    return n


def layout(name, children, timeline=None, **root_extra):
    """A layout document whose root is a plain node."""
    root = {"type": "Node", "name": name, "children": children}
    root.update(root_extra)
    doc = {"version": 1, "root": root}
    if timeline:
        doc["timeline"] = timeline
    return doc


def dialog(name, children, timeline=None):
    """A dialog root: the design area anchored at its centre, so the opening
    effect grows it from the middle of the screen."""
    doc = {"version": 1, "root": {"type": "Node", "name": name, "size": [720, 1280], "anchor": [0.5, 0.5],
                                  "position": [360, 640], "children": children}}
    if timeline:
        doc["timeline"] = timeline
    return doc


# -------------------------------------------------------------------- writer

def files_used(doc):
    """The files under res/ a layout names: pictures, atlases, embedded
    layouts, and the pictures and sounds its timeline switches to."""
    out = []

    def walk(n):
        for k in ("picture", "normal", "pressed", "disabled", "atlas", "file"):
            if k in n:
                out.append(n[k])
        for c in n.get("children", []):
            walk(c)
    walk(doc["root"])
    for t in doc.get("timeline", {}).get("tracks", []):
        if t["property"] in ("picture", "sound"):
            out += [k["value"] for k in t["keys"]]
    return out


def run(script, description, layouts_of):
    """The command line of a generator: [--res DIR] [--check].

    Writes every layout of layouts_of() that differs from its file (--check
    only lists them and exits 1 if any) and names each file a layout uses that
    is neither in res/ nor one of the layouts written (exit 1)."""
    ap = argparse.ArgumentParser(description=description.split("\n")[0])
    ap.add_argument("--res", default=os.path.join(ROOT, "res"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    layouts = layouts_of()
    changed, missing = [], set()
    for name, doc in sorted(layouts.items()):
        body = json.dumps(doc, indent=1) + "\n"
        path = os.path.join(args.res, name)
        old = open(path).read() if os.path.exists(path) else None
        if old != body:
            changed.append(name)
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(body)
        for p in files_used(doc):
            if not os.path.exists(os.path.join(args.res, p)) and p not in layouts:
                missing.add(p)
    for p in sorted(missing):
        print(f"{script}: file not in {args.res}: {p}", file=sys.stderr)
    if args.check:
        for n in changed:
            print(f"out of date: {n}")
        return 1 if changed else 0
    print(f"{script}: {len(layouts)} layouts, {len(changed)} written")
    return 1 if missing else 0
