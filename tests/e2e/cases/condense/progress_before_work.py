#!/usr/bin/env python3
"""A piped console shows each file's "Processing file" line before that file is read.

  progress_before_work.py BINDIR

The raw data file is a FIFO that gets its rows only once the line has been seen: a program that
held the line back until its next console read would wait for rows that never come (the test
then fails after a time-out instead of hanging).
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from script_support import LiveRun, check, failures, read  # noqa: E402

SIFTROW3 = os.path.join(os.path.abspath(sys.argv[1]), "Siftrow3")
WAIT = 20  # seconds: only a line held back comes near it
ROW = " ".join(str(v) for v in range(720)) + "\n"


def main():
    with tempfile.TemporaryDirectory(prefix="progress-") as scratch:
        os.mkfifo(os.path.join(scratch, "raw.dat"))
        with open(os.path.join(scratch, "list.txt"), "w") as f:
            f.write("raw.dat\n")
        run = LiveRun(SIFTROW3, scratch, WAIT)
        try:
            run.answer("list.txt\n")
            try:
                run.wait_for_text(b"Processing file : raw.dat")
                shown = True
            except RuntimeError:
                shown = False
            # Rows go in either way, so that a program waiting on the FIFO can end.
            with open(os.path.join(scratch, "raw.dat"), "w") as fifo:
                fifo.write(ROW)
            run.answer("\n")
            run.proc.stdin.close()
            code = run.proc.wait(timeout=WAIT)
            run.reader.join(timeout=WAIT)
        except subprocess.TimeoutExpired:
            code = None
        finally:
            if run.proc.poll() is None:
                run.proc.kill()
                run.proc.wait()
        condensed = read(os.path.join(scratch, "raw.dat.new"))
    check(shown, "the Processing file line did not show before the file was read")
    check(code == 0, f"exit status {code}: {run.proc.stderr.read()!r}")
    check(b"Number of lines reformatted =          1" in run.out, "the row count line is missing")
    check(condensed == "".join(f"{v:5d}" for v in range(720)).encode() + b"\n",
          "the condensed file is not the one row")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
