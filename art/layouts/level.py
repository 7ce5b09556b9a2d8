#!/usr/bin/env python3
"""Writes the layouts of the level screen:

  res/Scene_Zoppel.csb               the HUD: top bar (level number, goal panel,
                                     steps), score bar with three star marks,
                                     bottom row (pause, head, two booster buttons,
                                     skill bar), the skill box, button glows and
                                     the level-cleared banner
  res/mapbg/Layer_mapbg_<1..200>.csb the level backgrounds, the backdrop of the
                                     level's land on the map (20 levels a land),
                                     with "Panel_tool_bg" (the glow round the
                                     board while a booster is aimed)
  res/Node_ui_Role.csb               the character head: "stand", "win", "fail"
  res/Node_Box_InGame.csb            the skill box: "open", "stand"
  res/Node_Win_Ani.csb               the level-cleared banner (plays once)
  res/Node_skill_eff.csb             the glow of an armed booster button (loops)
  res/Scene_Level_Task.csb           the goal intro, embedding
  res/Node_Level_Task.csb            its panel ("Node_ui_task" holds the goals)
  res/Node_Teach_Ani_<0..2>.csb      the three lessons of the first levels
  res/Node_move_step_<10,5>.csb      the step alarm plates

Layouts are JSON (see docs/LAYOUTS.md) over the pictures of art/zart/ and the
board pictures. Coordinates are design points (720 x 1280, y up). The board
sits at cell centres x = 55 + 76 col, y = 896 - 76 row, so the HUD keeps to
y above 948 and below 236. Standard library only:

  python3 art/layouts/level.py [--res DIR] [--check]

--check only compares: it lists the files that would change and exits 1 if any.
"""

import sys

import common
from common import (BTN, DARK_DIGITS, GOLD_DIGITS, INK, RIBBON_TITLE_DY, SMALL_DIGITS, TITLE_FONT, U, WHITE,
                    WHITE_DIGITS, atlas, embedded, key, layout, run, track)

HUD = U + "hud/"
B = "pictures/board/"
FX = "pictures/fx/"

LEVELS = 200
LEVELS_PER_LAND = 20  # the map's lands: levels 20t + 1 .. 20t + 20 lie in land t
LANDS = 10            # pictures/bg/level_bg_1..10.png (art/zart/bg.py), one for each land
BOARD_CENTRE = [55 + 4 * 76, 896 - 4 * 76]

# Goal landing points of the slots 0..3 (the level scene's TASK_POS_BASE):
# the HUD's goal icons sit exactly there.
TASK_POS_BASE = [(325, 1160), (395, 1160), (255, 1160), (465, 1160)]


# ------------------------------------------------------------------ helpers

def sprite(name, picture, position=(0, 0), **extra):
    """A picture; the level's nodes always carry their position."""
    return common.sprite(name, picture, position, **extra)


def text(name, words, position, size=30, colour=INK, **extra):
    n = {"type": "Text", "name": name, "text": words, "fontSize": size, "position": list(position),
         "textColor": colour}
    n.update(extra)
    return n


def node(name, position=(0, 0), children=None, **extra):
    n = {"type": "Node", "name": name, "position": list(position)}
    n.update(extra)
    if children:
        n["children"] = children
    return n


def timeline(animations, tracks):
    last = max(e for _, _, e in animations)
    return {"lastFrame": last, "animations": [{"name": n, "start": s, "end": e} for n, s, e in animations],
            "tracks": tracks}


def button(name, normal, position, pressed=None, disabled=None, children=None, **extra):
    n = {"type": "Button", "name": name, "normal": normal, "position": list(position)}
    if pressed:
        n["pressed"] = pressed
    if disabled:
        n["disabled"] = disabled
    if children:
        n["children"] = children
    n.update(extra)
    return n


# ---------------------------------------------------------------------- HUD

def count_badge(button_size=112):
    """The booster count at a button's upper right: "Sprite_box" and "AtlasLabel_num"."""
    at = [button_size - 14, button_size - 12]
    return [sprite("Sprite_box", U + "count_badge.png", at),
            atlas("AtlasLabel_num", SMALL_DIGITS, "0", [at[0], at[1] + 1])]


GOAL_ICON_SCALE = 0.92   # 72 x 72 pictures shown 66 points wide, the slots being 70 apart
GOAL_COUNT_DY = -50      # the count under its icon


