#!/usr/bin/env python3
"""Runs answer scripts cut short after every line: each run must end, either
normally or with the end-of-file report, and never wait for input forever.

  cut_answers.py BINDIR CASE...

Each CASE is an end-to-end case directory (program, stdin, given/, setup.sh).
"""
import os
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 20
EOF_REPORT = b"? Runtime Error:\n? Attempt to read past end of file\n? READ(UNIT=*,...\n"


def prepare(case, scratch, bindir):
    given = os.path.join(case, "given")
    if os.path.isdir(given):
        shutil.copytree(given, scratch, dirs_exist_ok=True)
    setup = os.path.join(case, "setup.sh")
    if os.path.exists(setup):
        repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
        env = dict(os.environ, TOOLS=bindir, REPO=repo)
        subprocess.run(["bash", setup], cwd=scratch, env=env, check=True, timeout=300)


def main():
    bindir, cases = os.path.abspath(sys.argv[1]), sys.argv[2:]
    failures = 0
    runs = 0
    for case in cases:
        case = os.path.abspath(case)
        program_file = os.path.join(case, "program")
        if not os.path.exists(program_file):
            program_file = os.path.join(case, "..", "program")
        with open(program_file) as f:
            exe = os.path.join(bindir, f.read().strip())
        with open(os.path.join(case, "stdin"), "rb") as f:
            lines = f.read().splitlines(keepends=True)
        with tempfile.TemporaryDirectory(prefix="cut-") as scratch:
            prepare(case, scratch, bindir)
            for k in range(len(lines)):
                runs += 1
                answers = b"".join(lines[:k])
                try:
                    run = subprocess.run([exe], cwd=scratch, input=answers,
                                         capture_output=True, timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    print(f"{case}: cut after {k} lines: still running after {TIMEOUT} s")
                    failures += 1
                    continue
                status = run.returncode & 0xFF
                if status == 0 and run.stderr == b"":
                    continue
                if status == 255 and run.stderr == EOF_REPORT:
                    continue
                print(f"{case}: cut after {k} lines: status {status}, stderr {run.stderr!r}")
                failures += 1
    print(f"{runs - failures} passed, {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
