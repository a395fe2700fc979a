#!/usr/bin/env python3
"""Types random answers, plausible and not, into both programs: every run must
end by itself, either normally (status 0, nothing on the error output) or with
the I/O error report (status 255, its three lines and nothing else); never
with a signal, never waiting forever. The answers come from a fixed seed, so
a failing run can be repeated; it is printed in full.

  random_answers.py BINDIR [RUNS]
"""
import os
import random
import re
import subprocess
import sys
import tempfile

TIMEOUT = 60
REPORT = re.compile(rb"\A\? (Runtime|System) Error:\n\? [^\n]+\n"
                    rb"\? (OPEN|CLOSE|INQUIRE|READ|WRITE)\(UNIT=(\*|INTERNAL|\d+),\.\.\.\n\Z")

TERRAVEX_ANSWERS = [
    # menus and pauses
    "2", "2", "2", "1", "3", "5", "0", "6", "-1", "", "", "", "x", "2 9", "0*2", "3*",
    # variables
    "2", "2", "7", "11", "12", "99", "-3", "1.", "a",
    # bounds
    "31.0", "30.0", "6.0", "4.0", "90.0", "-90.0", "180.0", "-180.0", "350.0", "10.0",
    "170.0", "-170.0", "45", ".", "-0.", "1e30.", "12.5abc", "nan.", "inf.", "   -179.75",
    # confirmations and yes/no answers
    "t", "t", "t", "f", ".true.", "y", "n", "no",
    # years and cutoff years
    "1901", "1902", "1902", "1903", "2009", "1900", "20105", "19x0", "1950.5", " 2000",
    # thinning factors and spacings
    "1", "1", "2", "0", "-2", "99999", "0.5", "1.0", "0", "-1.0",
]

SIFTROW3_ANSWERS = ["list.txt", "list.txt", "", "missing.txt", " list.txt", "x" * 80]

# Whole runs that the mutations start from, so that most runs get deep.
TERRAVEX_SCRIPTS = [
    # grid search with thinning and the F-test, then another with the same region
    ["2", "", "", "2", "", "", "31.0", "30.0", "6.0", "4.0", "t", "1901", "1902", "t",
     "1", "y", "t", "1902", "t", "f", "", "", "2", "", "1", "y", "f", "f"],
    # wrapped grid region
    ["2", "", "", "2", "", "", "31.0", "30.0", "-176.0", "174.5", "t", "1901", "1902", "t",
     "2", "y", "t", "1901", "f"],
    # scPDSI search with a coarser spacing, then a new data set
    ["2", "", "", "11", "", "", "45.75", "45.25", "350.75", "350.25", "t", "2007", "2009",
     "t", "t", "1.0", "t", "t", "1", "", "", "7", "", "", "90.0", "-90.0", "180.0",
     "-180.0", "t", "2005", "2006", "t", "f", "f", ""],
]
SIFTROW3_SCRIPTS = [["list.txt", ""]]


def mutated(rng, script, pool):
    """The script with some answers replaced, dropped or added."""
    lines = []
    for line in script:
        roll = rng.random()
        if roll < 0.08:
            lines.append(rng.choice(pool))
        elif roll < 0.12:
            continue
        elif roll < 0.16:
            lines.extend([rng.choice(pool), line])
        else:
            lines.append(line)
    if rng.random() < 0.5:
        del lines[rng.randint(0, len(lines)):]
    return lines


def prepare_terravex(scratch, bindir):
    run = lambda *args: subprocess.run(args, cwd=scratch, check=True, capture_output=True)
    run(os.path.join(bindir, "gencru"), "condensed", "1901", "1902",
        "cru_ts_3_10.1901.2009.tmp.dat.new")
    run(os.path.join(bindir, "genpdsi"), "world.scPDSI.dat", "--lats", "44.75", "46.25",
        "--lons", "349.75", "351.25")
    run(os.path.join(bindir, "genpdsi"), "scPDSI.dat", "--lon180", "--last-year", "2006",
        "--lats", "44.75", "45.25", "--lons", "169.75", "170.25")


def prepare_siftrow3(scratch, bindir):
    with open(os.path.join(scratch, "list.txt"), "w") as f:
        f.write("a.dat\nb.dat extra\n\n")
    subprocess.run([os.path.join(bindir, "gencru"), "raw", "1901", "1901", "a.dat"],
                   cwd=scratch, check=True, capture_output=True)
    with open(os.path.join(scratch, "b.dat"), "w") as f:
        f.write(" ".join(str(v) for v in range(-400, 400)) + "\n1 2 x\n")


def check(exe, scratch, answers):
    before = set(os.listdir(scratch))
    try:
        run = subprocess.run([exe], cwd=scratch, input=answers, capture_output=True,
                             timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return f"still running after {TIMEOUT} s"
    finally:
        for name in set(os.listdir(scratch)) - before:
            os.remove(os.path.join(scratch, name))
    if run.returncode == 0 and run.stderr == b"":
        return None
    if run.returncode == 255 and REPORT.match(run.stderr):
        return None
    return f"status {run.returncode}, error output {run.stderr[-400:]!r}"


def main():
    bindir = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    rng = random.Random(20140919)
    failures = 0
    programs = [("Terravex", prepare_terravex, TERRAVEX_ANSWERS, TERRAVEX_SCRIPTS),
                ("Siftrow3", prepare_siftrow3, SIFTROW3_ANSWERS, SIFTROW3_SCRIPTS)]
    for name, prepare, pool, scripts in programs:
        with tempfile.TemporaryDirectory(prefix="random-") as scratch:
            prepare(scratch, bindir)
            count = runs if name == "Terravex" else max(1, runs // 6)
            for _ in range(count):
                lines = mutated(rng, rng.choice(scripts), pool)
                answers = "".join(line + "\n" for line in lines).encode()
                problem = check(os.path.join(bindir, name), scratch, answers)
                if problem:
                    failures += 1
                    print(f"{name}: {problem}\n  answers: {lines!r}")
            print(f"{name}: {count} runs")
    total = runs + max(1, runs // 6)
    print(f"{total - failures} passed, {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
