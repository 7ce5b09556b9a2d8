#!/usr/bin/env python3
"""Plays a runner scenario as it is and again with each of the given runner
options added, and checks that every run prints the same output (its dumps),
byte for byte: the options are speed switches, which must not change anything
the game does.

    same_dumps.py ZOPPEL_SIM SCENARIO OPTION...

The scenario is written as for run.py (`#--- run [options]` lines, `$LEVELS`,
`#>` checks of the dumps); the checks hold for the run without switches, so a
script that stopped playing as meant fails instead of comparing nothing.
"""
import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json  # noqa: E402

from run import LEVELS, check, parse  # noqa: E402


def play(runner, run, extra):
    options = shlex.split(run["args"].replace("$LEVELS", shlex.quote(LEVELS)))
    with tempfile.TemporaryDirectory() as data:
        result = subprocess.run([runner, "--data", data] + options + extra,
                                input="\n".join(run["lines"]) + "\n", capture_output=True, text=True,
                                timeout=300)
    return result.returncode, result.stdout, result.stderr


def first_difference(a, b):
    for number, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return number, x, y
    return min(len(a), len(b)) + 1, "(end)" if len(a) < len(b) else a[len(b)], "(end)" if len(b) < len(a) else ""


def main():
    runner, scenario, switches = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = 0
    for run in parse(scenario):
        code, plain, errors = play(runner, run, [])
        parsed = [json.loads(line) for line in plain.splitlines() if line.startswith("{")]
        dumps = len(parsed)
        if code != 0 or dumps == 0:
            sys.stderr.write(errors)
            print(f"{scenario}: run '{run['args']}' exited {code} with {dumps} dump(s)")
            failures += 1
            continue
        for number, count, path_, op, value in run["checks"]:
            try:
                ok, actual = check(parsed[count - 1], path_, op, value) if count > 0 else (False, "no dump")
            except (KeyError, IndexError, TypeError, ValueError) as e:
                ok, actual = False, f"<{e!r}>"
            if not ok:
                print(f"{scenario}:{number}: {path_} {op} {json.dumps(value)} failed: it is {json.dumps(actual)}")
                failures += 1
        for switch in switches:
            code, switched, errors = play(runner, run, shlex.split(switch))
            if code == 0 and switched == plain:
                continue
            sys.stderr.write(errors)
            number, want, got = first_difference(plain.splitlines(), switched.splitlines())
            print(f"{scenario}: with {switch} (exit {code}) output line {number} differs:\n"
                  f"  without: {want[:300]}\n  with:    {got[:300]}")
            failures += 1
        print(f"{scenario}: {dumps} dumps compared with {', '.join(switches) or 'nothing'}")
    print(f"{scenario}: {'ok' if failures == 0 else str(failures) + ' failure(s)'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
