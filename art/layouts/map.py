#!/usr/bin/env python3
"""Writes the layouts of the level map and of the screens opened from it:

  res/Scene_Map_ScrollView.csb       the map: 200 level items on the path of
                                     art/zart/map.py, the landscape pictures,
                                     the moving pieces, the lives and the buttons
  res/Node_Level_Item.csb            one level item: button, number, stars
  res/Node_Level_Open.csb            a level opening: its padlock shakes and breaks
  res/Node_Level_Item_Effect.csb     the current-level marker (the mascot pin)
  res/Node_Level_Item_Effect_D.csb   the glow behind the current level
  res/Scene_Level_Requst.csb         level entry: number, goals, reward box, play
  res/Node_Box.csb                   the reward box ("animation0" waits, "animation1" opens)
  res/Node_Box_Cover.csb             the locked box ("animation0")
  res/Layer_Hp_Bag.csb               lives refill: the bag of lives
  res/Node_hp_bag_ani.csb            the bag ("stand", "exp")
  res/Layer_Map_Set.csb              settings: the panel waits outside the right edge
  res/Layer_rate.csb                 rating screen

Layouts are JSON (see docs/LAYOUTS.md). The map's geometry: the scroll
view's inner container is 17 920 points high and the panel "Panel_bg_map"
sits 3200 points up in it, so an item at panel height y is at y + 3200 in the
container; level 1 is at the bottom. Standard library only:

  python3 art/layouts/map.py [--res DIR] [--check]

--check only compares: it lists the files that would change and exits 1 if any.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import (BTN, DARK_DIGITS, GOLD_DIGITS, SMALL_DIGITS, U, WHITE_DIGITS, atlas, button,  # noqa: E402
                    dialog, embedded, key, layout, run, sprite, track)
from zart import map as landmap  # noqa: E402

M = U + "map/"


# ------------------------------------------------------------------ helpers

def tap_area(name, position, size):
    """A button that draws nothing: what lies under it shows where to tap."""
    return {"type": "Button", "name": name, "normal": U + "tap_area.png", "position": position, "size": size}


def breathe(node, prop, low, high, frames, start=0):
    """A value that swells and settles once per `frames`, softly."""
    half = frames // 2
    return track(node, prop, [key(start, low, "sineInOut"), key(start + half, high, "sineInOut"),
                              key(start + frames - 1, low)])


# ------------------------------------------------------------------ level items

STAR_X = [-27, 0, 27]
STAR_Y = [4, -3, 4]
STAR_TURN = [-14, 0, 14]


def level_item():
    stars = []
    for k in range(3):
        stars.append(sprite(f"Sprite_StarOff_{k}", U + "star_map_empty.png", [STAR_X[k], STAR_Y[k]],
                            rotation=STAR_TURN[k]))
    for k in range(3):
        stars.append(sprite(f"Sprite_StarOn_{k}", U + "star_map.png", [STAR_X[k], STAR_Y[k]],
                            rotation=STAR_TURN[k]))
    return layout("Node_Level_Item", [
        {"type": "Button", "name": "Button_0", "normal": M + "level_open.png",
         "pressed": M + "level_open_pressed.png", "disabled": M + "level_locked.png", "position": [0, 0]},
        atlas("AtlasLabel_Lv", SMALL_DIGITS, "1", [0, 4]),
        {"type": "Node", "name": "Node_layer_stars", "position": [0, -44], "children": stars},
    ])


# The opening of a level: for OPEN_BREAK frames (the marker's move onto it)
# its padlock shakes harder and swells, then breaks: the shackle springs up,
# the body drops, the pale disc puffs away, and light and sparks leave it.
OPEN_BREAK = 30
OPEN_END = 59
OPEN_SHAKE = [(0, 0), (4, -5), (8, 5), (12, -8), (15, 8), (18, -11), (21, 11), (23, -14), (25, 14), (27, -9)]
# (direction in degrees, reach, size) of the sparks, uneven so they never read as a ring
OPEN_SPARKS = [(15, 58, 0.8), (58, 80, 1.1), (98, 64, 0.7), (140, 84, 1.0), (188, 56, 0.75),
               (232, 72, 0.9), (300, 60, 0.65), (338, 78, 1.0)]
FX = "pictures/fx/"


def level_opening():
    """Laid over the item of the level that opens, where it stands; the item's
    own locked look is hidden meanwhile, and it opens on frame OPEN_BREAK."""
    B, E = OPEN_BREAK, OPEN_END
    lock_parts = ["Sprite_disc", "Sprite_shackle", "Sprite_body"]
    children = [sprite("Sprite_ring", FX + "burst_ring.png", [0, 0], scale=0.3, opacity=0, color=[255, 196, 60],
                       blend="add")]
    children += [sprite(name, M + f"level_locked_{name[7:]}.png", [0, 0]) for name in lock_parts]
    tracks = []
    shake = [key(f, a, "sineInOut") for f, a in OPEN_SHAKE] + [key(B - 1, 0, "hold")]
    tracks.append(track("Sprite_disc", "rotation", list(shake)))
    # the lock gathers before it breaks
    tracks.append(track("Sprite_disc", "scale", [key(0, 1.0, "hold"), key(18, 1.0, "quadIn"), key(B - 1, 1.1, "quadOut"),
                                                 key(B + 10, 1.6, "hold")]))
    tracks.append(track("Sprite_disc", "opacity", [key(0, 255, "hold"), key(B, 200, "quadOut"), key(B + 10, 0, "hold")]))
    for name in lock_parts[1:]:
        tracks.append(track(name, "scale", [key(0, 1.0, "hold"), key(18, 1.0, "quadIn"), key(B - 1, 1.1, "hold")]))
    # the shackle springs up and left, the body drops right, both under gravity
    tracks.append(track("Sprite_shackle", "position", [key(0, [0, 0], "hold"), key(B, [0, 0], "quadOut"),
                                                       key(B + 8, [-30, 52], "quadIn"), key(B + 24, [-62, -30], "hold")]))
    tracks.append(track("Sprite_shackle", "rotation", list(shake[:-1]) + [key(B - 1, 0), key(B + 24, -170, "hold")]))
    tracks.append(track("Sprite_body", "position", [key(0, [0, 0], "hold"), key(B, [0, 0], "quadOut"),
                                                    key(B + 6, [24, 18], "quadIn"), key(B + 22, [58, -80], "hold")]))
    tracks.append(track("Sprite_body", "rotation", list(shake[:-1]) + [key(B - 1, 0), key(B + 22, 110, "hold")]))
    for name in lock_parts[1:]:
        tracks.append(track(name, "opacity", [key(0, 255, "hold"), key(B + 10, 255, "sineIn"),
                                              key(B + 24, 0, "hold")]))
    tracks.append(track("Sprite_ring", "scale", [key(0, 0.3, "hold"), key(B, 0.3, "quadOut"), key(B + 14, 1.4, "hold")]))
    tracks.append(track("Sprite_ring", "opacity", [key(0, 0, "hold"), key(B, 230, "quadIn"), key(B + 14, 0, "hold")]))
    for j, (deg, reach, size) in enumerate(OPEN_SPARKS):
        name = f"Sprite_spark_{j}"
        # glints of light in turn with little gold stars, which read on the pale land too
        look = dict(color=[255, 226, 120], blend="add") if j % 2 == 0 else dict(color=[255, 176, 30])
        children.append(sprite(name, FX + ("particle_sparkle.png" if j % 2 == 0 else "particle_star.png"), [0, 0],
                               scale=0.2, opacity=0, **look))
        dx, dy = math.cos(math.radians(deg)) * reach, math.sin(math.radians(deg)) * reach
        tracks += [
            track(name, "position", [key(0, [0, 0], "hold"), key(B, [0, 0], "quadOut"),
                                     key(B + 8, [dx * 0.75, dy * 0.75], "quadIn"), key(B + 20, [dx, dy - 28], "hold")]),
            track(name, "opacity", [key(0, 0, "hold"), key(B, 255, "hold"), key(B + 10, 255, "sineIn"),
                                    key(B + 20, 0, "hold")]),
            track(name, "scale", [key(0, 0.2, "hold"), key(B, 0.2, "quadOut"), key(B + 4, size * 1.2, "sineIn"),
                                  key(B + 20, size * 0.4, "hold")]),
            track(name, "rotation", [key(0, 0, "hold"), key(B, 0), key(B + 20, 120 if j % 2 else -120, "hold")]),
        ]
    return layout("Node_Level_Open", children, {
        "lastFrame": E,
        "animations": [{"name": "animation0", "start": 0, "end": E}],
        "tracks": tracks,
    })


def marker():
    """The mascot pin above the current level, bobbing gently."""
    rest, up = [0, 108], [0, 122]
    return layout("Node_Level_Item_Effect", [
        sprite("Sprite_shadow", U + "glow.png", [0, 30], scale=[0.5, 0.18], color=[30, 34, 56], opacity=70),
        sprite("Sprite_marker", M + "marker.png", rest),
    ], {
        "lastFrame": 89,
        "animations": [{"name": "animation0", "start": 0, "end": 89}],
        "tracks": [
            track("Sprite_marker", "position", [key(0, rest, "sineInOut"), key(45, up, "sineInOut"), key(89, rest)]),
            track("Sprite_shadow", "scale", [key(0, [0.5, 0.18], "sineInOut"), key(45, [0.4, 0.14], "sineInOut"),
                                             key(89, [0.5, 0.18])]),
        ],
    })


def marker_back():
    """The warm glow behind the current level's item."""
    return layout("Node_Level_Item_Effect_D", [
        sprite("Sprite_glow", M + "marker_glow.png", [0, 0]),
    ], {
        "lastFrame": 119,
        "animations": [{"name": "animation0", "start": 0, "end": 119}],
        "tracks": [
            breathe("Sprite_glow", "scale", 0.9, 1.12, 120),
            breathe("Sprite_glow", "opacity", 190, 255, 120),
        ],
    })


