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
MIN_STEPS, MAX_STEPS = 8, 50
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
    "bubble": (6, 14), "soft": (6, 14), "ice": (4, 10), "lock": (4, 10), "layer2": (4, 10),
    "box": (6, 12), "goods1": (2, 4), "block": (4, 10), "shell": (6, 12), "layer3": (4, 8),
    "fixed": (2, 6), "doubleshell": (4, 10), "colourbox": (4, 10), "hard": (2, 4), "goods2": (2, 4),
    "layer4": (2, 6), "fixedhard": (2, 4), "goods3": (2, 4), "layer5": (2, 4), "goods4": (2, 3),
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


def target(n):
    """The `player` win rate level n is tuned to."""
    if n <= 10:
        return 0.95
    if n in (15, 8) or n % 10 == 0:
        return 0.88  # breathers, and the levels that show off the reward box and the skill box
    base = 0.85 - 0.45 * (n - 10) / (LEVELS - 10)
    wave = [0.0, 0.04, 0.0, -0.03, 0.03, -0.02, 0.0, -0.04, 0.05][(n - 1) % 10] if n % 10 else 0.0
    rate = base + wave
    if n in INTRODUCED:
        rate += 0.15
    return max(0.30, min(0.95, rate))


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
    breather = n % 10 == 0
    opts["shape"] = SHAPES[rnd.randrange(len(SHAPES))] if n > 12 else "full"
    opts["colours"] = 5 if (n > 60 and rnd.random() < 0.35 + n / 400) and not breather else 4
    known = known_before(n)
    recent = [k for k in known if k in [INTRODUCED[lv][0] for lv in INTRODUCED if lv >= n - 25]]
    count = 1 if breather else (2 if n < 60 else rnd.choice([2, 2, 3]))
    picks = []
    if recent and not breather:
        picks.append(rnd.choice(recent))  # the newest kinds come back soon after their introduction
    while len(picks) < count:
        k = rnd.choice(known)
        if k not in picks:
            picks.append(k)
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


def generate_args(opts, steps, out):
    args = ["generate", "--seed", str(opts["seed"]), "--number", str(opts["number"]),
            "--shape", opts["shape"], "--steps", str(steps), "-o", out]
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

    def win_rate(self, n, res, policy="player", plays=TUNE_PLAYS, seed=TUNE_SEED):
        r = subprocess.run([self.autoplay, "--res", res, "--levels", str(n), "--plays", str(plays),
                            "--seed", str(seed), "--policy", policy, "--json"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit(f"level {n}: {r.stderr.strip()}")
        return json.loads(r.stdout)["winRate"]


TOOLS = {"row", "column", "bomb", "colourtool"}


def thinned(opts):
    """The same level with about a quarter fewer obstacles and overlays (at
    least one of each kind; the tools it starts with stay)."""
    out = dict(opts)
    out["obstacles"] = [(k, c if k in TOOLS else max(1, c * 3 // 4), r) for k, c, r in opts["obstacles"]]
    out["overlays"] = [(k, max(1, c * 3 // 4), r) for k, c, r in opts["overlays"]]
    return out


def tune(tools, n):
    """The fewest steps at which level n reaches its target, how often its plan
    had to be thinned for that, and the win rate reached. A level that cannot
    reach it even thinned keeps the most steps and its last thinning (and says so)."""
    want = target(n)
    best = None
    for thin in range(THINNINGS):
        opts = thinned_n(n, thin)
        work = tempfile.mkdtemp(prefix=f"zoppel-design-{n}-")
        try:
            os.makedirs(os.path.join(work, "map"))
            path = os.path.join(work, "map", f"MapData_{n}.json")

            def rate(steps):
                tools.generate(opts, steps, path)
                return tools.win_rate(n, work)

            most = rate(MAX_STEPS)
            if most < want:
                best = (MAX_STEPS, thin, most)
                continue
            lo, hi = MIN_STEPS, MAX_STEPS  # rate(hi) >= want
            while lo < hi:
                mid = (lo + hi) // 2
                if rate(mid) >= want:
                    hi = mid
                else:
                    lo = mid + 1
            # Winnable: the greedy policy wins from one of the test's seeds, or
            # the level gets two steps more until it does.
            steps = hi
            while True:
                tools.generate(opts, steps, path)
                if tools.win_rate(n, work, "greedy", GREEDY_PLAYS, GREEDY_SEED) > 0:
                    return steps, thin, rate(steps)
                if steps == MAX_STEPS:
                    break
                steps = min(MAX_STEPS, steps + 2)
            best = (MAX_STEPS, thin, rate(MAX_STEPS))  # not winnable by greedy play: thinner
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print(f"level {n} cannot reach {want:.0%} even thinned: {best[2]:.0%} with {MAX_STEPS} steps", flush=True)
    return best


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
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args()
    tools = Tools(args.build)
    stored = {}
    if os.path.exists(STEPS_FILE):
        with open(STEPS_FILE, encoding="utf-8") as f:
            stored = json.load(f)
    if args.tune:
        levels = parse_levels(args.tune)
        lock = threading.Lock()

        def tune_and_store(n):
            try:
                steps, thin, rate = tune(tools, n)
            except (SystemExit, subprocess.SubprocessError) as fault:
                print(f"level {n:3d}: not tuned: {fault}", flush=True)
                return
            with lock:
                stored[str(n)] = {"steps": steps, "thinned": thin}
                save_steps(stored)  # kept as it goes: a long run that stops keeps what it found
                print(f"level {n:3d}: {steps:2d} steps, player wins {rate:.0%} (target {target(n):.0%})"
                      + (f", thinned {thin}x" if thin else ""), flush=True)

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
        tools.generate(thinned_n(n, entry["thinned"]), entry["steps"], os.path.join(out, f"MapData_{n}.json"))
    print(f"wrote {LEVELS} levels into res/map")


THINNINGS = 8


def thinned_n(n, times):
    """Level n thinned `times` times; from the sixth time on it also has one colour fewer (at least 3)."""
    opts = plan(n)
    for i in range(times):
        opts = thinned(opts)
        if i >= 5 and "colour_row" not in opts:
            opts = dict(opts, colours=max(3, opts["colours"] - 1))
            opts["goals"] = [re.sub(r"^colour(\d)(?=:)", lambda m: f"colour{min(int(m.group(1)), opts['colours'])}", g)
                             for g in opts["goals"]]
    return dict(opts, colour_map=colour_map(n, colour_count(opts)))


if __name__ == "__main__":
    sys.exit(main())