def goal_panel():
    """"Node_ui_task": the four goal icons at their landing points, each on its
    slot, its count under it (dark digits with a white outline on the cream
    panel) and its done mark in the count's place."""
    children = [sprite("Sprite_goal_panel", HUD + "goal_panel.png", [360, 1142])]
    for i, (x, y) in enumerate(TASK_POS_BASE):
        n = i + 1
        # The slot is a child of the icon (drawn under it), so that it moves
        # and hides with it.
        children.append(sprite(f"Sprite_Task_{n}", "elements2/element_ID_1.png", [x, y], scale=GOAL_ICON_SCALE,
                               children=[sprite("Sprite_slot", U + "goal_slot.png", [36, 36], scale=0.8, z=-1)]))
        children.append(atlas(f"AtlasLabel_task_{n}", DARK_DIGITS, "0", [x, y + GOAL_COUNT_DY], scale=0.72))
        children.append(sprite(f"Sprite_Task_Ok_{n}", U + "goal_done.png", [x, y + GOAL_COUNT_DY], scale=0.68,
                               visible=False))
    return node("Node_ui_task", children=children)


STAR_MARKS = (0.34, 0.67, 1.0)   # the star marks along the score bar (fractions of it)
BAR_Y = 1016


def score_bar():
    # The marks are dim stars under the fill; the fill's picture holds a
    # bright star at each mark (art/zart/ui.py score_fill), shown as the
    # score reaches it.
    out = [sprite("Sprite_progress_frame", U + "progress_frame.png", [360, BAR_Y])]
    for k, f in enumerate(STAR_MARKS):
        x = 360 - 202 + min(404 * f, 404 - 22)
        out.append(sprite(f"Sprite_star_{k + 1}", U + "star_small_empty.png", [round(x), BAR_Y], scale=40 / 44))
    out.append({"type": "LoadingBar", "name": "LoadingBar_progress", "picture": U + "progress_fill.png",
                "percent": 0, "position": [360, BAR_Y]})
    return out


def hud_layout():
    children = [
        # top bar
        sprite("Sprite_top_bar", U + "plate_hud.png", [360, 1186]),
        sprite("Sprite_level_plate", U + "plate_level.png", [108, 1190], scale=[0.95, 1.0]),
        sprite("Sprite_level_flag", U + "level_flag.png", [48, 1192], scale=0.72),
        atlas("AtlasLabel_lv_num", WHITE_DIGITS, "1", [128, 1190], scale=0.9),
        sprite("Sprite_steps_plate", U + "plate_steps.png", [618, 1166]),
        sprite("Sprite_steps_icon", U + "steps_icon.png", [618, 1206], scale=0.55),
        atlas("AtlasLabel_steps", WHITE_DIGITS, "0", [618, 1152], scale=1.15),
        goal_panel(),
    ] + score_bar() + [
        # bottom row
        sprite("Sprite_bottom_plate", HUD + "bottom_plate.png", [360, 96]),
        button("Button_0", BTN + "btn_pause.png", [76, 112], BTN + "btn_pause_pressed.png",
               BTN + "btn_pause_disabled.png"),
        embedded("ProjectNode_head_ani", "Node_ui_Role.csb", [222, 118], scale=0.8),
        # The glows of an armed booster go under its button.
        embedded("ProjectNode_eff_1", "Node_skill_eff.csb", [470, 112], visible=False),
        embedded("ProjectNode_eff_2", "Node_skill_eff.csb", [622, 112], visible=False),
        button("Button_1", "enginemain/tools_0.png", [470, 112], BTN + "tools_0_pressed.png",
               BTN + "tools_0_disabled.png", children=count_badge()),
        button("Button_2", "enginemain/tools_1.png", [622, 112], BTN + "tools_1_pressed.png",
               BTN + "tools_1_disabled.png", children=count_badge()),
        sprite("Sprite_skill_frame", U + "skill_frame.png", [470, 34]),
        {"type": "LoadingBar", "name": "LoadingBar_skill", "picture": U + "skill_fill.png", "percent": 0,
         "position": [470, 34]},
        atlas("AtlasLabel_skill", SMALL_DIGITS, "62", [470, 35], scale=0.8),
        embedded("ProjectNode_Box", "Node_Box_InGame.csb", [470, 116], visible=False),
        # the level-cleared banner, over the board
        embedded("ProjectNode_win_Ani", "Node_Win_Ani.csb", [360, 640], visible=False),
    ]
    return layout("Scene_Zoppel", children)


