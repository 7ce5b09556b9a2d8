#!/usr/bin/env python3
"""Writes the layouts of the dialogs shown in and after a level:

  res/Scene_Level_Win.csb    win screen, with res/Node_Win_Star.csb (stars,
                             "win_star_0" .. "win_star_7") and
                             res/Node_winwindow.csb (the glow behind it)
  res/Scene_Level_Fail.csb   fail screen
  res/Scene_Level_Pause.csb  pause screen (switch pictures under res/uiversion2/zant/)
  res/Scene_Pause_Exit.csb   leave confirmation, with res/Node_hp_ani.csb
                             (the life at stake: "animation0" beats, "animation1" breaks)
  res/Scene_Good.csb         booster gift
  res/Scene_Ad_Text.csb      information about the free gifts
  res/Node_Click2.csb        tap hint: a hand tapping, a ring spreading

Layouts are JSON (see docs/LAYOUTS.md) over the pictures of art/zart/ui.py.
Every dialog root is the design area (720 x 1280) anchored at its centre, so
the opening effect grows it from the middle of the screen. Text is real text
(Text nodes), kept short and plain. Standard library only:

  python3 art/layouts/overlays.py [--res DIR] [--check]

--check only compares: it lists the files that would change and exits 1 if any.
"""

import math
import sys

from common import GOLD_DIGITS, INK, RIBBON_TITLE_DY, TITLE_FONT, U, WHITE, atlas, button, dialog, embedded, key, layout, run, sprite, track
import tables  # noqa: E402  (after common, which finds it)


FX = "pictures/fx/"

# ------------------------------------------------------------------ helpers

def text(name, words, position, size=28, colour=INK, font=None):
    n = {"type": "Text", "name": name, "text": words, "fontSize": size, "position": position, "color": colour}
    if font:
        n["font"] = font
    return n


def title(words, y):
    """A blue ribbon with a white title on the middle of its band."""
    return [sprite("Sprite_ribbon", U + "ribbon_plain.png", [360, y]),
            dict(text("Text_title", words, [360, y + RIBBON_TITLE_DY], 40, WHITE, font=TITLE_FONT), outline=2.5,
                 outlineColor=INK)]


# --------------------------------------------------------------- tap hint

def click_hint():
    # The hand's fingertip (47, 13 in the picture, y down) rests on the node's origin.
    rest = [3, -47]
    lifted = [21, -71]
    return layout("Node_Click2", [
        sprite("Sprite_ring", U + "tap_ring.png", [0, 0], scale=0.3, opacity=0),
        sprite("Sprite_hand", U + "hand.png", lifted),
    ], {
        "lastFrame": 71,
        "animations": [{"name": "animation0", "start": 0, "end": 71}],
        "tracks": [
            track("Sprite_hand", "position", [key(0, lifted, "sineInOut"), key(18, rest, "hold"),
                                              key(30, rest, "sineInOut"), key(56, lifted, "hold"),
                                              key(71, lifted)]),
            track("Sprite_ring", "scale", [key(0, 0.3, "hold"), key(18, 0.3, "quadOut"), key(44, 1.1, "hold"),
                                           key(71, 1.1)]),
            track("Sprite_ring", "opacity", [key(0, 0, "hold"), key(18, 230, "quadIn"), key(44, 0, "hold"),
                                             key(71, 0)]),
        ],
    })


# ------------------------------------------------------------- win screen

STAR_X = [-150, 0, 150]
STAR_Y = [-12, 22, -12]
STAR_SCALE = [0.85, 1.0, 0.85]
POP = 16        # frames of one star popping in
POP_GAP = 14    # frames between two stars
TWINKLE = 120   # frames of one twinkle of the lit stars


def win_star_ranges():
    """(name, start, end) of win_star_0..7: 0..3 stars popping in once, then
    0..3 stars lit, twinkling gently."""
    out, start = [], 0
    for n in range(4):
        length = 10 + POP_GAP * max(n - 1, 0) + POP + 10
        out.append((f"win_star_{n}", start, start + length - 1))
        start += length
    for n in range(4):
        out.append((f"win_star_{n + 4}", start, start + TWINKLE - 1))
        start += TWINKLE
    return out