# ------------------------------------------------------------------ the map

def hud():
    y = 1212
    return [
        sprite("Sprite_hud_plate", M + "hud_lives.png", [178, y], z=5),
        sprite("Sprite_heart", U + "heart.png", [72, y + 2], scale=1.3, z=5),
        atlas("AtlasLabel_hp", WHITE_DIGITS, "5", [72, y + 4], scale=0.78, z=6),
        atlas("AtlasLabel_time", WHITE_DIGITS, "05/00", [210, y], scale=0.8, z=6),
        sprite("Sprite_full", U + "lives_full.png", [210, y], z=6),
        button("Button_1", "lives", [370, y], scale=0.74, z=6),
        button("Button_0", "settings", [648, y], scale=0.78, z=6),
    ]


def moving_pieces():
    out, tracks = [], []
    for name, (picture, x, v) in sorted(landmap.moving_pieces().items()):
        at = [round(x), round(v - landmap.PANEL_Y)]
        out.append(sprite(name, picture, at, z=-1))
        if name == "Sprite_windmill_sails":
            tracks.append(track(name, "rotation", [key(0, 0), key(479, 359.25)]))
        elif name == "Sprite_boat":
            tracks.append(track(name, "rotation", [key(0, -4, "sineInOut"), key(120, 4, "sineInOut"),
                                                   key(240, -4, "sineInOut"), key(360, 4, "sineInOut"),
                                                   key(479, -4)]))
        elif name == "Sprite_balloon":
            lo, hi = at, [at[0], at[1] + 26]
            tracks.append(track(name, "position", [key(0, lo, "sineInOut"), key(240, hi, "sineInOut"),
                                                   key(479, lo)]))
        elif name.startswith("Sprite_cloud_"):
            far = [at[0] + (40 if name.endswith("0") else -40), at[1]]
            tracks.append(track(name, "position", [key(0, at, "sineInOut"), key(240, far, "sineInOut"),
                                                   key(479, at)]))
    return out, tracks