# ---------------------------------------------------------------- background

def background_layout(level):
    land = (level - 1) // LEVELS_PER_LAND % LANDS + 1
    children = [
        sprite("Sprite_bg", f"pictures/bg/level_bg_{land}.png", [360, 640]),
        # Shown while a booster waits for its target: a warm glow round the tray.
        {"type": "Panel", "name": "Panel_tool_bg", "size": [760, 760], "anchor": [0.5, 0.5],
         "position": BOARD_CENTRE, "children": [
             sprite("Sprite_aim_glow", HUD + "aim_glow.png", [380, 380])]},
    ]
    return layout(f"Layer_mapbg_{level}", children)


# -------------------------------------------------------------- head and box

def role_layout():
    """The character: "stand" idles and blinks, "win" hops with joy, "fail" droops."""
    stand = ("stand", 0, 179)
    win = ("win", 180, 227)
    fail = ("fail", 228, 287)
    P = U + "mascot_"
    tracks = [
        track("Sprite_head", "picture", [key(0, P + "stand.png", "hold"), key(150, P + "blink.png", "hold"),
                                         key(158, P + "stand.png", "hold"), key(180, P + "happy.png", "hold"),
                                         key(228, P + "sad.png", "hold")]),
        track("Sprite_head", "scale", [key(0, 1.0, "sineInOut"), key(90, [1.03, 0.98], "sineInOut"),
                                       key(179, 1.0, "hold"),
                                       key(180, [1.08, 0.9], "quadOut"), key(192, [0.95, 1.07], "quadIn"),
                                       key(204, [1.06, 0.94], "quadOut"), key(216, 1.0, "hold"), key(227, 1.0, "hold"),
                                       key(228, 1.0, "sineOut"), key(248, [1.04, 0.94], "hold"), key(287, [1.04, 0.94])]),
        track("Sprite_head", "position", [key(0, [0, 0], "hold"), key(180, [0, 0], "quadOut"), key(192, [0, 26], "quadIn"),
                                          key(204, [0, 0], "hold"), key(227, [0, 0], "hold"),
                                          key(228, [0, 0], "sineOut"), key(248, [0, -8], "hold"), key(287, [0, -8])]),
        track("Sprite_head", "rotation", [key(0, 0, "hold"), key(228, 0, "sineInOut"), key(244, -6, "sineInOut"),
                                          key(262, 4, "sineInOut"), key(287, 0)]),
    ]
    return layout("Node_ui_Role", [sprite("Sprite_head", P + "stand.png")], timeline([stand, win, fail], tracks))


def box_layout():
    """The skill box on Button_1: "open" pops it in, "stand" lets it bob and shine."""
    opened = ("open", 0, 35)
    stand = ("stand", 36, 131)
    tracks = [
        track("Sprite_box", "picture", [key(0, U + "skill_box_open.png", "hold"), key(24, U + "skill_box.png", "hold")]),
        track("Sprite_box", "scale", [key(0, 0.2, "backOut"), key(16, 1.1, "sineInOut"), key(24, 0.96, "sineOut"),
                                      key(35, 1.0, "hold"), key(36, 1.0, "sineInOut"), key(84, 1.07, "sineInOut"),
                                      key(131, 1.0)]),
        track("Sprite_box", "rotation", [key(0, 0, "sineInOut"), key(18, -10, "sineInOut"), key(26, 8, "sineInOut"),
                                         key(35, 0, "hold"), key(36, 0, "sineInOut"), key(60, -4, "sineInOut"),
                                         key(108, 4, "sineInOut"), key(131, 0)]),
        track("Sprite_glow", "opacity", [key(0, 0, "quadOut"), key(14, 230, "sineInOut"), key(35, 150, "hold"),
                                         key(36, 150, "sineInOut"), key(84, 230, "sineInOut"), key(131, 150)]),
    ]
    return layout("Node_Box_InGame", [
        sprite("Sprite_glow", U + "glow.png", scale=1.3, color=[255, 230, 140], opacity=0, blend="add"),
        sprite("Sprite_box", U + "skill_box.png"),
    ], timeline([opened, stand], tracks))


