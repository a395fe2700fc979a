#!/usr/bin/env python3
"""A finished scPDSI search is in its files before the search loop asks its question: Terravex
ended by SIGTERM, SIGHUP or SIGINT at "Perform another search?" leaves the series and cell-list
files a whole run writes, over old files of those names or where there were none, and nothing
else in the directory.

  killed_at_question.py BINDIR

The search is the plain_region case beside this script: its setup, its answers up to the
question, and its golden files.
"""
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from script_support import LiveRun, check, failures, read  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
TERRAVEX = os.path.join(BIN, "Terravex")
CASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plain_region")
OUTPUTS = ["world.scPDSI.dat.TSF", "world.scPDSI.dat.XY"]
KILLS = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT]
QUESTION = b" Perform another search?\n [t]rue [f]alse ==> "
WAIT = 10  # seconds: only a hang comes near it


class Run(LiveRun):
    """Terravex started in a directory."""

    def __init__(self, cwd):
        super().__init__(TERRAVEX, cwd, WAIT, stderr=subprocess.DEVNULL)

    def end(self):
        """Waits for the end and returns the exit status; a run still going is killed."""
        try:
            return self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait(timeout=WAIT)
        finally:
            self.reader.join(timeout=WAIT)
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass


def describe(contents, old):
    if contents is None:
        return "missing"
    if contents == old:
        return "the old file"
    if not contents:
        return "empty"
    return f"{len(contents)} other bytes"


def main():
    # A harness that ignores these signals (nohup, a background job) would pass that on to the
    # program, which would then sit at the question instead of ending.
    for sig in KILLS:
        if signal.getsignal(sig) == signal.SIG_IGN:
            signal.signal(sig, signal.SIG_DFL)
    answers = read(os.path.join(CASE, "stdin")).decode().splitlines(keepends=True)
    # The last two answer the question and the closing pause.
    up_to_question = "".join(answers[:-2])
    golden = [read(os.path.join(CASE, "expected", "files", name)) for name in OUTPUTS]
    # Longer than the new files, so a file written over in place would show its old tail.
    old = [b"old series, not from this search\n" * 200, b"old cell list\n" * 200]
    with tempfile.TemporaryDirectory(prefix="pdsi-killed-") as d:
        subprocess.run(["bash", os.path.join(CASE, "setup.sh")], cwd=d, check=True,
                       env=dict(os.environ, TOOLS=BIN), capture_output=True, timeout=WAIT)
        given = sorted(os.listdir(d))
        for sig in KILLS:
            for old_present in (True, False):
                olds = "over old files" if old_present else "no old files"
                what = f"{sig.name} at the question, {olds}"
                for name, contents in zip(OUTPUTS, old):
                    path = os.path.join(d, name)
                    if old_present:
                        with open(path, "wb") as f:
                            f.write(contents)
                    elif os.path.exists(path):
                        os.remove(path)
                run = Run(d)
                try:
                    run.answer(up_to_question)
                    run.wait_for_text(QUESTION)
                    run.proc.send_signal(sig)
                finally:
                    code = run.end()
                check(code == -sig, what + f": ended by {code}, not by the signal")
                check(run.out.endswith(QUESTION), what + ": the question was the last output")
                for name, want, before in zip(OUTPUTS, golden, old):
                    path = os.path.join(d, name)
                    got = read(path) if os.path.exists(path) else None
                    check(got == want,
                          what + f": {name} is {describe(got, before)}, not the whole run's")
                left = sorted(os.listdir(d))
                check(left == sorted(given + OUTPUTS), what + f": files left {left}")
    if failures:
        sys.exit(f"{len(failures)} failed")
    print("searches kept whole")


if __name__ == "__main__":
    main()
