#!/usr/bin/env python3
"""Cuts a whole answer script after k answers, for every k, and runs the real
program on each: every cut run must end at once with the end-of-file report,
its console output must be the start of the whole run's, and every output file
must hold the start of what the whole run writes (nothing lost, nothing out of
step). The whole script must end normally.

  cut_every_answer.py BINDIR CASE...

Each CASE directory holds program, stdin and setup.sh (run with TOOLS set).
"""
import os
import subprocess
import sys
import tempfile

TIMEOUT = 30
EOF_REPORT = b"? Runtime Error:\n? Attempt to read past end of file\n? READ(UNIT=*,...\n"


def run(exe, scratch, answers, before):
    """Runs once on a scratch directory holding only the given files; returns the
    run and the files it made."""
    for name in set(os.listdir(scratch)) - before:
        os.remove(os.path.join(scratch, name))
    result = subprocess.run([exe], cwd=scratch, input=answers, capture_output=True,
                            timeout=TIMEOUT)
    made = {}
    for name in set(os.listdir(scratch)) - before:
        with open(os.path.join(scratch, name), "rb") as f:
            made[name] = f.read()
    return result, made


def check_case(bindir, case):
    with open(os.path.join(case, "program")) as f:
        exe = os.path.join(bindir, f.read().strip())
    with open(os.path.join(case, "stdin"), "rb") as f:
        lines = f.read().splitlines(keepends=True)
    problems = []
    with tempfile.TemporaryDirectory(prefix="cut-") as scratch:
        subprocess.run(["bash", os.path.join(case, "setup.sh")], cwd=scratch, check=True,
                       env=dict(os.environ, TOOLS=bindir), timeout=300)
        before = set(os.listdir(scratch))
        whole, whole_files = run(exe, scratch, b"".join(lines), before)
        if whole.returncode != 0 or whole.stderr:
            return [f"whole script: status {whole.returncode}, stderr {whole.stderr!r}"]
        for k in range(len(lines)):
            where = f"cut after {k} of {len(lines)} answers"
            try:
                cut, files = run(exe, scratch, b"".join(lines[:k]), before)
            except subprocess.TimeoutExpired:
                problems.append(f"{where}: still running after {TIMEOUT} s")
                continue
            if cut.returncode & 0xFF != 255 or cut.stderr != EOF_REPORT:
                problems.append(f"{where}: status {cut.returncode & 0xFF}, stderr {cut.stderr!r}")
            if not whole.stdout.startswith(cut.stdout):
                problems.append(f"{where}: console output out of step with the whole run")
            for name, text in files.items():
                if not whole_files.get(name, b"").startswith(text):
                    problems.append(f"{where}: {name} is not the start of the whole run's")
    return problems


def main():
    bindir, cases = os.path.abspath(sys.argv[1]), sys.argv[2:]
    passed = failed = 0
    for case in cases:
        problems = check_case(bindir, os.path.abspath(case))
        for problem in problems:
            print(f"{case}: {problem}")
        if problems:
            failed += 1
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
