"""The game's vocabularies for the art generators: element kinds, overlays,
colours and boosters, read from the JSON tables beside this file (the same
tables the game's C++ headers are generated from, by make_headers.py).

    import tables as v
    v.kind("ELEMENT_ICE")             -> 17
    v.family_of(24)["constant"]       -> "ELEMENT_COLOR_BLOCK"
    v.member(24)                      -> 1 (its colour)
    v.picture_name(24)                -> "stone_color_1"
    v.booster("magnet")["effectLayout"]
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def _load(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return json.load(f)


KINDS = _load("kinds.json")
FAMILIES = KINDS["families"]
OVERLAYS = KINDS["overlays"]
COLOURS = KINDS["colours"]
BOOSTERS = _load("boosters.json")["boosters"]

_BY_CONSTANT = {f["constant"]: f for f in FAMILIES}
_OVERLAY_BY_CONSTANT = {o["constant"]: o for o in OVERLAYS}

FIRST_ID = min(f["first"] for f in FAMILIES)  # -1: no cell
LAST_ID = max(f["last"] for f in FAMILIES)    # the largest colour id


def family(constant):
    """The family named by its constant ("ELEMENT_COLOR_BOX")."""
    return _BY_CONSTANT[constant]


def kind(constant):
    """The first colour id of a family, or an overlay's add-id, by constant."""
    if constant in _OVERLAY_BY_CONSTANT:
        return _OVERLAY_BY_CONSTANT[constant]["id"]
    return _BY_CONSTANT[constant]["first"]


def ids(constant):
    """The colour ids of a family, in order."""
    f = _BY_CONSTANT[constant]
    return range(f["first"], f["last"] + 1)


def family_of(i):
    for f in FAMILIES:
        if f["first"] <= i <= f["last"]:
            return f
    raise ValueError(f"no element kind {i}")


def member(i):
    """The number of colour id i within its family, from 1: its colour (1..6)
    for the coloured families, its layers for the layered block."""
    return i - family_of(i)["first"] + 1


def colour_of(i):
    """The colour (1..6) of a coloured kind; 0 for every other kind."""
    f = family_of(i)
    return member(i) if f.get("numbered") == "ByColour" else 0


def picture_name(i):
    """The board picture of colour id i, without folder and extension."""
    f = family_of(i)
    pic = f["picture"]
    if pic is None:
        raise ValueError(f"element kind {i} has no picture")
    if "*" not in pic:
        return pic
    if f.get("numbered") == "ByMember":
        return pic.replace("*", f["memberPictures"][member(i) - 1])
    return pic.replace("*", str(member(i)))


def goal_kind(i):
    """The goal kind a clear of colour id i reports."""
    g = family_of(i)["goal"]
    if g in ("self", "none"):
        return i
    return kind(g)


def booster(words_or_id):
    """A booster by its id or its words ("magnet")."""
    for b in BOOSTERS:
        if b["id"] == words_or_id or b["words"] == words_or_id:
            return b
    raise ValueError(f"no booster {words_or_id}")


def layout_name(path):
    """"elements_effect/Node_Bt_Tools_2.csb" -> "Node_Bt_Tools_2"."""
    return os.path.splitext(os.path.basename(path))[0]