def map_scene():
    places = landmap.level_places()
    py = landmap.PANEL_Y
    panel = []
    for k in range(1, landmap.TILES + 1):
        centre = (k - 1) * landmap.TILE_H + landmap.TILE_H // 2
        panel.append(sprite(f"Sprite_map_{k}", f"pictures/map/map_{k}.png", [360, centre - py], z=-2))
    pieces, tracks = moving_pieces()
    panel += pieces
    first = [places[0][0], places[0][1] - py]
    panel.append(embedded("ProjectNode_Lv_Effect_d", "Node_Level_Item_Effect_D.csb", first))
    for i, (x, v) in enumerate(places):
        panel.append(embedded(f"ProjectNode_Lv_{i + 1}", "Node_Level_Item.csb", [x, v - py]))
    panel.append(embedded("ProjectNode_Lv_Effect", "Node_Level_Item_Effect.csb", first, z=10))
    scroll = {
        "type": "ScrollView", "name": "ScrollView_map", "position": [0, 0], "size": [720, 1280],
        "innerSize": [720, landmap.INNER_H], "direction": "vertical", "bounce": True, "inertia": True,
        "clip": True, "offset": [0, 0],
        "children": [{"type": "Panel", "name": "Panel_bg_map", "position": [0, py],
                      "size": [720, landmap.INNER_H - py], "children": panel}],
    }
    doc = {"version": 1,
           "_note": "Level map: level 1 at the bottom; an item at panel height y is at y + 3200 in the scroll "
                    "view's inner container (17920 high). Generated by art/layouts/map.py.",
           "root": {"type": "Node", "name": "Scene_Map_ScrollView", "size": [720, 1280],
                    "children": [scroll] + hud()},
           "timeline": {"lastFrame": 479, "animations": [{"name": "animation0", "start": 0, "end": 479}],
                        "tracks": tracks}}
    return doc


