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
"""
import os
import socket
import subprocess
import sys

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


def display_env(display):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    if display:
        env["DISPLAY"] = display
    env["SDL_AUDIODRIVER"] = "dummy"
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


def expect_no_display(zoppel, env, words):
    result = run([zoppel], env=env, timeout=30)
    if result.returncode != NO_DISPLAY:
        fail(f"exit code {result.returncode}, expected {NO_DISPLAY}\n{result.stderr}")
    named = env.get("DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set")
    if words not in result.stderr or named not in result.stderr:
        fail(f"the message does not say '{words}' for {named}:\n{result.stderr}")


def no_display(zoppel):
    listener, number = free_display_port()
    listener.close()  # nothing listens there: the connection is refused
    expect_no_display(zoppel, display_env(f"127.0.0.1:{number}"), "no display")


def none_named(zoppel):
    expect_no_display(zoppel, display_env(None), "no display to open a window on")


def silent_display(zoppel):
    listener, number = free_display_port()
    listener.listen(4)  # takes connections, never answers
    try:
        expect_no_display(zoppel, display_env(f"127.0.0.1:{number}"), "the display does not answer")
    finally:
        listener.close()


if __name__ == "__main__":
    case, program, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
    {"help": help_text, "unknown": unknown_option, "no_display": no_display, "none_named": none_named,
     "silent_display": silent_display}[case](program, *extra)
    print(f"{case} {os.path.basename(program)} {' '.join(extra)}: ok")