def win_banner_layout():
    """The level-cleared banner: swells in, shines, and stays until its last
    frame (1.6 s), when the win screen takes over."""
    last = 95
    tracks = [
        track("Sprite_rays", "scale", [key(0, 0.2, "quadOut"), key(24, 1.6)]),
        track("Sprite_rays", "rotation", [key(0, 0), key(last, 40)]),
        track("Sprite_rays", "opacity", [key(0, 0, "quadOut"), key(16, 200, "hold"), key(76, 200, "sineIn"),
                                         key(last, 90)]),
        track("Sprite_banner", "scale", [key(0, 0.0, "backOut"), key(18, 1.0, "sineInOut"), key(50, 1.05, "sineInOut"),
                                         key(last, 1.0)]),
        track("Sprite_sparkle_1", "opacity", [key(0, 0, "hold"), key(20, 0, "sineOut"), key(32, 255, "sineIn"),
                                              key(52, 0)]),
        track("Sprite_sparkle_2", "opacity", [key(0, 0, "hold"), key(34, 0, "sineOut"), key(46, 255, "sineIn"),
                                              key(66, 0)]),
        track("Sprite_sparkle_1", "scale", [key(20, 0.4, "sineOut"), key(52, 1.3)]),
        track("Sprite_sparkle_2", "scale", [key(34, 0.4, "sineOut"), key(66, 1.3)]),
    ]
    return layout("Node_Win_Ani", [
        sprite("Sprite_rays", U + "glow.png", scale=0.2, color=[255, 226, 120], opacity=0, blend="add"),
        sprite("Sprite_banner", U + "win_banner.png", scale=0.0, children=[
            # on the middle of the ribbon's band (win_banner.png: 100 points up from its foot)
            text("Text_title", "Well done!", [300, 100], 52, WHITE, outline=4, outlineColor=INK, font=TITLE_FONT)]),
        sprite("Sprite_sparkle_1", FX + "particle_sparkle.png", [-200, 60], opacity=0, blend="add", scale=0.4),
        sprite("Sprite_sparkle_2", FX + "particle_sparkle.png", [210, 50], opacity=0, blend="add", scale=0.4),
    ], timeline([("animation0", 0, last)], tracks))


def skill_glow_layout():
    """The glow under an armed booster button: a slow warm pulse (1.5 s)."""
    last = 89
    tracks = [
        track("Sprite_glow", "opacity", [key(0, 150, "sineInOut"), key(45, 255, "sineInOut"), key(last, 150)]),
        track("Sprite_glow", "scale", [key(0, 1.45, "sineInOut"), key(45, 1.6, "sineInOut"), key(last, 1.45)]),
    ]
    return layout("Node_skill_eff", [
        sprite("Sprite_glow", U + "glow.png", scale=1.45, color=[255, 214, 90], blend="add"),
    ], timeline([("animation0", 0, last)], tracks))


# ---------------------------------------------------------------- goal intro

INTRO_IN = 16
INTRO_HOLD = 104
INTRO_LAST = 121


def task_panel_layout():
    """The goal intro's panel. The level scene's intro moves the goals by
    (50, -40) for one goal and (0, -40) for two, so the slots sit in a 2 x 2
    grid 100 apart across and 80 apart down (in "Node_ui_task", which is
    shown at 1.35 times)."""
    slots = [(-50, 40), (50, 40), (-50, -40), (50, -40)]
    goals = []
    for i, (x, y) in enumerate(slots):
        n = i + 1
        goals.append(sprite(f"Sprite_Task_{n}", "elements2/element_ID_1.png", [x, y], scale=0.8, children=[
            sprite("Sprite_slot", U + "goal_slot.png", [36, 36], scale=1.05, z=-1)]))
        goals.append(atlas(f"AtlasLabel_task_{n}", DARK_DIGITS, "0", [x + 24, y - 26], scale=0.72))
    box = node("Node_box", children=[
        sprite("Sprite_panel", U + "panel_small.png", [0, -20], scale=[0.9, 0.95]),
        sprite("Sprite_ribbon", U + "ribbon_plain.png", [0, 168], scale=0.82),
        text("Text_title", "Goals", [0, round(168 + RIBBON_TITLE_DY * 0.82)], 40, WHITE, outline=2.5,
             outlineColor=INK, font=TITLE_FONT),
    ])
    ui = node("Node_ui_task", [0, -22], goals, scale=1.35)
    # Both drop in from above, wait, and fly up and away.
    tracks = []
    for name, rest in (("Node_box", [0, 0]), ("Node_ui_task", [0, -22])):
        above = [rest[0], rest[1] + 760]
        gone = [rest[0], rest[1] + 820]
        tracks.append(track(name, "position", [key(0, above, "backOut"), key(INTRO_IN, rest, "hold"),
                                               key(INTRO_HOLD, rest, "backIn"), key(INTRO_LAST, gone)]))
    tracks.append(track("Sprite_ribbon", "scale", [
        key(INTRO_IN, 0.82, "sineOut"), key(INTRO_IN + 8, 0.9, "sineIn"), key(INTRO_IN + 16, 0.82)]))
    return layout("Node_Level_Task", [box, ui], timeline([("animation0", 0, INTRO_LAST)], tracks))


