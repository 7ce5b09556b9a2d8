#!/usr/bin/env python3
"""Command-line tests of the programs: --help, unknown options, and the
desktop game without a display that answers.

    cli.py help PROGRAM            --help prints a usage on standard output, exit code 0
    cli.py unknown PROGRAM [ARG]   an unknown option is named on standard error, exit code 2
    cli.py no_display ZOPPEL       a display that cannot be reached: exit code 3 at once
    cli.py none_named ZOPPEL       neither DISPLAY nor WAYLAND_DISPLAY: exit code 3 at once,
                                   not a window on SDL's offscreen driver
    cli.py silent_display ZOPPEL   a display that takes the connection and never answers:
                                   exit code 3 after the host's wait, not a hang
    cli.py saves ZOPPEL ZOPPEL_SAVE  where the desktop game keeps its progress: the user's
                                   data folder (made, the temporary folder's saves copied
                                   over once), --data, and a folder that cannot be made
    cli.py window_close ZOPPEL ZOPPEL_SAVE  the window closed (the quit event SDL also makes
                                   of SIGTERM) saves the moment of leaving with the lives

Every run of the game gets its own HOME, XDG_DATA_HOME and TMPDIR: no test
reads or writes the real user's progress.
"""
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile

NO_DISPLAY = 3


def fail(message):
    print(message)
    sys.exit(1)


