#!/usr/bin/env python3
"""Runs one runner scenario and checks what its dumps say.

A scenario file holds one or more runs of zoppel-sim sharing one save folder.
Each run starts with a line

    #--- run [zoppel-sim options]

followed by runner commands. A line

    #--- mkdir NAME

between runs puts a folder NAME in the save folder before the next run (to
stand in the place of a save file). A line

    #--- save

between runs reads the save folder back with `zoppel-save dump` (given as the
third argument); the checks after it look at that dump, e.g.
`#> engine_ui_rms_db.fields.HpNum == 4`. In the options, `$LEVELS` stands for the folder
tests/scenarios/levels (test levels for `--res`, e.g. `--res $LEVELS/board`).
Lines of the form

    #> PATH OP VALUE

check the latest `dump` (or `nodes`) printed before them: PATH is a dotted path into the
dump (list entries by index, negative from the end, `len(...)` for a length),
OP is one of == != < <= > >= contains, VALUE is JSON. The PATH `exit` checks
the run's exit code (0 unless checked) and `stderr` what it printed there.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# The commands that print a line of JSON: a check looks at the latest one.
JSON_COMMANDS = ("dump", "nodes")
LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels")


def lookup(data, path):
    if path.startswith("len(") and path.endswith(")"):
        return len(lookup(data, path[4:-1]))
    value = data
    for part in path.split("."):
        if isinstance(value, list):
            value = value[int(part)]
        else:
            value = value[part]
    return value


def check(data, path, op, expected):
    actual = lookup(data, path)
    ok = {
        "==": lambda: actual == expected,
        "!=": lambda: actual != expected,
        "<": lambda: actual < expected,
        "<=": lambda: actual <= expected,
        ">": lambda: actual > expected,
        ">=": lambda: actual >= expected,
        "contains": lambda: expected in actual,
    }[op]()
    return ok, actual


def parse(path):
    runs = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if text.startswith("#--- mkdir "):
                runs.append({"mkdir": text[len("#--- mkdir "):].strip()})
                continue
            if text.startswith("#--- save"):
                runs.append({"save": True, "lines": ["dump"], "checks": []})
                continue
            if text.startswith("#--- run"):
                runs.append({"args": text[len("#--- run"):].strip(), "lines": [], "checks": []})
                continue
            if not runs or "mkdir" in runs[-1]:
                continue
            run = runs[-1]
            if text.startswith("#>"):
                path_, op, value = text[2:].strip().split(None, 2)
                dumps_before = sum(1 for l in run["lines"] if l.split("#")[0].strip() in JSON_COMMANDS)
                run["checks"].append((number, dumps_before, path_, op, json.loads(value)))
            else:
                run["lines"].append(text)
    return runs


def main():
    runner, scenario = sys.argv[1], sys.argv[2]
    save_tool = sys.argv[3] if len(sys.argv) > 3 else None
    failures = 0
    with tempfile.TemporaryDirectory() as data:
        for run in parse(scenario):
            if "mkdir" in run:
                os.makedirs(os.path.join(data, run["mkdir"]), exist_ok=True)
                continue
            if "save" in run:
                if not save_tool:
                    print(f"{scenario}: a '#--- save' block needs zoppel-save as the third argument")
                    failures += 1
                    continue
                result = subprocess.run([save_tool, "dump", data], capture_output=True, text=True, timeout=60)
                # The save dump is one JSON object over several lines.
                result.stdout = json.dumps(json.loads(result.stdout)) if result.returncode == 0 else ""
            else:
                options = run["args"].replace("$LEVELS", shlex.quote(LEVELS))
                args = [runner, "--data", data] + shlex.split(options)
                result = subprocess.run(args, input="\n".join(run["lines"]) + "\n", capture_output=True,
                                        text=True, timeout=120)
            sys.stderr.write(result.stderr)
            expected_code = 0
            for number, _, path_, op, value in run["checks"]:
                if path_ == "exit":
                    expected_code = value
            if result.returncode != expected_code:
                print(f"{scenario}: run '{run.get('args', 'save')}' exited {result.returncode}, expected {expected_code}")
                failures += 1
            dumps = [json.loads(l) for l in result.stdout.splitlines() if l.startswith("{")]
            for number, count, path_, op, value in run["checks"]:
                if path_ == "exit":
                    continue
                if path_ == "stderr":
                    ok, actual = check({"stderr": result.stderr}, path_, op, value)
                    if not ok:
                        print(f"{scenario}:{number}: stderr {op} {json.dumps(value)} failed: it is {actual!r}")
                        failures += 1
                    continue
                if count == 0 or count > len(dumps):
                    print(f"{scenario}:{number}: no dump before this check")
                    failures += 1
                    continue
                try:
                    ok, actual = check(dumps[count - 1], path_, op, value)
                except (KeyError, IndexError, TypeError, ValueError) as e:
                    ok, actual = False, f"<{e!r}>"
                if not ok:
                    print(f"{scenario}:{number}: {path_} {op} {json.dumps(value)} failed: it is {json.dumps(actual)}")
                    failures += 1
    print(f"{scenario}: {'ok' if failures == 0 else str(failures) + ' failure(s)'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