# ------------------------------------------------------------------ level entry

TASK_X = [-60, 60, -180, 180]   # goal 1 and 2 in the middle, 3 and 4 outside: a shift of 60 centres 1 or 3 goals


def level_entry():
    tasks = []
    for k in range(4):
        tasks.append(sprite(f"Sprite_Task_{k + 1}", "elements2/element_ID_1.png", [TASK_X[k], 12]))
        tasks.append(atlas(f"AtlasLabel_task_{k + 1}", DARK_DIGITS, "0", [TASK_X[k], -46], scale=0.8))
    tool = {"type": "Node", "name": "Node_Tool", "position": [360, 548], "children": [
        sprite("Sprite_ring", U + "glow.png", [0, 0], scale=0.3, opacity=0),
        sprite("Sprite_hand", "pictures/fx/particle_sparkle.png", [21, -71]),
        sprite("Sprite_tool", "teach_tools/tool_pic_0.png", [0, 0]),
        atlas("AtlasLabel_num", GOLD_DIGITS, "/1", [78, -58], scale=0.8),
    ]}
    return dialog("Scene_Level_Requst", [
        sprite("Sprite_panel", U + "panel_large.png", [360, 640]),
        sprite("Sprite_ribbon", U + "ribbon_plain.png", [360, 1046]),
        sprite("Sprite_flag", U + "level_flag.png", [290, 1056]),
        atlas("AtlasLabel_Lv", GOLD_DIGITS, "1", [390, 1056]),
        button("Button_Close", "close", [650, 1030], scale=0.8),
        sprite("Sprite_goals", M + "goal_strip.png", [360, 836]),
        {"type": "Node", "name": "Node_ui_task", "position": [360, 838], "children": tasks},
        tap_area("Button_Box", [360, 548], [230, 210]),
        embedded("ProjectNode_Box", "Node_Box.csb", [360, 548]),
        embedded("ProjectNode_Box_Cover", "Node_Box_Cover.csb", [360, 548]),
        tool,
        button("Button_Play", "play", [360, 318]),
    ])