def run(args, env=None, timeout=60):
    try:
        return subprocess.run(args, capture_output=True, text=True, env=env, timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        fail(f"{' '.join(args)} still runs after {timeout} s")


def help_text(program):
    result = run([program, "--help"])
    name = os.path.basename(program)
    if result.returncode != 0:
        fail(f"{name} --help: exit code {result.returncode}, expected 0\n{result.stderr}")
    if not result.stdout.startswith("usage: "):
        fail(f"{name} --help: no usage on standard output:\n{result.stdout}")
    if result.stderr:
        fail(f"{name} --help: something on standard error:\n{result.stderr}")


def unknown_option(program, *before):
    args = [program, *before, "--no-such-option"]
    result = run(args)
    name = os.path.basename(program)
    if result.returncode != 2:
        fail(f"{' '.join(args[1:])}: exit code {result.returncode}, expected 2")
    if "--no-such-option" not in result.stderr:
        fail(f"{name}: the unknown option is not named:\n{result.stderr}")


SAVES = ("engine_ui_rms_db", "engine_ui_rms_v2_db")


def folders_env(home, data=None, tmp=None):
    """The environment with the game's folders of a test: HOME, and XDG_DATA_HOME
    and TMPDIR when given (unset otherwise)."""
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME", "TMPDIR")}
    env["HOME"] = home
    if data is not None:
        env["XDG_DATA_HOME"] = data
    if tmp is not None:
        env["TMPDIR"] = tmp
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def display_env(display, home):
    env = {k: v for k, v in folders_env(home, os.path.join(home, "data")).items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
    if display:
        env["DISPLAY"] = display
    return env


def free_display_port():
    """A listening socket on 127.0.0.1 port 6000 + N (the TCP port of display N)."""
    for number in range(400, 900):
        listener = socket.socket()
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        return listener, number
    fail("no free port for a display")


def expect_no_display(zoppel, display, words):
    with tempfile.TemporaryDirectory() as home:
        env = display_env(display, home)
        result = run([zoppel], env=env, timeout=30)
        if result.returncode != NO_DISPLAY:
            fail(f"exit code {result.returncode}, expected {NO_DISPLAY}\n{result.stderr}")
        named = env.get("DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set")
        if words not in result.stderr or named not in result.stderr:
            fail(f"the message does not say '{words}' for {named}:\n{result.stderr}")
        # The game's own line alone: no display library's complaint (no
        # XDG_RUNTIME_DIR is set here, which the Wayland library reports).
        if len(result.stderr.splitlines()) != 1:
            fail(f"more than the game's one line on standard error:\n{result.stderr}")
        if os.listdir(home):
            fail(f"a game that showed nothing made {os.listdir(home)} in the user's home")


def no_display(zoppel):
    listener, number = free_display_port()
    listener.close()  # nothing listens there: the connection is refused
    expect_no_display(zoppel, f"127.0.0.1:{number}", "no display")


def none_named(zoppel):
    expect_no_display(zoppel, None, "no display to open a window on")


def silent_display(zoppel):
    listener, number = free_display_port()
    listener.listen(4)  # takes connections, never answers
    try:
        expect_no_display(zoppel, f"127.0.0.1:{number}", "the display does not answer")
    finally:
        listener.close()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def play_shot(zoppel, env, *options, code=0):
    """An offscreen shot of the start-up (no display needed); the run's result."""
    shot = os.path.join(env["HOME"], "shot.png")
    result = run([zoppel, "--screenshot", shot, "--after", "0.5", "--silent", "--verbose", *options], env=env)
    if result.returncode != code:
        fail(f"zoppel {' '.join(options)}: exit code {result.returncode}, expected {code}\n{result.stderr}")
    return result


def expect_read_from(result, folder, case):
    """The game read both save files from `folder`, and found them."""
    for name in SAVES:
        if f"record store path: {os.path.join(folder, name)}" not in result.stderr:
            fail(f"{case}: {name} was not read from {folder}:\n{result.stderr}")
    if "file isNULL" in result.stderr:
        fail(f"{case}: a save file was missing:\n{result.stderr}")


def saves(zoppel, zoppel_save):
    with tempfile.TemporaryDirectory() as root:
        home, data, old = (os.path.join(root, name) for name in ("home", "data", "tmp"))
        os.makedirs(home)
        os.makedirs(old)
        subprocess.run([zoppel_save, "new", old], check=True, capture_output=True)
        # A player's own bytes: a level won beyond the new player's values.
        with open(os.path.join(old, SAVES[1]), "r+b") as f:
            f.seek(100)
            f.write(b"\x07\x00\x00\x00")
        before = {name: read(os.path.join(old, name)) for name in SAVES}
        lasting = os.path.join(data, "zoppel")

        # First start: the folder is made and the temporary folder's progress copied over.
        result = play_shot(zoppel, folders_env(home, data, old))
        if "saves: copied engine_ui_rms_db and engine_ui_rms_v2_db from the temporary folder" not in result.stderr:
            fail(f"no line says the progress was copied:\n{result.stderr}")
        for name in SAVES:
            if read(os.path.join(lasting, name)) != before[name]:
                fail(f"{name} in {lasting} is not a byte-for-byte copy")
            if read(os.path.join(old, name)) != before[name]:
                fail(f"{name} in the temporary folder was changed")
        expect_read_from(result, lasting, "first start")

        # Later starts never copy again.
        with open(os.path.join(old, SAVES[0]), "r+b") as f:
            f.write(b"\xff")
        result = play_shot(zoppel, folders_env(home, data, old))
        if "copied" in result.stderr or read(os.path.join(lasting, SAVES[0])) != before[SAVES[0]]:
            fail(f"the progress was copied again over the one kept:\n{result.stderr}")

        # Without XDG_DATA_HOME: the home's .local/share.
        result = play_shot(zoppel, folders_env(home, None, os.path.join(root, "empty")))
        if f"saves: in {os.path.join(home, '.local/share/zoppel')}/" not in result.stderr:
            fail(f"without XDG_DATA_HOME the saves are not in ~/.local/share/zoppel:\n{result.stderr}")

        # --data: a folder made when missing, used as it is, nothing copied into it.
        chosen = os.path.join(root, "chosen", "saves")
        fresh = os.path.join(root, "fresh")
        result = play_shot(zoppel, folders_env(home, fresh, old), "--data", chosen)
        # Only the lock that keeps a second game from saving over this one's progress.
        if not os.path.isdir(chosen) or set(os.listdir(chosen)) - {"saves.lock"} or os.path.exists(fresh):
            fail(f"--data {chosen}: not made, or something copied into it, or the data folder touched")
        if f"record store path: {os.path.join(chosen, SAVES[0])}" not in result.stderr:
            fail(f"--data {chosen}: the game did not read from it:\n{result.stderr}")

        # A data folder that cannot be made: the game still runs, on the temporary folder.
        blocker = os.path.join(root, "blocker")
        with open(blocker, "w") as f:
            f.write("a file")
        result = play_shot(zoppel, folders_env(home, blocker, old))
        if f"saves: cannot make the folder {blocker}/zoppel/" not in result.stderr:
            fail(f"no line says the folder cannot be made:\n{result.stderr}")
        expect_read_from(result, old, "folder that cannot be made")

        # A chosen folder that cannot be made: the game does not start on another one.
        result = play_shot(zoppel, folders_env(home, data, old), "--data", blocker, code=1)
        if f"saves: --data: cannot make the folder {blocker}/" not in result.stderr:
            fail(f"--data {blocker}: no line says the folder cannot be made:\n{result.stderr}")
        result = run([zoppel, "--data"], env=folders_env(home, data, old))
        if result.returncode != 2 or "--data needs a folder" not in result.stderr:
            fail(f"--data without a folder: exit code {result.returncode}\n{result.stderr}")


def window_close(zoppel, zoppel_save):
    """A fresh player closes the window on the main menu: the main save file
    is written with the moment of leaving, from which the next start counts."""
    with tempfile.TemporaryDirectory() as home:
        saves_dir = os.path.join(home, "saves")
        env = folders_env(home, os.path.join(home, "data"), home)
        env["SDL_VIDEODRIVER"] = "offscreen"  # a window no one sees, on purpose
        # Drawn in software: what is tested is the saving, and an accelerated
        # renderer loads the machine's graphics driver, whose unloaded modules
        # the leak checker of a sanitizer build reports.
        game = subprocess.Popen([zoppel, "--data", saves_dir, "--silent", "--verbose", "--software"],
                                env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)
        seen = []
        # The logo screen asks for the banner once the save files are read.
        for line in game.stderr:
            seen.append(line)
            if line.startswith("host: showBanner"):
                break
        else:
            fail(f"the game ended before its start-up (exit code {game.wait()}):\n{''.join(seen)}")
        if os.path.exists(os.path.join(saves_dir, SAVES[0])):
            fail("a fresh player's main save file is there before the window closed")
        game.send_signal(signal.SIGTERM)
        rest = game.stderr.read()
        code = game.wait(timeout=30)
        if code != 0:
            fail(f"closing the window: exit code {code}\n{''.join(seen)}{rest}")
        if not os.path.exists(os.path.join(saves_dir, SAVES[0])):
            fail(f"the window closed and no main save file was written\n{rest}")
        dump = subprocess.run([zoppel_save, "dump", saves_dir], capture_output=True, text=True, check=True)
        fields = json.loads(dump.stdout)[SAVES[0]]["fields"]
        if fields["lastAllDays"] <= 0 or fields["HpNum"] != 5:
            fail(f"the window closed: no moment of leaving saved: {fields['lastAllDays']}, "
                 f"lives {fields['HpNum']}\n{rest}")


if __name__ == "__main__":
    case, program, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
    {"help": help_text, "unknown": unknown_option, "no_display": no_display, "none_named": none_named,
     "silent_display": silent_display, "saves": saves, "window_close": window_close}[case](program, *extra)
    print(f"{case} {os.path.basename(program)} {' '.join(extra)}: ok")