def task_scene_layout():
    tracks = [track("ColorLayer_dim", "opacity", [key(0, 0, "quadOut"), key(INTRO_IN, 110, "hold"),
                                                  key(INTRO_HOLD, 110, "quadIn"), key(INTRO_LAST, 0)])]
    return layout("Scene_Level_Task", [
        # The fill is opaque; the timeline fades the node to 110 and back.
        {"type": "ColorLayer", "name": "ColorLayer_dim", "color": INK, "opacity": 255},
        embedded("ProjectNode_task", "Node_Level_Task.csb", [360, 640]),
    ], timeline([("animation0", 0, INTRO_LAST)], tracks))


# ------------------------------------------------------------------- lessons

CELL = 76
MINI = 0.8          # mini boards show cells at 0.8
LESSON_LAST = 239   # a lesson loops every 4 s


def mini_cell(row, col, cols=5, rows=3):
    """Centre of a mini-board cell, the board centred at (0, 40)."""
    c = CELL * MINI
    return [round((col - (cols - 1) / 2) * c, 1), round(40 + ((rows - 1) / 2 - row) * c, 1)]


def element_picture(i):
    if 1 <= i <= 6:
        return B + f"color_{i}.png"
    return {7: B + "tool_row.png", 8: B + "tool_col.png", 9: B + "tool_bomb.png"}[i]


def mini_board(pieces, cols=5, rows=3):
    """Cell tiles and the pieces (row, col, id, name) of a mini board."""
    tiles, sprites = [], []
    for r in range(rows):
        for c in range(cols):
            tiles.append(sprite(f"Sprite_cell_{r}_{c}", B + ("cell.png" if (r + c) % 2 == 0 else "cell_alt.png"),
                                mini_cell(r, c, cols, rows), scale=MINI))
    for r, c, i, name in pieces:
        sprites.append(sprite(name, element_picture(i), mini_cell(r, c, cols, rows), scale=MINI))
    frame = sprite("Sprite_tray", B + "board_frame.png", [0, 40], scale=[cols * CELL * MINI / 684 * 1.04,
                                                                          rows * CELL * MINI / 684 * 1.1])
    return [frame] + tiles + sprites


# Where the lesson hand's fingertip rests before and after its tap: on the top
# right cell of the 5 x 3 mini board, so that the hand below it lies on the
# board and not over the caption.
HAND_REST = [110, 96]


def hand(start, tap_at, tap_frame, name="Sprite_hand"):
    """The hand comes in from `start`, taps `tap_at` on `tap_frame` and goes back."""
    # The fingertip (47, 13 in the 100 x 120 picture, y down) is 3 right and
    # 47 up from its centre.
    def at(p):
        return [round(p[0] - 3, 1), round(p[1] - 47, 1)]
    down = at(tap_at)
    up = [down[0] + 14, down[1] - 22]
    keys = [key(0, at(start), "hold"), key(tap_frame - 40, at(start), "sineInOut"), key(tap_frame - 6, up, "quadIn"),
            key(tap_frame, down, "quadOut"), key(tap_frame + 10, up, "sineInOut"), key(tap_frame + 50, at(start), "hold"),
            key(LESSON_LAST, at(start))]
    ring = [track("Sprite_ring", "position", [key(0, list(tap_at), "hold")]),
            track("Sprite_ring", "scale", [key(0, 0.2, "hold"), key(tap_frame, 0.2, "quadOut"), key(tap_frame + 24, 1.0, "hold"),
                                           key(LESSON_LAST, 1.0)]),
            track("Sprite_ring", "opacity", [key(0, 0, "hold"), key(tap_frame, 230, "quadIn"), key(tap_frame + 24, 0, "hold"),
                                             key(LESSON_LAST, 0)])]
    return ([sprite("Sprite_ring", U + "tap_ring.png", tap_at, scale=0.2, opacity=0, blend="add"),
             sprite(name, U + "hand.png", at(start))],
            [track(name, "position", keys)] + ring)


