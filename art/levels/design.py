#!/usr/bin/env python3
"""The plan of the 200 levels, and the tuning that gives each its steps.

    python3 art/levels/design.py                  # writes res/map from the plan and art/levels/steps.json
    python3 art/levels/design.py --tune 1-200     # measures and tunes the steps of those levels first

Every level is made by `zoppel-level generate` from the plan below (board shape,
colours, obstacles, overlays and goals; the seed is the level number). The
steps come from art/levels/steps.json; --tune finds, for each level, the fewest
steps at which the automatic player's `player` policy wins at least the
level's target rate (see `target`), and stores them there. If the most steps a
level may have are not enough, its obstacles are thinned and it is tried again.

The ramp: the first ten levels are won nearly always; then the target falls
from about 85 % to about 40 % by level 200, with a breather every ten levels
(the tenth of each ten), easier levels where a kind is introduced, and never
below 30 %. Every kind of element and overlay is introduced on a level of its
own (with plain colours only) before any level mixes it with others.

The colours: the plan draws colours 1 to N and each level relabels them to a
set that a colour-blind player can read (see COLOUR_SETS), which changes
nothing of the game, so the stored steps hold for any set.

The tools are found in build/ci/bin unless --build names another build folder.
"""

import argparse
import bisect
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STEPS_FILE = os.path.join(ROOT, "art", "levels", "steps.json")
LEVELS = 200
MIN_STEPS, MAX_STEPS = 8, 60


def most_steps(n):
    """The most steps level n may have: 50, and 60 after level 100."""
    return MAX_STEPS if n > 100 else 50
TUNE_SEED, TUNE_PLAYS = 2, 150
# The test that every shipped level can be won: greedy plays from these seeds
# (tests/levels.cmake plays the same), at least one of which must win.
GREEDY_SEED, GREEDY_PLAYS = 1, 8

# Kinds introduced on their own level: level number -> (kind, count, region, goal).
# The goal of an introduction is everything of that kind on the board.
INTRODUCED = {
    5: ("bubble", 8, "any"),
    9: ("soft", 10, "any"),
    12: ("ice", 8, "bottom"),
    16: ("lock", 6, "rows7-8"),
    19: ("layer2", 8, "middle"),
    23: ("box", 10, "any"),
    27: ("goods1", 3, "top"),
    32: ("block", 8, "middle"),
    36: ("shell", 10, "any"),
    41: ("layer3", 8, "upper"),
    46: ("jewel", 0, "any"),
    52: ("fixed", 6, "middle"),
    57: ("doubleshell", 8, "any"),
    62: ("colourbox", 8, "any"),
    67: ("hard", 4, "middle"),
    73: ("goods2", 3, "top"),
    78: ("layer4", 6, "upper"),
    84: ("fixedhard", 4, "lower"),
    91: ("goods3", 3, "top"),
    97: ("layer5", 4, "middle"),
    104: ("goods4", 3, "top"),
}
# How many of each kind a level that mixes them may place (grows with the level).
MIX_COUNTS = {
    "bubble": (5, 12), "soft": (5, 12), "ice": (4, 9), "lock": (3, 8), "layer2": (4, 8),
    "box": (5, 10), "goods1": (2, 3), "block": (3, 8), "shell": (5, 10), "layer3": (3, 6),
    "fixed": (2, 5), "doubleshell": (3, 8), "colourbox": (3, 8), "hard": (2, 4), "goods2": (2, 3),
    "layer4": (2, 5), "fixedhard": (2, 4), "goods3": (2, 3), "layer5": (2, 3), "goods4": (2, 3),
    "jewel": (6, 12),
}
REGIONS = {"lock": "rows6-8", "ice": "lower", "goods1": "top", "goods2": "top", "goods3": "top", "goods4": "top",
           "fixed": "middle", "fixedhard": "lower", "hard": "middle", "block": "middle"}
OVERLAYS = {"bubble", "lock"}
SHAPES = ["full", "corners", "diamond", "cross", "hourglass", "ring", "arch", "split"]


