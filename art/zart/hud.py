"""Pictures of the level screen that the other modules do not draw: the goal
panel of the HUD (four slots 70 points apart, the spacing of the goal
landing points), the plate under the bottom buttons, the glow round the board
while a booster is aimed, and the soft glows under a group that would make a
tool (the calm tool previews)."""

from .style import INK
from .svg import Svg, num

U = "pictures/ui/hud/"
B = "pictures/board/"
PANEL_CREAM = "#FFF8E8"


def goal_panel():
    """The cream panel behind the four goal slots (the slots move with their
    icons: one or three goals are centred), tall enough for the icons and the
    counts under them; 300 x 124."""
    w, h = 300, 124
    svg = Svg(w, h)
    svg.add(f'<rect x="4" y="10" width="{w - 8}" height="{h - 14}" rx="28" fill="{INK}" opacity="0.25"/>')
    svg.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="28" fill="{PANEL_CREAM}" '
            f'stroke="{INK}" stroke-width="3.5"/>')
    return svg


def bottom_plate():
    """The soft plate the bottom row (pause, head, boosters) stands on: 720 x 200."""
    w, h = 720, 200
    svg = Svg(w, h)
    svg.add(f'<rect x="-40" y="24" width="{w + 80}" height="{h}" rx="60" fill="{INK}" opacity="0.12"/>')
    svg.add(f'<rect x="-40" y="18" width="{w + 80}" height="{h}" rx="60" '
            f'fill="{svg.lin([(0, "#FFFFFF", 0.72), (1, "#FFFFFF", 0.45)])}" stroke="#FFFFFF" '
            f'stroke-width="4" stroke-opacity="0.9"/>')
    return svg


def aim_glow():
    """A warm glow along the edge of the board tray (drawn additively behind it)
    while a booster waits for its target: 760 x 760."""
    w = 760
    svg = Svg(w, w)
    blur = svg.blur(9)
    svg.add(f'<rect x="22" y="22" width="{w - 44}" height="{w - 44}" rx="40" fill="none" stroke="#FFD45A" '
            f'stroke-width="18" opacity="0.9" filter="{blur}"/>')
    return svg


# The preview glows: a soft halo in the light of the tool a group would
# make, shaped after it. Drawn under each member, the halos of a group merge.
PREVIEW_GLOWS = {
    "row": ((94, 68), "#2F8FE0", "wide and blue: the row tool's line runs sideways"),
    "col": ((68, 94), "#2F8FE0", "tall and blue: the column tool's line runs up and down"),
    "bomb": ((86, 86), "#E8590C", "round and deep orange: the bomb (darker than the warm pieces, so it shows on them in every kind of colour vision)"),
    "color": ((94, 94), "#D8409F", "round, magenta with a white core: the colour tool"),
}


def preview_glow(kind):
    (w, h), colour, _ = PREVIEW_GLOWS[kind]
    svg = Svg(w, h)
    if kind == "color":
        stops = [(0, "#FFFFFF", 0.0), (0.5, "#FFFFFF", 0.8), (0.7, colour, 0.85), (1, colour, 0)]
    else:
        stops = [(0, colour, 0.0), (0.5, colour, 0.55), (0.72, colour, 0.8), (1, colour, 0)]
    svg.add(f'<rect x="0" y="0" width="{w}" height="{h}" rx="{num(min(w, h) * 0.34)}" fill="{svg.rad(stops)}"/>')
    return svg


def all_pictures():
    out = [
        (f"{U}goal_panel.png", goal_panel(), "HUD goal panel behind the four goal slots"),
        (f"{U}bottom_plate.png", bottom_plate(), "soft plate under the HUD's bottom row (pause, head, boosters)"),
        (f"{U}aim_glow.png", aim_glow(), "warm glow round the board tray while a booster is aimed (Panel_tool_bg)"),
    ]
    for kind, (_, _, what) in PREVIEW_GLOWS.items():
        out.append((f"{B}preview_glow_{kind}.png", preview_glow(kind),
                    f"tool preview glow under each member of a group that would make a {kind} tool; {what}"))
    return out