# The sparks a star throws where it lands: (direction in degrees, reach, size),
# uneven so that they never read as a ring.
STAR_SPARKS = [(200, 64, 0.7), (238, 92, 1.0), (284, 70, 0.55), (322, 98, 0.9), (8, 60, 0.65),
               (62, 86, 1.1), (104, 56, 0.6), (150, 90, 0.85)]
LAND = 8        # frames from a star's start (large, above the panel) to its landing
SPARK = 15      # frames a spark lives; the last star's end in time before its range ends
SPARK_FALL = 26  # how far a spark sinks by its end, as under gravity


def _star_keys(k, ranges):
    """Tracks of star k: it drops in from above, large and tilted, lands with a
    squash and settles; a ring of gold light and a few sparks leave its landing."""
    full = STAR_SCALE[k]
    scale, opacity, turn, ring_scale, ring_opacity = [], [], [], [], []
    sparks = [([], [], [], []) for _ in STAR_SPARKS]
    centre = [STAR_X[k], STAR_Y[k]]
    sound = []
    for name, s, e in ranges:
        n = int(name.split("_")[-1])
        landing = n < 4 and k < n
        lit = n >= 4 and k < n - 4
        if landing:
            at = s + 10 + POP_GAP * k
            land = at + LAND
            scale += [key(s, 0, "hold"), key(at, full * 1.9, "quadIn"), key(land, [full * 1.18, full * 0.84], "sineOut"),
                      key(land + 4, [full * 0.95, full * 1.06], "sineInOut"), key(at + POP, full, "hold"),
                      key(e, full, "hold")]
            opacity += [key(s, 0, "hold"), key(at, 90, "quadIn"), key(land, 255, "hold"), key(e, 255, "hold")]
            turn += [key(s, -28, "hold"), key(at, -28, "quadIn"), key(land, 0, "hold"), key(e, 0, "hold")]
            ring_scale += [key(s, 0.3, "hold"), key(land, 0.35 * full, "quadOut"), key(land + 12, 1.7 * full, "hold"),
                           key(e, 1.7 * full, "hold")]
            ring_opacity += [key(s, 0, "hold"), key(land, 230, "quadIn"), key(land + 12, 0, "hold"), key(e, 0, "hold")]
            sound.append(key(at, "soundpop/score.ogg"))
            for (deg, reach, size), (pos, op, sc, rot) in zip(STAR_SPARKS, sparks):
                dx = math.cos(math.radians(deg)) * reach * full
                dy = math.sin(math.radians(deg)) * reach * full
                mid = [centre[0] + dx * 0.75, centre[1] + dy * 0.75]
                end = [centre[0] + dx, centre[1] + dy - SPARK_FALL]
                pos += [key(s, centre, "hold"), key(land, centre, "quadOut"), key(land + 7, mid, "quadIn"),
                        key(land + SPARK, end, "hold"), key(e, end, "hold")]
                op += [key(s, 0, "hold"), key(land, 255, "hold"), key(land + 8, 255, "sineIn"),
                       key(land + SPARK, 0, "hold"), key(e, 0, "hold")]
                sc += [key(s, 0.2, "hold"), key(land, 0.2, "quadOut"), key(land + 4, size * 1.2, "sineIn"),
                       key(land + SPARK, size * 0.4, "hold"), key(e, size * 0.4, "hold")]
                rot += [key(s, 0, "hold"), key(land, 0), key(land + SPARK, 120 if deg < 180 else -120, "hold"),
                        key(e, 0, "hold")]
        else:
            if lit:
                # Each lit star swells a little in turn: calm, once in two seconds.
                mid = s + 20 + 25 * k
                scale += [key(s, full, "hold"), key(mid, full, "sineInOut"), key(mid + 15, full * 1.08, "sineInOut"),
                          key(mid + 30, full, "hold"), key(e, full, "hold")]
            else:
                scale += [key(s, 0, "hold"), key(e, 0, "hold")]
            opacity += [key(s, 255 if lit else 0, "hold"), key(e, 255 if lit else 0, "hold")]
            turn += [key(s, 0, "hold"), key(e, 0, "hold")]
            ring_scale += [key(s, 0.3, "hold"), key(e, 0.3, "hold")]
            ring_opacity += [key(s, 0, "hold"), key(e, 0, "hold")]
            for pos, op, sc, rot in sparks:
                pos += [key(s, centre, "hold"), key(e, centre, "hold")]
                op += [key(s, 0, "hold"), key(e, 0, "hold")]
                sc += [key(s, 0.2, "hold"), key(e, 0.2, "hold")]
                rot += [key(s, 0, "hold"), key(e, 0, "hold")]
    star = f"Sprite_star_{k + 1}"
    tracks = [track(star, "scale", scale), track(star, "opacity", opacity), track(star, "rotation", turn),
              track(f"{star}_ring", "scale", ring_scale), track(f"{star}_ring", "opacity", ring_opacity)]
    for j, (pos, op, sc, rot) in enumerate(sparks):
        name = f"{star}_spark_{j}"
        tracks += [track(name, "position", pos), track(name, "opacity", op), track(name, "scale", sc),
                   track(name, "rotation", rot)]
    return tracks, sound