def burst(name, at, first, tint):
    """A ring of light where a piece goes."""
    return (sprite(name, FX + "burst_ring.png", at, scale=0.2, opacity=0, color=tint, blend="add"),
            [track(name, "scale", [key(0, 0.2, "hold"), key(first, 0.25, "quadOut"), key(first + 20, 0.8, "hold"),
                                   key(LESSON_LAST, 0.8)]),
             track(name, "opacity", [key(0, 0, "hold"), key(first, 230, "quadIn"), key(first + 20, 0, "hold"),
                                     key(LESSON_LAST, 0)])])


def vanish(name, first, last=LESSON_LAST, back=None):
    """A piece shrinks away at `first` and, when `back` is given, drops back in then."""
    keys = [key(0, MINI, "hold"), key(first, MINI, "backIn"), key(first + 8, 0.0, "hold")]
    if back:
        keys += [key(back, 0.0, "backOut"), key(back + 14, MINI, "hold")]
    keys.append(key(last, MINI if back else 0.0))
    return track(name, "scale", keys)


def lesson_root(n, caption, demo, tracks):
    children = [
        sprite("Sprite_panel", U + "panel_large.png", [0, 0], scale=[0.88, 0.8]),
        sprite("Sprite_ribbon", U + "ribbon_plain.png", [0, 318], scale=0.9),
        text("Text_title", "How to play" if n == 0 else "Tools" if n == 1 else "Combos",
             [0, round(318 + RIBBON_TITLE_DY * 0.9)], 38, WHITE, outline=2.5, outlineColor=INK, font=TITLE_FONT),
        node("Node_demo", [0, 40], demo),
        text("Text_caption", caption, [0, -176], 30, INK, width=470),
        node("Node_1", [0, -280], [
            {"type": "Button", "name": "Button_0", "normal": BTN + "btn_ok.png", "pressed": BTN + "btn_ok_pressed.png",
             "disabled": BTN + "btn_ok_disabled.png", "position": [0, 0], "scale": 0.8}]),
    ]
    return layout(f"Node_Teach_Ani_{n}", children, timeline([("animation0", 0, LESSON_LAST)], tracks))


def lesson_tap_group():
    """Tap a group: three hearts that touch go at once; a lonely star would only shake."""
    pieces = [(0, 0, 3, "Sprite_p_0_0"), (0, 1, 1, "Sprite_p_0_1"), (0, 2, 2, "Sprite_p_0_2"), (0, 3, 4, "Sprite_p_0_3"),
              (0, 4, 5, "Sprite_p_0_4"),
              (1, 0, 2, "Sprite_p_1_0"), (1, 1, 1, "Sprite_p_1_1"), (1, 2, 1, "Sprite_p_1_2"), (1, 3, 5, "Sprite_p_1_3"),
              (1, 4, 4, "Sprite_p_1_4"),
              (2, 0, 4, "Sprite_p_2_0"), (2, 1, 5, "Sprite_p_2_1"), (2, 2, 3, "Sprite_p_2_2"), (2, 3, 2, "Sprite_p_2_3"),
              (2, 4, 6, "Sprite_p_2_4")]
    group = ["Sprite_p_0_1", "Sprite_p_1_1", "Sprite_p_1_2"]
    tap = 70
    demo = mini_board(pieces)
    h, tracks = hand(HAND_REST, mini_cell(1, 1), tap)
    for k, name in enumerate(group):
        r, c = int(name[-3]), int(name[-1])
        ring, t = burst(f"Sprite_burst_{k}", mini_cell(r, c), tap + 2, [213, 94, 0])
        demo.append(ring)
        tracks += t + [vanish(name, tap + 2, back=tap + 60)]
    demo += h
    return lesson_root(0, "Tap two or more touching pieces of one colour to clear them.", demo, tracks)