# The six colours: 1 vermillion heart, 2 orange circle, 3 yellow star (the warm
# ones), 4 bluish green triangle, 5 sky blue diamond, 6 reddish purple square.
# Under deuteranopia and protanopia (Machado's simulation) four pairs come as
# close as the warm neighbours: 1-2 and 2-3, and among the cool ones 4-6 and
# 5-6; the shapes tell them apart, but a level keeps few of them together.
# The plan draws colours 1 to N; each level then relabels them (the same board
# and the same game with other colours: the rules treat colours alike) to a set
# from these cycles, the member for level n being n modulo the cycle's length:
COLOUR_SETS = {
    # Three colours: one or two warm ones and the rest cool, no close pair.
    3: [(1, 6, 3), (2, 4, 5)],
    # Four colours: two warm and two cool, one warm and one cool left out, one or
    # two close pairs; each colour is left out every third level.
    4: [(2, 4, 3, 5), (1, 5, 3, 6), (1, 4, 2, 6), (2, 5, 3, 6), (1, 4, 3, 6), (1, 4, 2, 5)],
    # Five colours: one left out, warm and cool in turn.
    5: [(2, 4, 3, 5, 6), (1, 5, 2, 6, 3), (1, 4, 3, 5, 6), (1, 4, 2, 6, 3), (1, 4, 2, 5, 6), (1, 4, 2, 5, 3)],
}
# The lessons of levels 1 and 2 show hearts and circles: their levels' first
# colour (a goal of both) is the one the lesson shows.
LESSON_COLOUR = {1: 1, 2: 2}