def win_stars():
    children = []
    for k in range(3):
        children.append(sprite(f"Sprite_star_bg_{k + 1}", U + "star_big_empty.png", [STAR_X[k], STAR_Y[k]],
                               scale=STAR_SCALE[k]))
    for k in range(3):
        # light under the star, sparks over it
        children.append(sprite(f"Sprite_star_{k + 1}_ring", FX + "burst_ring.png", [STAR_X[k], STAR_Y[k]], scale=0.3,
                               opacity=0, color=[255, 170, 40], blend="add"))
        children.append(sprite(f"Sprite_star_{k + 1}", U + "star_big.png", [STAR_X[k], STAR_Y[k]], scale=0))
        for j in range(len(STAR_SPARKS)):
            # glints of light in turn with little gold stars, which read on the cream panel too
            look = dict(color=[255, 214, 90], blend="add") if j % 2 == 0 else dict(color=[255, 170, 20])
            picture = FX + ("particle_sparkle.png" if j % 2 == 0 else "particle_star.png")
            children.append(sprite(f"Sprite_star_{k + 1}_spark_{j}", picture, [STAR_X[k], STAR_Y[k]], scale=0.2,
                                   opacity=0, **look))
    ranges = win_star_ranges()
    tracks = []
    sounds = []
    for k in range(3):
        t, s = _star_keys(k, ranges)
        tracks += t
        sounds += s
    sounds.sort(key=lambda k: k["frame"])
    tracks.append(track("", "sound", sounds))
    return layout("Node_Win_Star", children, {
        "lastFrame": ranges[-1][2],
        "animations": [{"name": n, "start": s, "end": e} for n, s, e in ranges],
        "tracks": tracks,
    })


def win_window():
    """The light behind the stars of the win screen: a slow glow and a few sparkles."""
    sparkles = [(-250, 60), (250, 80), (-210, -90), (230, -70), (-90, 120), (100, -110)]
    children = [sprite("Sprite_glow", U + "glow.png", [0, 0], scale=[4.2, 2.4], opacity=170, color=[255, 236, 150])]
    tracks = [track("Sprite_glow", "scale", [key(0, [4.2, 2.4], "sineInOut"), key(90, [4.6, 2.7], "sineInOut"),
                                             key(179, [4.2, 2.4])])]
    for i, (x, y) in enumerate(sparkles):
        name = f"Sprite_sparkle_{i}"
        children.append(sprite(name, "pictures/fx/particle_sparkle.png", [x, y], scale=0.6, opacity=0,
                               color=[255, 240, 170]))
        at = 22 * i
        tracks.append(track(name, "opacity", [key(0, 0, "hold"), key(at, 0, "sineOut"), key(at + 25, 255, "sineIn"),
                                              key(at + 50, 0, "hold"), key(179, 0)]))
        tracks.append(track(name, "rotation", [key(0, 0), key(179, 90)]))
    return layout("Node_winwindow", children, {
        "lastFrame": 179,
        "animations": [{"name": "animation0", "start": 0, "end": 179}],
        "tracks": tracks,
    })