def reward_box():
    closed, opened = U + "reward_box.png", U + "reward_box_open.png"
    return layout("Node_Box", [
        sprite("Sprite_glow", U + "glow.png", [0, 0], scale=2.0, opacity=120),
        sprite("Sprite_box", closed, [0, 0]),
        button("Button_Ad", "info", [92, 70], scale=0.5),
        # a tap hint that lives and goes with the box (its own timeline plays from load)
        embedded("ProjectNode_hint", "Node_Click2.csb", [40, -30], scale=0.8, autoPlay="animation0"),
    ], {
        "lastFrame": 179,
        "animations": [{"name": "animation0", "start": 0, "end": 119},
                       {"name": "animation1", "start": 120, "end": 179}],
        "tracks": [
            # waiting: a little wiggle every two seconds, the glow breathing
            track("Sprite_box", "rotation", [key(0, 0, "hold"), key(80, 0, "sineInOut"), key(88, -5, "sineInOut"),
                                             key(96, 5, "sineInOut"), key(104, -3, "sineInOut"),
                                             key(112, 0, "hold"), key(119, 0),
                                             key(120, 0, "sineInOut"), key(130, -7, "sineInOut"),
                                             key(140, 7, "sineInOut"), key(150, 0, "hold"), key(179, 0)]),
            track("Sprite_box", "scale", [key(0, 1, "hold"), key(119, 1),
                                          key(120, 1, "quadOut"), key(150, [1.15, 0.9], "backOut"),
                                          key(160, 1.1, "hold"), key(179, 1.1)]),
            track("Sprite_box", "picture", [key(0, closed), key(120, closed), key(150, opened)]),
            track("Sprite_glow", "opacity", [key(0, 120, "sineInOut"), key(60, 200, "sineInOut"), key(119, 120),
                                             key(120, 160, "quadOut"), key(160, 255, "quadIn"), key(179, 0)]),
            track("Sprite_glow", "scale", [key(0, 2.0, "hold"), key(119, 2.0), key(120, 2.0, "quadOut"),
                                           key(179, 3.2)]),
        ],
    })


def box_cover():
    return layout("Node_Box_Cover", [
        sprite("Sprite_cover", U + "reward_box_locked.png", [0, 0]),
    ], {
        "lastFrame": 179,
        "animations": [{"name": "animation0", "start": 0, "end": 179}],
        "tracks": [
            track("Sprite_cover", "rotation", [key(0, 0, "hold"), key(140, 0, "sineInOut"), key(148, -3, "sineInOut"),
                                               key(156, 3, "sineInOut"), key(164, 0, "hold"), key(179, 0)]),
        ],
    })


# ------------------------------------------------------------------ lives refill

def hp_bag():
    hearts = [sprite(f"Sprite_float_{k}", U + "heart.png", [x, 600], scale=0.45, opacity=0)
              for k, x in enumerate((230, 490, 300))]
    tracks = []
    for k, start in enumerate((0, 30, 60)):
        x = hearts[k]["position"][0]
        tracks.append(track(f"Sprite_float_{k}", "position", [key(0, [x, 600], "hold"), key(start, [x, 600], "sineOut"),
                                                              key(start + 60, [x, 760], "hold"), key(149, [x, 760])]))
        tracks.append(track(f"Sprite_float_{k}", "opacity", [key(0, 0, "hold"), key(start, 0, "sineOut"),
                                                             key(start + 20, 230, "sineIn"), key(start + 60, 0, "hold"),
                                                             key(149, 0)]))
    return dialog("Layer_Hp_Bag", [
        sprite("Sprite_panel", U + "panel_medium.png", [360, 640]),
        sprite("Sprite_ribbon", U + "ribbon_plain.png", [360, 936]),
        sprite("Sprite_title", U + "heart.png", [360, 946]),
    ] + hearts + [
        embedded("ProjectNode_bag", "Node_hp_bag_ani.csb", [360, 640]),
        tap_area("Button_0", [360, 640], [240, 240]),
        button("Button_Ad", "info", [584, 410], scale=0.62),
        embedded("ProjectNode_click", "Node_Click2.csb", [420, 600]),
    ], {"lastFrame": 149, "animations": [{"name": "animation0", "start": 0, "end": 149}], "tracks": tracks})


