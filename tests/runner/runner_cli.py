#!/usr/bin/env python3
"""Command-line tests of zoppel-sim: its folders and how it reads a script.

    runner_cli.py ZOPPEL_SIM CASE

Each CASE is one function below; it prints what went wrong and exits 1, or
exits 0.
"""
import json
import os
import select
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = os.path.join(os.path.dirname(HERE), "scenarios")
# Row 0 of the test level levels/board/map/MapData_1.json.
TEST_LEVEL_ROW_0 = [[5, 0], [5, 0], [1, 0], [3, 0], [1, 0], [3, 0], [1, 0], [3, 0], [1, 0]]
# The exit time the back key records at 2026-03-01 10:00:01.
EXIT_DAY = 739675


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def run(sim, args, script, cwd=None, env=None):
    result = subprocess.run([sim] + args, input=script, capture_output=True, text=True, cwd=cwd, env=env,
                            timeout=120)
    dumps = [json.loads(l) for l in result.stdout.splitlines() if l.startswith("{")]
    return result, dumps


def relative_folders(sim):
    """--res and --data are taken from the current folder, not from the asset root."""
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "saves"))
        os.symlink(os.path.join(SCENARIOS, "levels"), os.path.join(work, "levels"))
        result, dumps = run(sim, ["--res", "levels/board", "--data", "saves", "--time", "2026-03-01 10:00:00"],
                            "wait 1\nkey back\nlevel 0\ndump\n", cwd=work)
        expect(result.returncode == 0, f"exit code {result.returncode}: {result.stderr}")
        expect(dumps and dumps[0]["level"]["board"][0] == TEST_LEVEL_ROW_0,
               f"the test level was not loaded from levels/board: {dumps[0]['level']['board'][0] if dumps else None}")
        expect(os.path.isfile(os.path.join(work, "saves", "engine_ui_rms_db")),
               f"the back key wrote no save file into saves/: {os.listdir(os.path.join(work, 'saves'))}")


def missing_folders(sim):
    """A folder that does not exist is an error naming it; nothing runs."""
    with tempfile.TemporaryDirectory() as work:
        for option in ("--res", "--data"):
            result, dumps = run(sim, [option, "no/such/folder"], "dump\n", cwd=work)
            expect(result.returncode == 2, f"{option}: exit code {result.returncode}, expected 2")
            expect(f"{option}: there is no folder 'no/such/folder'" in result.stderr,
                   f"{option}: the error does not name the folder: {result.stderr!r}")
            expect(not dumps, f"{option}: the script ran anyway")


def fresh_data_folder(sim):
    """Without --data a run starts from no save files and leaves none behind:
    the save files in the temporary folder (where the desktop game keeps its
    own) are neither read nor written."""
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, TMPDIR=tmp)
        result, _ = run(sim, ["--data", tmp, "--time", "2026-03-01 10:00:00"], "wait 1\nkey back\n", env=env)
        expect(result.returncode == 0, f"the first run failed: {result.stderr}")
        saved = os.path.join(tmp, "engine_ui_rms_db")
        expect(os.path.isfile(saved), "the first run wrote no save file")
        with open(saved, "rb") as f:
            before = f.read()
        contents = sorted(os.listdir(tmp))

        result, dumps = run(sim, ["--time", "2026-03-02 10:00:00"], "wait 1\ndump\nkey back\n", env=env)
        expect(result.returncode == 0, f"the run without --data failed: {result.stderr}")
        expect(dumps and dumps[0]["player"]["lastAllDays"] == 0,
               f"the run without --data read the saved progress: lastAllDays {dumps[0]['player']['lastAllDays']}")
        with open(saved, "rb") as f:
            expect(f.read() == before, "the run without --data changed the save file in the temporary folder")
        expect(sorted(os.listdir(tmp)) == contents,
               f"the run without --data left {sorted(set(os.listdir(tmp)) - set(contents))} behind")


def read_line(process, seconds=60):
    """The next line of the runner's output; fails instead of waiting for good."""
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    expect(ready, "no answer from the runner: it waits for more input before running a line")
    return process.stdout.readline()


