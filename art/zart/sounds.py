"""Recipes for every sound of the game and the looping music.

Effects are soft: sine-based tones with few partials, quick decays, peaks
well below full scale, pitched on a C major pentatonic so sounds that follow
each other never clash. Noise is always low-passed or band-passed."""

import random

import tables

from .audio import (SR, add, bandsweep, buf, fade, highpass, lowpass, normalise, noise,
                    note_hz as N, tone)

BELL = ((1, 1.0), (2.76, 0.18), (5.4, 0.05))      # soft bell / glass
MARIMBA = ((1, 1.0), (4.0, 0.12), (10.0, 0.02))   # wooden bar
PLUCK = ((1, 1.0), (2, 0.25), (3, 0.08))
SINE = ((1, 1.0),)
WARM = ((1, 1.0), (2, 0.12))


def mono(x, db):
    return normalise(fade(x), db)


def click():
    b = buf(0.07)
    add(b, tone(0.06, N("E6"), N("C6"), PLUCK, attack=0.001, decay=0.012))
    add(b, lowpass(noise(0.02, 1, decay=0.004), 3500), gain=0.35)
    return mono(b, -12)


def hover():
    """Played when a level is lost: a soft falling sigh, not a buzzer."""
    b = buf(1.0)
    add(b, tone(0.5, N("G4"), N("G4"), WARM, attack=0.02, decay=0.3, vibrato=(5, 0.004)))
    add(b, tone(0.7, N("E4"), N("D4"), WARM, attack=0.02, decay=0.35, vibrato=(5, 0.005)), at=0.28)
    return mono(lowpass(b, 2500), -9)


def land():
    b = buf(0.13)
    add(b, tone(0.12, 190, 120, WARM, attack=0.002, decay=0.035))
    add(b, lowpass(noise(0.03, 2, decay=0.006), 900), gain=0.25)
    return mono(b, -13)


def zop_pel():
    """The clear: a bubbly two-step pop (a low 'zop', a brighter 'pel')."""
    b = buf(0.26)
    add(b, tone(0.09, N("C5") * 0.8, N("G4"), SINE, attack=0.002, decay=0.03))
    add(b, tone(0.17, N("G5") * 0.92, N("G5"), PLUCK, attack=0.002, decay=0.05), at=0.06)
    return mono(lowpass(b, 5000), -8)


def win_happy():
    b = buf(1.9)
    seq = ["C5", "E5", "G5", "C6", "E6"]
    for i, nn in enumerate(seq):
        add(b, tone(0.7, N(nn), None, MARIMBA, decay=0.22), at=0.11 * i, gain=0.8)
    for nn in ("C5", "E5", "G5", "C6"):
        add(b, tone(1.2, N(nn), None, BELL, attack=0.01, decay=0.45), at=0.62, gain=0.45)
    return mono(b, -7)


def hwin():
    b = buf(2.3)
    for i, nn in enumerate(["G5", "C6", "E6", "G6"]):
        add(b, tone(1.3, N(nn), None, BELL, decay=0.5), at=0.14 * i, gain=0.7)
    for nn in ("C5", "G5", "E6"):
        add(b, tone(1.6, N(nn), None, WARM, attack=0.05, decay=0.6), at=0.6, gain=0.35)
    rng = random.Random(5)
    for k in range(8):
        f = N("C7") * rng.choice((1, 1.125, 1.25, 1.5))
        add(b, tone(0.25, f, None, SINE, decay=0.07), at=0.7 + 0.09 * k, gain=0.12)
    return mono(b, -7)


def error():
    b = buf(0.3)
    add(b, tone(0.12, N("A3"), N("A3") * 0.97, WARM, attack=0.003, decay=0.05))
    add(b, tone(0.14, N("G3"), N("G3") * 0.97, WARM, attack=0.003, decay=0.06), at=0.12)
    return mono(lowpass(b, 1800), -11)


def ready():
    b = buf(1.2)
    for i, nn in enumerate(["C5", "E5", "G5"]):
        add(b, tone(0.8, N(nn), None, BELL, decay=0.3), at=0.16 * i, gain=0.8)
    add(b, tone(0.8, N("C6"), None, BELL, decay=0.35), at=0.48, gain=0.5)
    return mono(b, -9)


def score():
    b = buf(0.32)
    add(b, tone(0.3, N("A6"), None, BELL, decay=0.08))
    return mono(b, -14)


def whoosh(seconds, f0, f1, seed, decay):
    return bandsweep(noise(seconds, seed, attack=seconds * 0.3, decay=decay), f0, f1, q=1.5)