def win_screen():
    return dialog("Scene_Level_Win", [
        sprite("Sprite_panel", U + "panel_large.png", [360, 620]),
        embedded("ProjectNode_eff", "Node_winwindow.csb", [360, 780]),
        *title("Level complete!", 1040),
        text("Text_level", "Level", [300, 935], 36, font=TITLE_FONT),
        atlas("AtlasLabel_Lv", GOLD_DIGITS, "1", [410, 935]),
        embedded("ProjectNode_win_star", "Node_Win_Star.csb", [360, 780]),
        sprite("Sprite_mascot", U + "mascot_happy.png", [360, 590]),
        button("Button_0", "home", [150, 420]),
        button("Button_1", "next", [420, 420]),
        button("Button_2", "rate", [360, 290]),
        embedded("ProjectNode_click", "Node_Click2.csb", [470, 400]),
    ])


# ------------------------------------------------------------ fail screen

def fail_screen():
    return dialog("Scene_Level_Fail", [
        sprite("Sprite_panel", U + "panel_large.png", [360, 620]),
        *title("Out of moves", 1040),
        sprite("Sprite_badge", U + "fail_badge.png", [360, 820]),
        sprite("Sprite_mascot", U + "mascot_sad.png", [360, 610]),
        text("Text_life", "This try cost one life.", [360, 495], 30),
        button("Button_Close", "home", [170, 360]),
        button("Button_Play", "retry", [430, 360]),
        embedded("ProjectNode_click", "Node_Click2.csb", [480, 340]),
    ], {
        "lastFrame": 119,
        "animations": [{"name": "animation0", "start": 0, "end": 119}],
        "tracks": [
            track("Sprite_badge", "rotation", [key(0, -4, "sineInOut"), key(60, 4, "sineInOut"), key(119, -4)]),
            track("Sprite_badge", "scale", [key(0, 1.0, "sineInOut"), key(60, 0.95, "sineInOut"), key(119, 1.0)]),
        ],
    })


# ----------------------------------------------------------- pause screen

ZANT = "uiversion2/zant/"


def switch(name, picture, position):
    return {"type": "Button", "name": name, "normal": ZANT + picture, "position": position}


def pause_screen():
    return dialog("Scene_Level_Pause", [
        sprite("Sprite_panel", U + "panel_medium.png", [360, 640]),
        *title("Paused", 935),
        switch("Button_Sound", "btsoundopen.png", [270, 790]),
        switch("Button_Music", "btmusicopen.png", [450, 790]),
        button("Button_0", "continue", [360, 625]),
        button("Button_1", "close", [620, 905], scale=0.8),
        button("Button_2", "quit", [360, 470]),
    ])


# ------------------------------------------------------ leave confirmation

HEART_Y = 720


def heart_x(k):
    return 360 + (k - 2) * 84


def heart_ani():
    """The life at stake: it beats ("animation0", looping), then breaks in two
    and leaves an empty heart ("animation1", once)."""
    beat_end, brk, brk_end = 59, 60, 119
    return layout("Node_hp_ani", [
        sprite("Sprite_empty", U + "heart_empty.png", [0, 0], visible=False),
        sprite("Sprite_heart", U + "heart.png", [0, 0]),
        sprite("Sprite_half_l", U + "heart_half_left.png", [0, 0], visible=False),
        sprite("Sprite_half_r", U + "heart_half_right.png", [0, 0], visible=False),
    ], {
        "lastFrame": brk_end,
        "animations": [{"name": "animation0", "start": 0, "end": beat_end},
                       {"name": "animation1", "start": brk, "end": brk_end}],
        "tracks": [
            track("Sprite_heart", "visible", [key(0, True, "hold"), key(brk, False, "hold")]),
            track("Sprite_heart", "scale", [key(0, 1.0, "sineOut"), key(10, 1.18, "sineIn"), key(22, 1.0, "hold"),
                                            key(beat_end, 1.0, "hold"), key(brk, 1.0)]),
            track("Sprite_empty", "visible", [key(0, False, "hold"), key(brk, True, "hold")]),
            track("Sprite_empty", "opacity", [key(0, 255, "hold"), key(brk, 0, "hold"), key(brk + 25, 0, "sineOut"),
                                              key(brk + 45, 255)]),
            track("Sprite_half_l", "visible", [key(0, False, "hold"), key(brk, True, "hold")]),
            track("Sprite_half_r", "visible", [key(0, False, "hold"), key(brk, True, "hold")]),
            track("Sprite_half_l", "position", [key(0, [0, 0], "hold"), key(brk, [0, 0], "quadOut"),
                                                key(brk + 18, [-16, 6], "quadIn"), key(brk_end, [-34, -70])]),
            track("Sprite_half_r", "position", [key(0, [0, 0], "hold"), key(brk, [0, 0], "quadOut"),
                                                key(brk + 18, [16, 6], "quadIn"), key(brk_end, [34, -70])]),
            track("Sprite_half_l", "rotation", [key(0, 0, "hold"), key(brk, 0), key(brk_end, -35)]),
            track("Sprite_half_r", "rotation", [key(0, 0, "hold"), key(brk, 0), key(brk_end, 35)]),
            track("Sprite_half_l", "opacity", [key(0, 255, "hold"), key(brk, 255, "hold"), key(brk + 30, 255),
                                               key(brk_end, 0)]),
            track("Sprite_half_r", "opacity", [key(0, 255, "hold"), key(brk, 255, "hold"), key(brk + 30, 255),
                                               key(brk_end, 0)]),
        ],
    })