def lesson_make_tool():
    """Big groups make tools: five circles shrink into a row tool."""
    pieces = [(0, c, 2, f"Sprite_p_0_{c}") for c in range(5)]
    pieces += [(1, 0, 5, "Sprite_p_1_0"), (1, 1, 4, "Sprite_p_1_1"), (1, 2, 6, "Sprite_p_1_2"),
               (1, 3, 3, "Sprite_p_1_3"), (1, 4, 1, "Sprite_p_1_4"),
               (2, 0, 4, "Sprite_p_2_0"), (2, 1, 6, "Sprite_p_2_1"), (2, 2, 5, "Sprite_p_2_2"),
               (2, 3, 1, "Sprite_p_2_3"), (2, 4, 3, "Sprite_p_2_4")]
    tap = 70
    demo = mini_board(pieces)
    centre = mini_cell(0, 2)
    tracks = []
    for c in range(5):
        name = f"Sprite_p_0_{c}"
        start = mini_cell(0, c)
        tracks.append(track(name, "position", [key(0, start, "hold"), key(tap + 2, start, "quadIn"),
                                               key(tap + 14, centre, "hold"), key(tap + 130, centre, "hold"),
                                               key(tap + 131, start, "hold"), key(LESSON_LAST, start)]))
        tracks.append(track(name, "scale", [key(0, MINI, "hold"), key(tap + 2, MINI, "quadIn"), key(tap + 14, 0.2, "hold"),
                                            key(tap + 15, 0.0, "hold"), key(tap + 130, 0.0, "backOut"),
                                            key(tap + 145, MINI, "hold"), key(LESSON_LAST, MINI)]))
    demo.append(sprite("Sprite_tool", B + "tool_row.png", centre, scale=0.0))
    tracks.append(track("Sprite_tool", "scale", [key(0, 0.0, "hold"), key(tap + 14, 0.0, "backOut"),
                                                 key(tap + 28, MINI + 0.1, "sineInOut"), key(tap + 60, MINI, "hold"),
                                                 key(tap + 120, MINI, "quadIn"), key(tap + 130, 0.0, "hold"),
                                                 key(LESSON_LAST, 0.0)]))
    flash = sprite("Sprite_flash", FX + "burst_flash.png", centre, scale=0.3, opacity=0, blend="add")
    demo.append(flash)
    tracks += [track("Sprite_flash", "opacity", [key(0, 0, "hold"), key(tap + 12, 0, "quadOut"), key(tap + 18, 255, "quadIn"),
                                                 key(tap + 40, 0, "hold"), key(LESSON_LAST, 0)]),
               track("Sprite_flash", "scale", [key(0, 0.3, "hold"), key(tap + 12, 0.3, "quadOut"), key(tap + 40, 1.4, "hold"),
                                               key(LESSON_LAST, 1.4)])]
    h, t = hand(HAND_REST, mini_cell(0, 2), tap)
    demo += h
    tracks += t
    return lesson_root(1, "Clear five or more at once: they make a tool.", demo, tracks)


