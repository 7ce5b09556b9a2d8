#!/usr/bin/env python3
"""Plays the headless tour (scripts/play-headless.sim) and says at each stop
what a player sees, in a player's words.

    play-headless.py ZOPPEL_SIM

Runs in the current folder, where the tour writes its screenshots. The
runner keeps the tour's progress in a fresh folder of its own, removed when
it ends: the player's saves are never read or written. Exit code 0, or 1
when the tour did not reach its end (the runner's messages are shown then).
"""
import json
import os
import subprocess
import sys

TOUR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "play-headless.sim")

# What each screen is to a player.
SCREENS = {
    "LayerLogo": "the logo",
    "LayerMainUI": "the main menu",
    "LayerLoading": "the loading screen",
    "LayerMapScrollView": "the level map",
    "LayerZoppel": "the level",
}
OVERLAYS = {
    "LayerLevelRequst": "the level's entry screen (goals, reward box, Play)",
    "LayerLevelTask": "the goals shown before the first move",
    "LayerTeach": "a lesson",
    "LayerWin": "the win screen",
    "LayerFail": "the fail screen",
    "LayerPauseGame": "the pause screen",
    "LayerExit": "the leave confirmation",
    "LayerHpBag": "the lives refill",
    "LayerGood": "a booster gift",
    "LayerMapSet": "the settings",
    "LayerRate": "the rating request",
}
COLOURS = ["vermillion heart", "orange circle", "yellow star", "bluish green triangle", "sky blue diamond",
           "reddish purple square"]
# The goal pictures of what is not a colour: "elements2/element_ID_17.png" is ice.
PIECES = {16: "soft block", 17: "ice", 18: "layered block", 23: "stone", 30: "acorn", 31: "mushroom",
          32: "crown", 33: "blue bird", 34: "steel plate", 35: "box", 43: "shell", 44: "double shell"}
OVERLAY_GOALS = {1: "bubble", 2: "lock"}


def plural(count, word):
    if count == 1:
        return f"{count} {word}"
    if word == "life":
        return f"{count} lives"
    return f"{count} {word}" + ("es" if word.endswith(("sh", "x")) else "s")


def goal_name(icon):
    """What a goal picture shows, in a player's words."""
    name = os.path.splitext(os.path.basename(icon))[0]
    number = int(name.rsplit("_", 1)[1])
    if "_Add_" in name:
        return OVERLAY_GOALS.get(number, "overlay")
    if 1 <= number <= len(COLOURS):
        return COLOURS[number - 1]
    if 45 <= number <= 50:
        return COLOURS[number - 45] + " jewel"
    return PIECES.get(number, "piece")


def goals_text(hud):
    left = []
    for goal in hud["goals"]:
        if goal["icon"] is None or goal["done"]:
            continue
        left.append(plural(int(goal["label"]), goal_name(goal["icon"])))
    return "goals met" if not left else "still to clear: " + ", ".join(left)


def stop(dump):
    """One line for one stop of the tour."""
    seconds = dump["frame"] // 60
    player = dump["player"]
    where = SCREENS.get(dump["scene"], "another screen")
    level = player["curMapID"] + 1
    if dump["scene"] == "LayerZoppel":
        where = f"level {level}"
        hud = dump["hud"]
        where += f": {plural(int(hud['steps']), 'step')} left, score {player['curScore']}, {goals_text(hud)}"
        if dump["level"]["isGameOver"]:
            where += ": WON" if all(n <= 0 for n in player["curTaskNum"]) else ": LOST"
    elif dump["map"]:
        m = dump["map"]
        opened = sum(1 for item in m["items"] if item["open"])
        lives = "full" if m["full"] else "the next in " + m["countdown"].replace("/", ":")
        where += f": {opened} of {len(m['items'])} levels open, {plural(int(m['lives']), 'life')} ({lives})"
    for overlay in dump["overlays"]:
        words = OVERLAYS.get(overlay["class"], "a dialog")
        if overlay["class"] == "LayerLevelRequst":
            words = f"level {overlay['level']}'s entry screen (goals, reward box, Play)"
        elif overlay["class"] == "LayerWin":
            words += f", {plural(overlay['stars'], 'star')}"
        elif overlay["class"] == "LayerFail":
            words += f", {plural(player['HpNum'], 'life')} left"
        where += f"; over it {words}"
    return f"{seconds // 60}:{seconds % 60:02d} of play: {where}"


def main():
    sim = sys.argv[1]
    tour = subprocess.Popen([sim, "--seed", "1", TOUR], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    for line in tour.stdout:
        if line.startswith("{"):
            print(stop(json.loads(line)), flush=True)
    errors = tour.stderr.read()
    if tour.wait() != 0:
        sys.stderr.write(errors)
        print("The tour stopped before its end (the runner's message is above).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