def hp_bag_ani():
    closed, opened = U + "heart_bag.png", U + "heart_bag_open.png"
    return layout("Node_hp_bag_ani", [
        sprite("Sprite_bag", closed, [0, 0]),
    ], {
        "lastFrame": 165,
        "animations": [{"name": "stand", "start": 0, "end": 89}, {"name": "exp", "start": 90, "end": 165}],
        "tracks": [
            track("Sprite_bag", "scale", [key(0, 1, "sineInOut"), key(45, [1.04, 0.97], "sineInOut"), key(89, 1),
                                          key(90, 1, "quadOut"), key(102, [1.12, 0.86], "quadInOut"),
                                          key(114, [0.92, 1.12], "backOut"), key(130, 1.05, "hold"),
                                          key(165, 1.05)]),
            track("Sprite_bag", "picture", [key(0, closed), key(90, closed), key(114, opened)]),
            track("Sprite_bag", "position", [key(0, [0, 0], "hold"), key(89, [0, 0]), key(90, [0, 0], "quadOut"),
                                             key(114, [0, 16], "bounceOut"), key(140, [0, 0], "hold"),
                                             key(165, [0, 0])]),
        ],
    })


# ------------------------------------------------------------------ settings and rating

SIDE_X = 720 + 240   # the panel waits outside the right edge; the screen slides it 479 to the left


def map_settings():
    return {"version": 1,
            "_note": "Settings: the panel starts outside the right edge; the screen moves it 479 points left.",
            "root": {"type": "Node", "name": "Layer_Map_Set", "size": [720, 1280], "children": [
                sprite("Sprite_panel", M + "side_panel.png", [SIDE_X, 640]),
                sprite("Sprite_ribbon", U + "ribbon_plain.png", [SIDE_X, 990], scale=[0.8, 0.9]),
                sprite("Sprite_gear", BTN + "btn_settings.png", [SIDE_X, 1000], scale=0.7),
                button("Button_Close", "close", [SIDE_X + 184, 962], scale=0.8),
                # the screen shows the switch's state by changing the normal picture
                {"type": "Button", "name": "Button_Sound", "normal": "enginemain/btsoundopen.png",
                 "position": [SIDE_X - 90, 780]},
                {"type": "Button", "name": "Button_Music", "normal": "enginemain/btmusicopen.png",
                 "position": [SIDE_X + 90, 780]},
                sprite("Sprite_stars", U + "rate_stars.png", [SIDE_X, 560], scale=0.72),
                button("Button_Rate", "rate", [SIDE_X, 430], scale=0.9),
            ]}}


def rating():
    return dialog("Layer_rate", [
        sprite("Sprite_panel", U + "panel_medium.png", [360, 620]),
        sprite("Sprite_ribbon", U + "ribbon_plain.png", [360, 915]),
        sprite("Sprite_mascot", U + "mascot_happy.png", [320, 765], scale=0.95),
        sprite("Sprite_thumb", U + "thumb_up.png", [460, 735], rotation=8),
        sprite("Sprite_stars", U + "rate_stars.png", [360, 590]),
        button("Button_0", "close", [636, 896], scale=0.8),
        button("Button_1", "later", [218, 420], scale=0.86),
        button("Button_2", "rate", [502, 420], scale=0.86),
    ])


def all_layouts():
    return {
        "Scene_Map_ScrollView.csb": map_scene(),
        "Node_Level_Item.csb": level_item(),
        "Node_Level_Open.csb": level_opening(),
        "Node_Level_Item_Effect.csb": marker(),
        "Node_Level_Item_Effect_D.csb": marker_back(),
        "Scene_Level_Requst.csb": level_entry(),
        "Node_Box.csb": reward_box(),
        "Node_Box_Cover.csb": box_cover(),
        "Layer_Hp_Bag.csb": hp_bag(),
        "Node_hp_bag_ani.csb": hp_bag_ani(),
        "Layer_Map_Set.csb": map_settings(),
        "Layer_rate.csb": rating(),
    }


if __name__ == "__main__":
    sys.exit(run("map.py", __doc__, all_layouts))