def boom(seconds, seed, f0=90, f1=42):
    b = buf(seconds)
    add(b, tone(seconds, f0, f1, WARM, attack=0.004, decay=seconds * 0.3))
    add(b, lowpass(noise(seconds, seed, attack=0.003, decay=seconds * 0.15), 600), gain=0.6)
    return b


def swap_lineline():
    b = buf(0.5)
    add(b, whoosh(0.45, 300, 2400, 11, 0.15), gain=1.0)
    add(b, tone(0.3, N("G5"), N("C5"), SINE, attack=0.01, decay=0.08), at=0.05, gain=0.25)
    return mono(b, -9)


def swap_wrapline():
    b = buf(0.75)
    add(b, whoosh(0.4, 400, 2800, 12, 0.15))
    add(b, boom(0.6, 13), at=0.12, gain=0.9)
    return mono(lowpass(b, 6000), -8)


def swap_wrapwrap():
    b = buf(0.95)
    add(b, whoosh(0.35, 300, 2000, 14, 0.12))
    add(b, whoosh(0.35, 500, 3000, 15, 0.12), at=0.12, gain=0.8)
    add(b, boom(0.8, 16, 80, 38), at=0.15)
    return mono(lowpass(b, 5000), -7)


def swap_colorcolor():
    b = buf(1.4)
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"]
    for i, nn in enumerate(scale):
        add(b, tone(0.35, N(nn), None, BELL, decay=0.1), at=0.05 * i, gain=0.35)
    add(b, whoosh(1.0, 200, 4000, 17, 0.5), gain=0.45)
    add(b, boom(0.9, 18), at=0.5, gain=0.7)
    return mono(b, -7)


def tool_exp3():
    b = boom(0.75, 19)
    add(b, highpass(lowpass(noise(0.2, 20, decay=0.05), 2500), 300), gain=0.3)
    return mono(b, -7)


def tool_light():
    b = buf(0.8)
    for i, nn in enumerate(["E7", "C7", "A6", "G6", "E6"]):
        add(b, tone(0.3, N(nn), None, BELL, decay=0.08), at=0.045 * i, gain=0.4)
    add(b, tone(0.5, 1800, 600, SINE, attack=0.01, decay=0.15), gain=0.35)
    add(b, whoosh(0.5, 1500, 5000, 21, 0.2), gain=0.25)
    return mono(b, -9)


def achieve():
    b = buf(1.0)
    add(b, tone(0.6, N("E6"), None, BELL, decay=0.2))
    add(b, tone(0.8, N("B6"), None, BELL, decay=0.3), at=0.13)
    return mono(b, -10)


def wait_hint():
    b = buf(0.8)
    add(b, tone(0.4, N("E5"), None, BELL, decay=0.18))
    add(b, tone(0.5, N("C5"), None, BELL, decay=0.22), at=0.2)
    return mono(b, -15)


def tool_create():
    b = buf(0.7)
    add(b, tone(0.45, 400, 1200, WARM, attack=0.03, decay=0.2, vibrato=(18, 0.01)), gain=0.6)
    for i, nn in enumerate(["C6", "E6", "G6", "C7"]):
        add(b, tone(0.3, N(nn), None, BELL, decay=0.08), at=0.2 + 0.06 * i, gain=0.35)
    return mono(b, -9)


def bt_drill():
    b = buf(0.85)
    add(b, tone(0.8, 160, 420, ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.2)), attack=0.03, decay=0.6,
                vibrato=(28, 0.03)))
    return mono(lowpass(b, 1600), -10)


def bt_train():
    b = buf(1.2)
    for k in range(3):
        add(b, bandsweep(noise(0.16, 30 + k, attack=0.01, decay=0.06), 1200, 500, q=2), at=0.18 * k, gain=0.8)
    for f in (N("A5") * 0.95, N("C#6") * 0.95):
        add(b, tone(0.55, f, None, ((1, 1.0), (2, 0.15)), attack=0.04, decay=0.4, vibrato=(6, 0.004)),
            at=0.55, gain=0.3)
    return mono(b, -9)


def bt_brush():
    b = buf(0.65)
    add(b, whoosh(0.25, 800, 3500, 40, 0.1))
    add(b, whoosh(0.25, 3500, 900, 41, 0.1), at=0.28, gain=0.9)
    return mono(b, -10)


