#!/usr/bin/env python3
"""A piped console shows each file's "Processing file" line before that file is read.

  progress_before_work.py BINDIR

The raw data file is a FIFO that gets its rows only once the line has been seen: a program that
held the line back until its next console read would wait for rows that never come (the test
then fails after a time-out instead of hanging).
"""
import os
import select
import subprocess
import sys
import tempfile
import time

SIFTROW3 = os.path.join(os.path.abspath(sys.argv[1]), "Siftrow3")
WAIT = 20  # seconds: only a line held back comes near it
ROW = " ".join(str(v) for v in range(720)) + "\n"


def read_until(stream, text):
    """What the program writes to `stream` up to `text`, or None after WAIT seconds."""
    seen = b""
    deadline = time.time() + WAIT
    while text not in seen:
        left = deadline - time.time()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            return None
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            return None
        seen += chunk
    return seen


def main():
    with tempfile.TemporaryDirectory(prefix="progress-") as scratch:
        os.mkfifo(os.path.join(scratch, "raw.dat"))
        with open(os.path.join(scratch, "list.txt"), "w") as f:
            f.write("raw.dat\n")
        run = subprocess.Popen([SIFTROW3], cwd=scratch, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            run.stdin.write(b"list.txt\n")
            run.stdin.flush()
            shown = read_until(run.stdout, b"Processing file : raw.dat")
            # Rows go in either way, so that a program waiting on the FIFO can end.
            with open(os.path.join(scratch, "raw.dat"), "w") as fifo:
                fifo.write(ROW)
            rest, errors = run.communicate(b"\n", timeout=WAIT)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        with open(os.path.join(scratch, "raw.dat.new"), "rb") as f:
            condensed = f.read()
    failures = []
    if shown is None:
        failures.append("the Processing file line did not show before the file was read")
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}: {errors!r}")
    if b"Number of lines reformatted =          1" not in (shown or b"") + rest:
        failures.append("the row count line is missing")
    if condensed != "".join(f"{v:5d}" for v in range(720)).encode() + b"\n":
        failures.append("the condensed file is not the one row")
    for failure in failures:
        print("FAILED:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