def pipe_line_by_line(sim):
    """Through a pipe, each line runs as soon as it arrives: a driving program
    reads the answer to one command before it sends the next."""
    process = subprocess.Popen([sim], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, bufsize=1)
    try:
        process.stdin.write("frames 3\ndump\n")
        process.stdin.flush()
        first = json.loads(read_line(process))
        expect(first["frame"] == 3, f"first dump at frame {first['frame']}, expected 3")
        # The next command depends on the answer, as a driving program's would.
        process.stdin.write(f"frames {first['frame']}\ndump\n")
        process.stdin.flush()
        second = json.loads(read_line(process))
        expect(second["frame"] == 6, f"second dump at frame {second['frame']}, expected 6")
        process.stdin.write("jump 3\n")
        process.stdin.close()
        code = process.wait(timeout=60)
        error = process.stderr.read()
        expect(code == 2, f"exit code {code} after a bad line, expected 2")
        expect("line 5: unknown command 'jump'" in error, f"the bad line is not named: {error!r}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def quit_through_a_pipe(sim):
    """`quit` read from a pipe ends the runner at once, though the pipe stays open."""
    process = subprocess.Popen([sim], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, bufsize=1)
    try:
        process.stdin.write("frames 1\nquit\n")
        process.stdin.flush()
        try:
            code = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure("the runner still waits for input after quit")
        expect(code == 0, f"exit code {code} after quit: {process.stderr.read()!r}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def endless_line(sim):
    """A script of one endless line (a zero device) stops at the bound, in
    bounded memory, with an error naming the line and the bound but not its
    text."""
    result, dumps = run(sim, ["/dev/zero"], "")
    expect(result.returncode == 2, f"exit code {result.returncode}, expected 2")
    expect("zoppel-sim: line 1 is longer than 4096 bytes" in result.stderr, f"the error: {result.stderr!r}")
    expect(len(result.stderr) < 200 and "\0" not in result.stderr, f"the error repeats the line: {result.stderr!r}")


def two_games_one_folder(sim):
    """A second game on a folder that a running game holds reads the saves but
    writes none, and says so once; the first game's saves are its own."""
    with tempfile.TemporaryDirectory() as data:
        args = ["--data", data, "--time", "2026-03-01 10:00:00"]
        first = subprocess.Popen([sim] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True, bufsize=1)
        try:
            first.stdin.write("wait 1\ndump\n")  # started: the save files were read
            first.stdin.flush()
            read_line(first)
            result, _ = run(sim, args, "wait 1\nkey back\n")
            expect(result.returncode == 0, f"the second game failed: {result.stderr}")
            expect(result.stderr.count("another game is playing from the folder") == 1,
                   f"the second game does not say once that it plays without saving: {result.stderr!r}")
            expect(not os.path.exists(os.path.join(data, "engine_ui_rms_db")),
                   "the second game saved into the folder the first one holds")
            first.stdin.write("key back\n")
            first.stdin.close()
            expect(first.wait(timeout=60) == 0, f"the first game failed: {first.stderr.read()}")
            expect(os.path.isfile(os.path.join(data, "engine_ui_rms_db")), "the first game could not save")
        finally:
            if first.poll() is None:
                first.kill()
                first.wait()
        # Once the first has ended, the folder is free again.
        result, _ = run(sim, args, "wait 1\nkey back\n")
        expect("another game" not in result.stderr, f"the lock outlived its game: {result.stderr!r}")
        leftover = set(os.listdir(data)) - {"engine_ui_rms_db", "saves.lock"}
        expect(not leftover, f"files left in the folder: {sorted(leftover)}")


def syntax_checked_first_only_in_files(sim):
    """A file is checked whole before it runs; standard input runs up to the bad line."""
    script = "frames 2\ndump\nclock set \"2026-03-01 10:00:00\n"
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "script.sim")
        with open(path, "w") as f:
            f.write(script)
        result, dumps = run(sim, [path], "")
        expect(result.returncode == 2, f"file: exit code {result.returncode}, expected 2")
        expect(not dumps, "file: lines ran before the whole script was checked")
        expect("line 3: unterminated quote" in result.stderr, f"file: {result.stderr!r}")
    result, dumps = run(sim, [], script)
    expect(result.returncode == 2, f"standard input: exit code {result.returncode}, expected 2")
    expect(len(dumps) == 1 and dumps[0]["frame"] == 2, f"standard input: dumps {dumps}")
    expect("line 3: unterminated quote" in result.stderr, f"standard input: {result.stderr!r}")


CASES = {f.__name__: f for f in (relative_folders, missing_folders, fresh_data_folder, pipe_line_by_line,
                                 syntax_checked_first_only_in_files, two_games_one_folder, quit_through_a_pipe,
                                 endless_line)}

if __name__ == "__main__":
    sim, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    try:
        CASES[case](sim)
    except Failure as failure:
        print(f"{case}: {failure}")
        sys.exit(1)
    print(f"{case}: ok")