def bt_magnet():
    b = buf(0.9)
    add(b, tone(0.7, 260, 520, WARM, attack=0.05, decay=0.5, vibrato=(9, 0.04)))
    add(b, tone(0.2, N("E7"), None, BELL, decay=0.05), at=0.68, gain=0.4)
    return mono(b, -10)


def bt_bucket():
    b = buf(0.95)
    add(b, bandsweep(noise(0.45, 50, attack=0.05, decay=0.2), 300, 900, q=3), gain=1.0)
    add(b, bandsweep(noise(0.35, 51, attack=0.05, decay=0.15), 900, 350, q=3), at=0.2, gain=0.8)
    for i, nn in enumerate(["G6", "C7", "E7"]):
        add(b, tone(0.25, N(nn), None, BELL, decay=0.07), at=0.5 + 0.07 * i, gain=0.3)
    return mono(b, -10)


def gettask():
    b = buf(0.22)
    add(b, tone(0.2, N("C6"), None, ((1, 1.0), (2, 0.1)), attack=0.002, decay=0.05))
    return mono(b, -14)


def addhp():
    """A life given by the refill: a warm heartbeat under two rising bells."""
    b = buf(0.6)
    add(b, tone(0.1, 150, 110, WARM, attack=0.004, decay=0.04), gain=0.5)
    add(b, tone(0.1, 150, 110, WARM, attack=0.004, decay=0.04), at=0.13, gain=0.4)
    add(b, tone(0.35, N("G5"), None, BELL, decay=0.12), at=0.05, gain=0.7)
    add(b, tone(0.4, N("C6"), None, BELL, decay=0.16), at=0.17, gain=0.7)
    return mono(lowpass(b, 6000), -11)


# ------------------------------------------------------------------ music

BPM = 90
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 12
LOOP = BARS * BAR      # 32 s

CHORDS = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")] * 3
ROOTS = ["C3", "A2", "F2", "G2"] * 3
PENTA = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
CHORD_TONES = [{"C", "E", "G"}, {"A", "C", "E"}, {"F", "A", "C"}, {"G", "B", "D"}]


def _melody():
    """A simple pentatonic tune: two phrases, each played and varied."""
    rng = random.Random(2024)
    phrases = []
    for p in range(2):
        notes = []
        idx = 3
        for bar in range(4):
            for step in range(4):
                if rng.random() < (0.25 if step % 2 else 0.08):
                    continue
                move = rng.choice((-2, -1, -1, 0, 1, 1, 2))
                idx = max(0, min(len(PENTA) - 1, idx + move))
                if step == 0:
                    # strong beat: nudge to a chord tone
                    tones = CHORD_TONES[bar % 4]
                    for d in (0, -1, 1, -2, 2):
                        j = max(0, min(len(PENTA) - 1, idx + d))
                        if PENTA[j][0] in tones:
                            idx = j
                            break
                notes.append((bar, step, PENTA[idx]))
        phrases.append(notes)
    # 12 bars: A (4) A' (4, an octave-light variation) B (4)
    out = []
    for bar, step, nn in phrases[0]:
        out.append((bar, step, nn))
    for bar, step, nn in phrases[0]:
        if step == 3:
            continue
        out.append((bar + 4, step, nn))
    for bar, step, nn in phrases[1]:
        out.append((bar + 8, step, nn))
    return out


def _chirp(seed):
    rng = random.Random(seed)
    b = buf(0.5)
    t = 0.0
    for _ in range(rng.randint(2, 4)):
        f0 = rng.uniform(2600, 3600)
        f1 = f0 * rng.uniform(1.15, 1.4)
        add(b, tone(0.07, f0, f1, SINE, attack=0.005, decay=0.03), at=t)
        t += rng.uniform(0.08, 0.12)
    return b