def exit_screen():
    hearts = []
    for k in range(5):
        hearts.append(sprite(f"Sprite_hpdec_{k}", U + "heart_empty.png", [heart_x(k), HEART_Y]))
        hearts.append(sprite(f"Sprite_hp_{k}", U + "heart.png", [heart_x(k), HEART_Y]))
    return dialog("Scene_Pause_Exit", [
        sprite("Sprite_panel", U + "panel_medium.png", [360, 640]),
        *title("Leave the level?", 935),
        text("Text_cost", "Leaving costs one life.", [360, 830], 30),
        *hearts,
        embedded("ProjectNode_Hp", "Node_hp_ani.csb", [heart_x(4), HEART_Y]),
        button("Button_0", "continue", [360, 570]),
        button("Button_1", "quit", [360, 435]),
    ])


# ---------------------------------------------------------- small dialogs

def good_dialog():
    pics = [sprite(f"Node_pic_{b['id']}", b["picture"], [300, 655]) for b in tables.BOOSTERS]
    return dialog("Scene_Good", [
        sprite("Sprite_panel", U + "panel_small.png", [360, 640]),
        *title("A booster for you!", 850),
        sprite("Sprite_glow", U + "glow.png", [300, 655], scale=1.5, opacity=200, color=[255, 236, 150]),
        *pics,
        atlas("AtlasLabel_num", GOLD_DIGITS, "/1", [450, 650]),
        button("Button_Ad", "info", [580, 760], scale=0.6),
        button("Button_0", "ok", [360, 525]),
        embedded("ProjectNode_click", "Node_Click2.csb", [420, 505]),
    ], {
        "lastFrame": 119,
        "animations": [{"name": "animation0", "start": 0, "end": 119}],
        "tracks": [
            track("Sprite_glow", "scale", [key(0, 1.5, "sineInOut"), key(60, 1.75, "sineInOut"), key(119, 1.5)]),
            track("Sprite_glow", "opacity", [key(0, 200, "sineInOut"), key(60, 140, "sineInOut"), key(119, 200)]),
        ],
    })


def ad_text_dialog():
    lines = [
        "Boosters from the boxes and",
        "lives from the bag are free:",
        "no coins and no videos needed.",
        "Ads may show now and then;",
        "they never cost or give anything.",
    ]
    body = [text(f"Text_line_{i}", words, [360, 772 - 36 * i], 26) for i, words in enumerate(lines)]
    return dialog("Scene_Ad_Text", [
        sprite("Sprite_panel", U + "panel_small.png", [360, 640]),
        *title("Free gifts", 850),
        *body,
        button("Button_ok_0", "ok", [360, 525]),
    ])


def all_layouts():
    return {
        "Node_Click2.csb": click_hint(),
        "Node_Win_Star.csb": win_stars(),
        "Node_winwindow.csb": win_window(),
        "Scene_Level_Win.csb": win_screen(),
        "Scene_Level_Fail.csb": fail_screen(),
        "Scene_Level_Pause.csb": pause_screen(),
        "Node_hp_ani.csb": heart_ani(),
        "Scene_Pause_Exit.csb": exit_screen(),
        "Scene_Good.csb": good_dialog(),
        "Scene_Ad_Text.csb": ad_text_dialog(),
    }


if __name__ == "__main__":
    sys.exit(run("overlays.py", __doc__, all_layouts))