def colour_map(n, colours):
    """How level n writes the plan's colours 1 to 6 (the value at c - 1 is colour c's
    new colour) when it draws `colours` of them: the set of its cycle, turned by
    one place every round of the cycle so that the goal colours vary too, then
    the colours it leaves out."""
    cycle = COLOUR_SETS.get(colours)
    if not cycle:
        return list(range(1, 7))
    chosen = list(cycle[(n + 1) % len(cycle)] if colours == 3 else cycle[n % len(cycle)])
    turn = chosen.index(LESSON_COLOUR[n]) if n in LESSON_COLOUR else (n // len(cycle)) % colours
    chosen = chosen[turn:] + chosen[:turn]
    return chosen + [c for c in range(1, 7) if c not in chosen]


def colour_count(opts):
    """How many colours level `opts` draws (a jewel row counts its jewels)."""
    if "colour_row" in opts:
        return len(set(int(v) for v in opts["colour_row"].split(",") if int(v) > 0))
    return opts["colours"]


def breather_of(block):
    """The breather of the ten levels 10 * block + 1 to 10 * block + 10 (block
    1 to 19): the seventh to the tenth of them, drawn, so that a breather is not
    always the tenth; the last ten end on the finale, so their breather comes
    earlier."""
    if block == LEVELS // 10 - 1:
        return 10 * block + 6
    return 10 * block + random.Random(block * 104729).choice([7, 8, 9, 9, 10])


BREATHERS = {breather_of(b) for b in range(1, LEVELS // 10)}
FINALE = LEVELS
# Inside a ten the levels wave by more than the noise between seeds (about 5
# points at 150 plays); the level before a breather is one of the hardest.
WAVE = [0.0, 0.06, -0.03, 0.04, -0.06, 0.05, -0.02, 0.03, -0.05, 0.02]


def target(n):
    """The `player` win rate level n is tuned to."""
    if n <= 10:
        return 0.95
    if n == 15:
        return 0.88  # the level that shows off the skill box
    base = 0.85 - 0.40 * (n - 10) / (LEVELS - 10)
    if n == FINALE:
        rate = 0.36
    elif n in BREATHERS:
        rate = base + 0.16
    elif n + 1 in BREATHERS:
        rate = base - 0.09
    else:
        rate = base + WAVE[n % 10]
    if n in INTRODUCED:
        rate += 0.12
    if n > 150:
        # Late levels stay between 30 and 60 % for a casual player, with room
        # for the noise between seeds.
        return max(0.36, min(0.52, rate))
    return max(0.34, min(0.95, rate))


def strong_range(n):
    """The win rates of the strong player (`search`, or the policy standing in
    for it) that level n may have, and the most its wins may leave of the steps
    in the mean (the slack)."""
    if n == FINALE:
        return 0.52, 0.62, 0.12
    if n > 150:
        return 0.55, 0.85, 0.13
    if n > 100:
        return 0.55, 0.97, 1.0
    return 0.0, 1.0, 1.0


# Kinds whose clears count as another kind's goal: every layered block reports
# its last layer, a stone with a colour the grey stone, a box with a colour
# label the cardboard box.
SAME_GOAL = {"layer2": "layer1", "layer3": "layer1", "layer4": "layer1", "layer5": "layer1",
             "block": "fixed", "colourbox": "box"}


def goal_name(kind):
    """The goal that clearing everything of `kind` counts towards."""
    return SAME_GOAL.get(kind, kind)


def known_before(n):
    return [kind for level, (kind, _, _) in sorted(INTRODUCED.items()) if level < n]


def plan(n):
    """The generator's options for level n (everything but the steps)."""
    rnd = random.Random(n * 7919)
    opts = {"seed": n, "number": n, "shape": "full", "colours": 4, "obstacles": [], "overlays": [],
            "goals": []}
    # The three lessons: tap a group; big groups make tools; tools combine.
    if n == 1:
        opts.update(colours=3, goals=["colour1:12", "colour2:12"])
        return opts
    if n == 2:
        opts.update(colours=3, goals=["colour1:30", "colour3:30"])
        return opts
    if n == 3:
        # A row tool touching a column tool, and two touching bombs.
        opts.update(colours=4, cells=["4,3=7", "4,4=8", "6,4=9", "6,5=9"], goals=["colour2:25", "colour4:25"])
        return opts
    if n in INTRODUCED:
        kind, count, region = INTRODUCED[n]
        if kind == "jewel":
            opts.update(colour_row="45,46,47,48", goals=["jewel1:10", "jewel2:10"])
            return opts
        (opts["overlays"] if kind in OVERLAYS else opts["obstacles"]).append((kind, count, region))
        goal = goal_name(kind)
        opts["goals"] = [goal]
        if kind in ("hard", "fixedhard"):
            # Only tools break them: a few on the board to start with.
            opts["obstacles"].append(("bomb", 2, "top"))
        return opts
    if n <= 10 or n in (8, 15):
        colours = 3 if n in (8, 10, 15) else 4
        a, b = rnd.sample(range(1, colours + 1), 2)
        opts.update(colours=colours, goals=[f"colour{a}:{10 + n}", f"colour{b}:{10 + n}"])
        if n == 7:
            opts["shape"] = "corners"
        if n in (8, 15):
            # The reward box (level 8) and the skill box (level 15) appear: a board full of tools to enjoy.
            opts["obstacles"] = [("colourtool", 2, "top"), ("bomb", 2, "middle")]
        if n == 6:
            opts["overlays"] = [("bubble", 4, "lower")]
            opts["goals"] = opts["goals"][:1] + ["bubble"]
        return opts
    breather = n in BREATHERS
    opts["shape"] = SHAPES[rnd.randrange(len(SHAPES))] if n > 12 else "full"
    if n > 20 and rnd.random() < 0.6:
        # Not a mirrored template: holes drawn anywhere, obstacles placed freely.
        opts["mirror"] = False
        opts["holes"] = rnd.randint(1, 5)
    opts["colours"] = 5 if (n > 60 and rnd.random() < 0.35 + n / 400) and not breather else 4
    known = known_before(n)
    recent = [k for k in known if k in [INTRODUCED[lv][0] for lv in INTRODUCED if lv >= n - 25]]
    count = 1 if breather else (2 if n < 60 else rnd.choice([2, 3] if n <= 100 else [2, 3, 3]))
    if n == FINALE:
        count = 4
    for attempt in range(40):
        picks = []
        if recent and not breather:
            picks.append(rnd.choice(recent))  # the newest kinds come back soon after their introduction
        while len(picks) < count:
            k = rnd.choice(known)
            if k not in picks:
                picks.append(k)
        # After level 100 a level brings kinds together that no level up to 100 did.
        if n <= 100 or count < 2 or any(pair not in EARLY_PAIRS for pair in pairs_of(picks)):
            break
    level_scale = min(1.0, (n - 10) / 120)
    for k in picks:
        lo, hi = MIX_COUNTS[k]
        c = int(round(lo + (hi - lo) * level_scale * rnd.uniform(0.6, 1.0)))
        if breather:
            c = lo
        region = REGIONS.get(k, rnd.choice(["any", "any", "upper", "lower", "middle"]))
        (opts["overlays"] if k in OVERLAYS else opts["obstacles"]).append((k, max(2, c), region))
    if any(k in ("hard", "fixedhard") for k in picks):
        # Only tools break them: a few tools to start with, and colours that make more.
        opts["obstacles"] += [("bomb", 2, "top"), ("row", 2, "upper")]
        opts["colours"] = 4
    if any(k.startswith("goods") for k in picks):
        opts.pop("holes", None)  # goods must find their way down to the bottom row
    goals = []
    for k in picks:
        # Jewels change colour every move: they count as colours here, not as goals.
        # Kinds that report the same goal give it once (the HUD would show it twice).
        if k != "jewel" and goal_name(k) not in goals:
            goals.append(goal_name(k))
    if not goals or (len(goals) < 3 and (breather or rnd.random() < 0.5)):
        goals.append(f"colour{rnd.randrange(1, opts['colours'] + 1)}:{15 + n // 8}")
    opts["goals"] = goals[:4]
    return opts


def pairs_of(picks):
    kinds = sorted(set(goal_name(k) for k in picks))
    return {(a, b) for i, a in enumerate(kinds) for b in kinds[i + 1:]}


def early_pairs():
    """The pairs of kinds that levels up to 100 bring together."""
    global EARLY_PAIRS
    EARLY_PAIRS = set()
    found = set()
    for n in range(1, 101):
        o = plan(n)
        found |= pairs_of([k for k, _, _ in o["obstacles"] + o["overlays"] if k not in TOOLS])
    EARLY_PAIRS = found
    return found


EARLY_PAIRS = set()


def generate_args(opts, steps, out):
    args = ["generate", "--seed", str(opts["seed"]), "--number", str(opts["number"]),
            "--shape", opts["shape"], "--steps", str(steps), "-o", out]
    if not opts.get("mirror", True):
        args += ["--no-mirror"]
    if opts.get("holes"):
        args += ["--holes", str(opts["holes"])]
    if "colour_row" in opts:
        args += ["--colour-row", opts["colour_row"]]
    else:
        args += ["--colours", str(opts["colours"])]
    for kind, count, region in opts["obstacles"]:
        args += ["--obstacle", f"{kind}:{count}@{region}"]
    for kind, count, region in opts["overlays"]:
        args += ["--overlay", f"{kind}:{count}@{region}"]
    for g in opts["goals"]:
        args += ["--goal", g]
    for cell in opts.get("cells", []):
        args += ["--set", cell]
    if "colour_map" in opts:
        args += ["--colour-map", ",".join(map(str, opts["colour_map"]))]
    return args


class Tools:
    def __init__(self, build):
        self.level = os.path.join(build, "bin", "zoppel-level")
        self.autoplay = os.path.join(build, "bin", "zoppel-autoplay")
        for tool in (self.level, self.autoplay):
            if not os.access(tool, os.X_OK):
                raise SystemExit(f"{tool} is missing: build first (cmake --build {build})")

    def generate(self, opts, steps, out):
        r = subprocess.run([self.level] + generate_args(opts, steps, out), capture_output=True, text=True)
        if r.returncode != 0 and "room for" in r.stderr:
            # The board's shape leaves too little of a region: anywhere will do.
            anywhere = dict(opts, obstacles=[(k, c, "any") for k, c, _ in opts["obstacles"]],
                            overlays=[(k, c, "any") for k, c, _ in opts["overlays"]])
            r = subprocess.run([self.level] + generate_args(anywhere, steps, out), capture_output=True, text=True)
        if r.returncode != 0 or "warning" in r.stderr or "error" in r.stderr:
            raise SystemExit(f"level {opts['number']}: {r.stderr.strip()}")

    def plays(self, n, res, policies, plays, seed):
        """Every play of level n by each policy: {policy: [{"won", "taps", ...}]}."""
        r = subprocess.run([self.autoplay, "--res", res, "--levels", str(n), "--plays", str(plays),
                            "--seed", str(seed), "--policy", ",".join(policies), "--each", "--jobs", "1"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit(f"level {n}: {r.stderr.strip()}")
        out = {p: [] for p in policies}
        for line in r.stdout.splitlines():
            play = json.loads(line)
            out[play["policy"]].append(play)
        return out


class Curve:
    """A policy's win rate at any number of steps, from plays with the most
    steps: nothing in a play depends on the steps left until they run out, so a
    play wins with s steps exactly when it won within s taps."""

    def __init__(self, plays):
        self.taps = sorted(p["taps"] for p in plays if p["won"])
        self.plays = len(plays)

    def rate(self, steps):
        return bisect.bisect_right(self.taps, steps) / self.plays

    def slack(self, steps):
        wins = self.taps[:bisect.bisect_right(self.taps, steps)]
        return sum((steps - t) / steps for t in wins) / len(wins) if wins else 0.0

    def min_taps(self):
        return self.taps[0] if self.taps else None


TOOLS = {"row", "column", "bomb", "colourtool"}


def thinned(opts, n):
    """The same level with about a quarter fewer obstacles and overlays (at
    least one of each kind, three on the level that introduces it; the tools
    it starts with stay)."""
    least = 3 if n in INTRODUCED else 1
    out = dict(opts)
    out["obstacles"] = [(k, c if k in TOOLS else max(least, c * 3 // 4), r) for k, c, r in opts["obstacles"]]
    out["overlays"] = [(k, max(least, c * 3 // 4), r) for k, c, r in opts["overlays"]]
    return out


def fuller(opts, n):
    """More to do: a quarter more obstacles and overlays, and colour goals of
    half as much again."""
    out = dict(opts)
    out["obstacles"] = [(k, c if k in TOOLS else c + max(1, c // 4), r) for k, c, r in opts["obstacles"]]
    out["overlays"] = [(k, c + max(1, c // 4), r) for k, c, r in opts["overlays"]]
    out["goals"] = [re.sub(r"^(colour\d|jewel\d):(\d+)$", lambda m: f"{m.group(1)}:{int(m.group(2)) * 3 // 2}", g)
                    for g in opts["goals"]]
    return out


def broader(opts, n):
    """Goals on the whole board: a colour goal more (when a slot is free) and
    one colour more to refill with (at most five)."""
    out = dict(opts)
    if "colour_row" in opts:
        return out  # a row of jewels: the jewel goals are on the whole board already
    out["colours"] = min(5, opts["colours"] + 1)
    goals = list(opts["goals"])
    if len(goals) < 4:
        used = {g.split(":")[0] for g in goals}
        free = [c for c in range(1, out.get("colours", 4) + 1) if f"colour{c}" not in used]
        if free:
            goals.append(f"colour{free[n % len(free)]}:{15 + n // 8}")
    out["goals"] = goals
    return out


def fewer_colours(opts, n):
    """One refill colour fewer (at least three); colour goals of a colour
    left out go to the last one kept."""
    if "colour_row" in opts or opts["colours"] <= 3:
        return dict(opts)
    out = dict(opts, colours=opts["colours"] - 1)
    out["goals"] = [re.sub(r"^colour(\d)(?=:)", lambda m: f"colour{min(int(m.group(1)), out['colours'])}", g)
                    for g in opts["goals"]]
    return out


# The variants a level may take: its plan, more to do, goals on the whole
# board, and at most two thinnings (the obstacles and overlays stay at 56 %
# of the plan or more); each thinning costs a little in the choice, so that
# the level stays as near its plan as its targets allow.
VARIANTS = {
    "plan": [],
    "fuller": [fuller],
    "broader": [broader],
    "fewer colours": [fewer_colours],
    "fuller, fewer colours": [fuller, fewer_colours],
    "thinned": [thinned],
    "fewer colours thinned": [fewer_colours, thinned],
    "broader thinned": [broader, thinned],
    "thinned twice": [thinned, thinned],
    "broader thinned twice": [broader, thinned, thinned],
    "fewer colours thinned twice": [fewer_colours, thinned, thinned],
    # Only when no other variant lets the casual player reach the level's target.
    "thinned 3 times": [thinned, thinned, thinned],
    "thinned 4 times": [thinned, thinned, thinned, thinned],
    "fewer colours thinned 4 times": [fewer_colours, thinned, thinned, thinned, thinned],
    # Only when every other choice lets the strong player win in three taps.
    "fuller twice": [fuller, fuller],
    "fuller twice, fewer colours": [fuller, fuller, fewer_colours],
}
MORE_WORK = ["fuller twice", "fuller twice, fewer colours"]
LAST_RESORTS = ["thinned 3 times", "thinned 4 times", "fewer colours thinned 4 times"]
THINNING_COST = 0.015
STRONG_TRIES = 3  # variants the strong player tries at most (after level 100; one before)
STRONG_PLAYS = 100  # plays of the strong player (half as many up to level 100)


def variant(n, name):
    opts = plan(n)
    for change in VARIANTS[name]:
        opts = change(opts, n)
    return dict(opts, colour_map=colour_map(n, colour_count(opts)))


def steps_for_player(n, player, greedy):
    """The steps at which the `player` policy wins level n within 3 points of
    its target (and the greedy policy wins one of the test's plays)."""
    want = target(n)
    least = max(MIN_STEPS, greedy.min_taps() or MAX_STEPS + 1)
    return [s for s in range(least, most_steps(n) + 1) if abs(player.rate(s) - want) <= 0.03]


def strong_penalty(n, strong, steps):
    """How far the strong player's figures at `steps` stay from level n's
    targets (0 when all are met): its win rate in range, the slack of its
    wins, and no win in three taps or fewer after level 10."""
    lo, hi, most_slack = strong_range(n)
    g, slack = strong.rate(steps), strong.slack(steps)
    penalty = max(0.0, lo - g) + max(0.0, g - hi) + max(0.0, slack - most_slack)
    shortest = strong.min_taps()
    if n > 10 and shortest is not None and shortest <= 3:
        penalty += 0.5
    return penalty


class Measured:
    """One variant of a level, played at the most steps."""

    def __init__(self, tools, n, name):
        self.n, self.name = n, name
        self.work = tempfile.mkdtemp(prefix=f"zoppel-design-{n}-")
        os.makedirs(os.path.join(self.work, "map"))
        tools.generate(variant(n, name), most_steps(n), os.path.join(self.work, "map", f"MapData_{n}.json"))
        runs = tools.plays(n, self.work, ["player"], TUNE_PLAYS, TUNE_SEED)
        self.player = Curve(runs["player"])
        self.greedy = Curve(tools.plays(n, self.work, ["greedy"], GREEDY_PLAYS, GREEDY_SEED)["greedy"])
        self.steps = steps_for_player(n, self.player, self.greedy)
        self.strong = None

    def measure_strong(self, tools, policy):
        # Up to level 100 only the fewest taps of a win matter: fewer plays do.
        plays = STRONG_PLAYS if self.n > 100 else STRONG_PLAYS // 2
        self.strong = Curve(tools.plays(self.n, self.work, [policy], plays, TUNE_SEED)[policy])

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)


def tune(tools, n, strong_policy):
    """The variant and steps of level n: the `player` policy within 3 points
    of its target, then the strong player as near its targets as the variants
    allow, a thinning counting a little against a variant. Only the least
    thinned variants that reach the player's target are played by the strong
    player (it is the costly one). (penalty, variant, steps, figures)."""
    names = ["plan"] if n <= 3 else [v for v in VARIANTS if v not in LAST_RESORTS + MORE_WORK]
    measured = []
    try:
        for name in names:
            try:
                measured.append(Measured(tools, n, name))
            except SystemExit as fault:
                print(f"level {n:3d}: variant {name} left out: {fault}", flush=True)
        for name in LAST_RESORTS if n > 3 else []:
            if any(m.steps for m in measured):
                break
            try:
                measured.append(Measured(tools, n, name))
            except SystemExit as fault:
                print(f"level {n:3d}: variant {name} left out: {fault}", flush=True)
        if not measured:
            raise SystemExit("no variant of its plan could be made")
        tries = STRONG_TRIES if n > 100 else 1
        reach = sorted((m for m in measured if m.steps), key=lambda m: VARIANTS[m.name].count(thinned))[:tries]
        best = None

        def consider(m):
            nonlocal best
            m.measure_strong(tools, strong_policy)
            for steps in m.steps:
                cost = (strong_penalty(n, m.strong, steps) + THINNING_COST * VARIANTS[m.name].count(thinned)
                        + 0.1 * abs(m.player.rate(steps) - target(n)))
                if best is None or cost < best[0] - 1e-9:
                    best = (cost, m, steps)

        for m in reach:
            consider(m)
        if n > 10 and best is not None and (best[1].strong.min_taps() or 99) <= 3:
            # The strong player wins it in three taps: the other variants that
            # reach the player's target, then more to do.
            for m in sorted((m for m in measured if m.steps and m not in reach),
                            key=lambda m: VARIANTS[m.name].count(thinned)):
                consider(m)
            for name in MORE_WORK:
                if (best[1].strong.min_taps() or 99) > 3:
                    break
                try:
                    extra = Measured(tools, n, name)
                except SystemExit as fault:
                    print(f"level {n:3d}: variant {name} left out: {fault}", flush=True)
                    continue
                measured.append(extra)
                if extra.steps:
                    consider(extra)
        if best is None:
            # No variant reaches the player's target: the nearest.
            # No variant reaches the player's target: the nearest of those the
            # greedy policy can win (the test's proof that the level can be won).
            near = [(m, s) for m in measured if m.greedy.min_taps() is not None
                    for s in range(max(MIN_STEPS, m.greedy.min_taps()), most_steps(n) + 1)]
            if not near:
                raise SystemExit("the greedy policy wins no variant of its plan")
            m, steps = min(near, key=lambda ms: abs(ms[0].player.rate(ms[1]) - target(n)))
            m.measure_strong(tools, strong_policy)
            best = (1.0 + abs(m.player.rate(steps) - target(n)), m, steps)
        cost, m, steps = best
        figures = {"player": m.player.rate(steps), "strong": m.strong.rate(steps), "slack": m.strong.slack(steps),
                   "minTaps": m.strong.min_taps()}
        return cost, m.name, steps, figures
    finally:
        for m in measured:
            m.close()


def save_steps(stored):
    with open(STEPS_FILE, "w", encoding="utf-8") as f:
        json.dump({k: stored[k] for k in sorted(stored, key=int)}, f, indent=1)
        f.write("\n")


def parse_levels(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tune", help="levels to tune first, e.g. 1-200 or 5,17")
    ap.add_argument("--strong", default="search", help="the policy of the strong player (default search)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    tools = Tools(args.build)
    early_pairs()
    stored = {}
    if os.path.exists(STEPS_FILE):
        with open(STEPS_FILE, encoding="utf-8") as f:
            stored = json.load(f)
    if args.tune:
        levels = parse_levels(args.tune)
        lock = threading.Lock()

        def tune_and_store(n):
            try:
                penalty, name, steps, f = tune(tools, n, args.strong)
            except (SystemExit, subprocess.SubprocessError) as fault:
                print(f"level {n:3d}: not tuned: {fault}", flush=True)
                return
            with lock:
                stored[str(n)] = {"steps": steps, "variant": name}
                save_steps(stored)  # kept as it goes: a long run that stops keeps what it found
                print(f"level {n:3d}: {steps:2d} steps, {name}: player {f['player']:.0%} (target {target(n):.0%}), "
                      f"{args.strong} {f['strong']:.0%}, slack {f['slack']:.0%}, fewest taps {f['minTaps']}"
                      + (f", off by {penalty:.2f}" if penalty >= 0.01 else ""), flush=True)

        with ThreadPoolExecutor(args.jobs) as pool:
            for _ in pool.map(tune_and_store, levels):
                pass
    missing = [n for n in range(1, LEVELS + 1) if str(n) not in stored]
    if missing:
        raise SystemExit(f"no steps for levels {missing[:10]}...: run with --tune")
    out = os.path.join(ROOT, "res", "map")
    os.makedirs(out, exist_ok=True)
    for n in range(1, LEVELS + 1):
        entry = stored[str(n)]
        tools.generate(variant(n, entry["variant"]), entry["steps"], os.path.join(out, f"MapData_{n}.json"))
    print(f"wrote {LEVELS} levels into res/map")


if __name__ == "__main__":
    sys.exit(main())