def music():
    """Stereo loop of exactly LOOP seconds: every note that rings past the
    end wraps round to the start, so the loop has no seam."""
    n = int(round(LOOP * SR))
    left, right = [0.0] * n, [0.0] * n

    def both(x, at, g):
        add(left, x, at, g, wrap=True)
        add(right, x, at, g, wrap=True)

    # pad: soft chords, slow swell, slight detune between the sides
    for bar, chord in enumerate(CHORDS):
        at = bar * BAR
        for nn in chord:
            fz = N(nn)
            add(left, tone(BAR + 1.2, fz * 0.998, None, WARM, attack=0.9, decay=1.8), at, 0.065, wrap=True)
            add(right, tone(BAR + 1.2, fz * 1.002, None, WARM, attack=0.9, decay=1.8), at, 0.065, wrap=True)
    # bass on beats 1 and 3
    for bar, root in enumerate(ROOTS):
        for beat in (0, 2):
            both(tone(1.4, N(root), None, WARM, attack=0.03, decay=0.5), bar * BAR + beat * BEAT, 0.11)
    # melody: marimba, centre-left; an echo an eighth later, softer, right
    for bar, step, nn in _melody():
        at = bar * BAR + step * BEAT
        x = tone(1.4, N(nn), None, MARIMBA, attack=0.004, decay=0.35)
        add(left, x, at, 0.17, wrap=True)
        add(right, x, at, 0.12, wrap=True)
        add(right, x, at + BEAT / 2, 0.05, wrap=True)
    # soft off-beat ticks (a wooden shaker), every bar
    for bar in range(BARS):
        for beat in range(4):
            x = lowpass(highpass(noise(0.05, 900 + bar * 4 + beat, decay=0.012), 3000), 7000)
            both(x, bar * BAR + beat * BEAT + BEAT / 2, 0.025)
    # birds, here and there, panned wide
    for seed, at, pan in ((1, 3.1, -0.7), (2, 9.6, 0.6), (3, 17.4, -0.5), (4, 22.9, 0.7), (5, 29.3, -0.6)):
        x = _chirp(seed)
        add(left, x, at, 0.03 * (1.6 if pan < 0 else 0.4), wrap=True)
        add(right, x, at, 0.03 * (1.6 if pan > 0 else 0.4), wrap=True)
    m = max(max(abs(v) for v in left), max(abs(v) for v in right))
    g = 10 ** (-4 / 20) / m
    return [v * g for v in left], [v * g for v in right]


# Each booster's sound, under the file its table names: (recipe, what it is).
BOOSTER_SOUNDS = {
    "drill": (bt_drill, "drill booster: a rising whirr"),
    "train": (bt_train, "train booster: puffs and a whistle"),
    "brush": (bt_brush, "brush booster: swish, swish"),
    "magnet": (bt_magnet, "magnet booster: a wobbling hum and a clink"),
    "bucket": (bt_bucket, "colour bucket booster: a slosh and sparkles"),
}

# (file under res/, recipe, what it is)
EFFECTS = [
    ("soundpop/click.mp3", click, "button touch: a soft wooden tick"),
    ("soundpop/hover.ogg", hover, "level lost: a gentle falling sigh"),
    ("soundpop/land2.ogg", land, "elements land after a fall: a soft thump"),
    ("soundpop/zop_pel.mp3", zop_pel, "group cleared / tool fired: a two-step bubbly pop"),
    ("soundpop/win_happy.ogg", win_happy, "win banner: rising marimba jingle"),
    ("soundpop/hwin.ogg", hwin, "win screen: bell chord with sparkles"),
    ("soundpop/error.ogg", error, "single element tapped: two low soft bonks"),
    ("soundpop/ready.mp3", ready, "goal intro: three rising bells"),
    ("soundpop/score.ogg", score, "score tick: one soft high bell"),
    ("soundpop/swap.wrapwrap.mp3", swap_wrapwrap, "two bombs: double whoosh and a soft boom"),
    ("soundpop/swap.wrapline.mp3", swap_wrapline, "bomb with a line tool: whoosh and boom"),
    ("soundpop/swap.colorcolor.cleanAll.mp3", swap_colorcolor, "colour tool with a tool: rising shimmer"),
    ("soundpop/swap.lineline.mp3", swap_lineline, "row or column tool: a swept whoosh"),
    ("soundpop/tool_exp3.ogg", tool_exp3, "bomb: a soft low boom"),
    ("soundpop/tool_light.ogg", tool_light, "colour tool beams: falling sparkle"),
    ("soundpop/achieveOneAch.mp3", achieve, "achievement: two-note chime"),
    ("soundpop/wait_hint.mp3", wait_hint, "idle hint: a quiet ding-dong"),
    ("soundpop/tool_create.mp3", tool_create, "tool made: rising swirl and bells"),
] + [(b["sound"], *BOOSTER_SOUNDS[b["words"]]) for b in tables.BOOSTERS] + [
    ("soundpop/gettask.ogg", gettask, "goal picture lands: a short soft tink"),
    ("soundpop/addhp.ogg", addhp, "lives refill's heart lands: a heartbeat under two rising bells"),
]

MUSIC = ("soundpop/bgbird3.mp3", music, "music: 32 s loop, 90 bpm, C major pentatonic, marimba, pad, birds")