def lesson_combine():
    """Tools that touch fire together: a row tool next to a column tool sweeps a cross."""
    pieces = [(0, 0, 5, "Sprite_p_0_0"), (0, 1, 3, "Sprite_p_0_1"), (0, 2, 6, "Sprite_p_0_2"), (0, 3, 1, "Sprite_p_0_3"),
              (0, 4, 4, "Sprite_p_0_4"),
              (1, 0, 2, "Sprite_p_1_0"), (1, 1, 7, "Sprite_p_1_1"), (1, 2, 8, "Sprite_p_1_2"), (1, 3, 2, "Sprite_p_1_3"),
              (1, 4, 5, "Sprite_p_1_4"),
              (2, 0, 6, "Sprite_p_2_0"), (2, 1, 4, "Sprite_p_2_1"), (2, 2, 1, "Sprite_p_2_2"), (2, 3, 3, "Sprite_p_2_3"),
              (2, 4, 6, "Sprite_p_2_4")]
    tap = 70
    demo = mini_board(pieces)
    # The cross of the tapped cell (1, 2): its row and its column go.
    gone = [f"Sprite_p_1_{c}" for c in range(5)] + ["Sprite_p_0_2", "Sprite_p_2_2"]
    tracks = []
    for name in gone:
        r, c = int(name[-3]), int(name[-1])
        tracks.append(vanish(name, tap + 4 + 2 * abs(c - 2) + 2 * abs(r - 1), back=tap + 90))
    centre = mini_cell(1, 2)
    demo.append(sprite("Sprite_sweep_h", FX + "sweep_h.png", centre, scale=[0, 0.8], blend="add"))
    demo.append(sprite("Sprite_sweep_v", FX + "sweep_v.png", centre, scale=[0.8, 0], blend="add"))
    long_h = 5 * CELL * MINI / 256 * 1.1
    long_v = 3 * CELL * MINI / 256 * 1.2
    tracks += [track("Sprite_sweep_h", "scale", [key(0, [0, 0.8], "hold"), key(tap + 2, [0, 0.8], "quadOut"),
                                                 key(tap + 14, [long_h, 0.9], "hold"), key(LESSON_LAST, [long_h, 0.9])]),
               track("Sprite_sweep_h", "opacity", [key(0, 0, "hold"), key(tap + 2, 255, "hold"), key(tap + 16, 255, "quadIn"),
                                                   key(tap + 34, 0, "hold"), key(LESSON_LAST, 0)]),
               track("Sprite_sweep_v", "scale", [key(0, [0.8, 0], "hold"), key(tap + 2, [0.8, 0], "quadOut"),
                                                 key(tap + 14, [0.9, long_v], "hold"), key(LESSON_LAST, [0.9, long_v])]),
               track("Sprite_sweep_v", "opacity", [key(0, 0, "hold"), key(tap + 2, 255, "hold"), key(tap + 16, 255, "quadIn"),
                                                   key(tap + 34, 0, "hold"), key(LESSON_LAST, 0)])]
    h, t = hand(HAND_REST, centre, tap)
    demo += h
    tracks += t
    return lesson_root(2, "Tap a tool to fire it. Tools that touch fire together!", demo, tracks)


# --------------------------------------------------------------- step alarm

def step_alarm_layout(steps):
    """The plate slides in from the left, beats twice over the middle of the
    screen and slides out to the right, in 1.2 s; it keeps a move hidden only
    for a moment and asks to be removed ("removeself") on its last frame."""
    last = 72
    doc = layout(f"Node_move_step_{steps}", [
        node("Node_alarm", [-240, 0], [
            sprite("Sprite_glow", U + "glow.png", scale=[2.3, 1.5], color=[255, 214, 120], opacity=0, blend="add"),
            sprite("Sprite_plate", U + "steps_alarm.png"),
            atlas("AtlasLabel_steps", GOLD_DIGITS, str(steps), [44, 2]),
        ]),
    ], timeline([("animation0", 0, last)], [
        track("Node_alarm", "position", [key(0, [-240, 0], "backOut"), key(16, [280, 0], "hold"),
                                         key(52, [280, 0], "sineIn"), key(last, [800, 0])]),
        track("Node_alarm", "scale", [key(16, 1, "sineOut"), key(22, 1.15, "sineIn"), key(28, 1, "sineOut"),
                                      key(34, 1.15, "sineIn"), key(40, 1)]),
        track("Sprite_glow", "opacity", [key(16, 0, "sineOut"), key(22, 200, "sineIn"), key(28, 60, "sineOut"),
                                         key(34, 200, "sineIn"), key(50, 0)]),
        track("Node_alarm", "event", [key(last, "removeself")]),
    ]))
    return doc


# ----------------------------------------------------------------------- main

def all_layouts():
    out = {
        "Scene_Zoppel.csb": hud_layout(),
        "Node_ui_Role.csb": role_layout(),
        "Node_Box_InGame.csb": box_layout(),
        "Node_Win_Ani.csb": win_banner_layout(),
        "Node_skill_eff.csb": skill_glow_layout(),
        "Scene_Level_Task.csb": task_scene_layout(),
        "Node_Level_Task.csb": task_panel_layout(),
        "Node_Teach_Ani_0.csb": lesson_tap_group(),
        "Node_Teach_Ani_1.csb": lesson_make_tool(),
        "Node_Teach_Ani_2.csb": lesson_combine(),
        "Node_move_step_10.csb": step_alarm_layout(10),
        "Node_move_step_5.csb": step_alarm_layout(5),
    }
    for level in range(1, LEVELS + 1):
        out[f"mapbg/Layer_mapbg_{level}.csb"] = background_layout(level)
    return out


if __name__ == "__main__":
    sys.exit(run("level.py", __doc__, all_layouts))
