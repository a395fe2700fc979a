#!/usr/bin/env python3
"""Output files are replaced whole: whatever ends a run that rewrites one, its name holds the
whole old file or the whole new one, and nothing else is left in the directory.

  kills_and_races.py BINDIR

- Siftrow3 killed (SIGKILL, SIGTERM, SIGINT, SIGHUP) before it writes, while rows are being
  written (its raw data file is a FIFO fed half-way, so the moment is certain), and at the final
  pause: the condensed file is the old one, the old one, and the new one.
- Terravex killed before its search, while it writes the series of the whole world, and at the
  last question: the series and cell-list files are old, old or new, and new.
- Two runs writing one name at once leave one run's whole file (Terravex in one directory;
  Siftrow3 from two directories, one writing through a symbolic link).
- Links: a series file linked to /dev/null stays that link and is written through it; a
  condensed file linked to a file elsewhere stays a link, and the file it points to is
  replaced with its permission bits kept.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from script_support import LiveRun, check, failures, read  # noqa: E402

BIN = sys.argv[1]
SIFTROW3 = os.path.join(BIN, "Siftrow3")
TERRAVEX = os.path.join(BIN, "Terravex")
GENCRU = os.path.join(BIN, "gencru")
KILLS = [signal.SIGKILL, signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
WAIT = 60  # seconds: only a hang comes near it


def write(path, data):
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def raw_rows(seed, count):
    return "".join(" ".join(str((seed * 31 + r * 7 + c) % 9000 - 999) for c in range(720)) + "\n"
                   for r in range(count))


def wait_for(condition, what):
    deadline = time.time() + WAIT
    while not condition():
        if time.time() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.002)


class Run(LiveRun):
    """A program started in a directory."""

    def __init__(self, program, cwd):
        super().__init__(program, cwd, WAIT)

    def wait_for_text(self, text):
        super().wait_for_text(text.encode())

    def new_file_size(self, directory):
        """The size of a file the program writes in `directory` that has no name of its own
        yet (or a hidden one), or -1."""
        fds = f"/proc/{self.proc.pid}/fd"
        try:
            for fd in os.listdir(fds):
                target = os.readlink(os.path.join(fds, fd))
                if target.startswith(directory + "/") and (
                        target.endswith("(deleted)") or "/." in target[len(directory):]):
                    return os.stat(os.path.join(fds, fd)).st_size
        except (FileNotFoundError, ProcessLookupError):
            pass
        return -1

    def kill(self, sig):
        self.proc.send_signal(sig)
        self.finish()

    def finish(self, rest=""):
        try:
            self.proc.stdin.write(rest.encode())
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        code = self.proc.wait(timeout=WAIT)
        self.reader.join(timeout=WAIT)
        return code


def siftrow3_once(directory):
    run = Run(SIFTROW3, directory)
    code = run.finish("list.txt\n\n")
    if code != 0:
        raise RuntimeError(f"Siftrow3 ended with {code}: {run.proc.stderr.read()!r}")
    return read(os.path.join(directory, "raw.dat.new"))


def siftrow3_kills(scratch):
    """Siftrow3 rewriting raw.dat.new, killed at three moments."""
    rows = 2000
    with tempfile.TemporaryDirectory(dir=scratch) as d:
        write(os.path.join(d, "list.txt"), "raw.dat\n")
        write(os.path.join(d, "raw.dat"), raw_rows(1, 300))
        old = siftrow3_once(d)
        write(os.path.join(d, "raw.dat"), raw_rows(2, rows))
        new = siftrow3_once(d)
        os.remove(os.path.join(d, "raw.dat"))
        os.mkfifo(os.path.join(d, "raw.dat"))
        names = sorted(os.listdir(d))
        for sig in KILLS:
            for moment in ("before writing", "while writing", "at the last pause"):
                what = f"Siftrow3, {sig.name} {moment}"
                write(os.path.join(d, "raw.dat.new"), old)
                run = Run(SIFTROW3, d)
                feeder = None
                if moment != "before writing":
                    run.answer("list.txt\n")
                    fifo = open(os.path.join(d, "raw.dat"), "w")
                    text = raw_rows(2, rows)
                    half = len(text) // 2
                    fed = text[:text.index("\n", half) + 1] if moment == "while writing" else text

                    def feed(fifo=fifo, fed=fed, moment=moment):
                        try:
                            fifo.write(fed)
                            fifo.flush()
                            if moment == "at the last pause":
                                fifo.close()
                        except BrokenPipeError:
                            pass

                    feeder = threading.Thread(target=feed, daemon=True)
                    feeder.start()
                    if moment == "while writing":
                        # Rows in a new file, or (where a writer works in place) in the old.
                        wait_for(lambda: run.new_file_size(d) > 0
                                 or read(os.path.join(d, "raw.dat.new")) != old,
                                 what + ": rows written")
                    else:
                        run.wait_for_text("Hit RETURN to continue")
                else:
                    run.wait_for_text("list file to use")
                run.kill(sig)
                if feeder is not None:
                    feeder.join(timeout=WAIT)
                    try:
                        fifo.close()
                    except BrokenPipeError:
                        pass
                want = new if moment == "at the last pause" else old
                check(read(os.path.join(d, "raw.dat.new")) == want, what + ": the condensed file")
                check(sorted(os.listdir(d)) == names, what + f": files left {sorted(os.listdir(d))}")


# Four years of the whole world make a series file of some 40 MB: long enough to write that a
# kill and another run fall well inside the writing.
LAST_YEAR = "1904"


def terravex_answers(north, south, east, west):
    return (f"2\n\n\n2\n\n\n{north}\n{south}\n{east}\n{west}\nt\n1901\n{LAST_YEAR}\n"
            "t\n1\ny\nf\nf\n")


WORLD = terravex_answers("90.", "-90.", "180.", "-180.")
BOX = terravex_answers("40.", "30.", "20.", "-10.")
OUTPUTS = ["cru_ts_3_10.1901.2009.tmp.dat.new.TSF", "cru_ts_3_10.1901.2009.tmp.dat.new.XY"]


def terravex_once(directory, answers):
    run = Run(TERRAVEX, directory)
    code = run.finish(answers)
    if code != 0:
        raise RuntimeError(f"Terravex ended with {code}: {run.proc.stderr.read()!r}")
    return [read(os.path.join(directory, name)) for name in OUTPUTS]


def terravex_kills(scratch, condensed):
    with tempfile.TemporaryDirectory(dir=scratch) as d:
        shutil.copy(condensed, d)
        old = terravex_once(d, BOX)
        new = terravex_once(d, WORLD)
        names = sorted(os.listdir(d))
        lines = WORLD.splitlines(keepends=True)
        for sig in KILLS:
            for moment in ("before the search", "while writing", "at the last question"):
                what = f"Terravex, {sig.name} {moment}"
                for name, contents in zip(OUTPUTS, old):
                    write(os.path.join(d, name), contents)
                run = Run(TERRAVEX, d)
                if moment == "before the search":
                    run.answer("".join(lines[:6]))
                    run.wait_for_text("Select the Geographical Range")
                elif moment == "while writing":
                    run.answer("".join(lines[:-1]))
                    # Cells in a new file, or (where a writer works in place) in the old.
                    wait_for(lambda: run.new_file_size(d) > 0 or b"another search" in run.out
                             or read(os.path.join(d, OUTPUTS[0])) != old[0],
                             what + ": cells written")
                else:
                    run.answer("".join(lines[:-1]))
                    run.wait_for_text("Perform another search?")
                run.kill(sig)
                got = [read(os.path.join(d, name)) for name in OUTPUTS]
                if moment == "before the search":
                    check(got == old, what + ": the old files")
                elif moment == "at the last question":
                    check(got == new, what + ": the new files")
                else:
                    for name, g, o, n in zip(OUTPUTS, got, old, new):
                        check(g in (o, n), what + f": {name} is neither old nor new")
                check(sorted(os.listdir(d)) == names, what + f": files left {sorted(os.listdir(d))}")


def writing_began(run, directory, name, before):
    """True once `run` has data in a new file in `directory`, or has changed `name` in place."""
    return run.new_file_size(directory) > 0 or read(os.path.join(directory, name)) != before


def races(scratch, condensed):
    """The second run starts once the first is writing, so their writing overlaps."""
    with tempfile.TemporaryDirectory(dir=scratch) as d:
        shutil.copy(condensed, d)
        box, world = terravex_once(d, BOX), terravex_once(d, WORLD)
        names = sorted(os.listdir(d))
        for attempt in range(3):
            first = Run(TERRAVEX, d)
            first.answer(WORLD)
            wait_for(lambda: writing_began(first, d, OUTPUTS[0], world) or b"another" in first.out,
                     "the first Terravex run writing")
            second = Run(TERRAVEX, d)
            codes = [second.finish(BOX), first.finish()]
            check(codes == [0, 0], f"two Terravex runs at once: exit {codes}")
            got = [read(os.path.join(d, name)) for name in OUTPUTS]
            for name, g, b, w in zip(OUTPUTS, got, box, world):
                check(g in (b, w), f"two Terravex runs at once, attempt {attempt}: {name} mixed")
            check(sorted(os.listdir(d)) == names, f"two Terravex runs: files left {os.listdir(d)}")
    with tempfile.TemporaryDirectory(dir=scratch) as one, \
            tempfile.TemporaryDirectory(dir=scratch) as two:
        for directory, seed, rows in ((one, 3, 6000), (two, 4, 100)):
            write(os.path.join(directory, "list.txt"), "raw.dat\n")
            write(os.path.join(directory, "raw.dat"), raw_rows(seed, rows))
        large, small = siftrow3_once(one), siftrow3_once(two)
        # The second directory's condensed file is the first one's, through a link.
        os.remove(os.path.join(two, "raw.dat.new"))
        os.symlink(os.path.join(one, "raw.dat.new"), os.path.join(two, "raw.dat.new"))
        for attempt in range(3):
            write(os.path.join(one, "raw.dat.new"), small)
            first = Run(SIFTROW3, one)
            first.answer("list.txt\n")
            wait_for(lambda: writing_began(first, one, "raw.dat.new", small) or b"RETURN" in first.out,
                     "the first Siftrow3 run writing")
            second = Run(SIFTROW3, two)
            codes = [second.finish("list.txt\n\n"), first.finish("\n")]
            check(codes == [0, 0], f"two Siftrow3 runs at once: exit {codes}")
            check(read(os.path.join(one, "raw.dat.new")) in (large, small),
                  f"two Siftrow3 runs at once, attempt {attempt}: the condensed file mixed")
            check(os.path.islink(os.path.join(two, "raw.dat.new")), "the link stays a link")
        check(sorted(os.listdir(one)) == ["list.txt", "raw.dat", "raw.dat.new"],
              f"two Siftrow3 runs: files left {os.listdir(one)}")


def links(scratch, condensed):
    with tempfile.TemporaryDirectory(dir=scratch) as d:
        shutil.copy(condensed, d)
        series = os.path.join(d, OUTPUTS[0])
        os.symlink("/dev/null", series)
        run = Run(TERRAVEX, d)
        check(run.finish(BOX) == 0, "series linked to /dev/null: exit status")
        check(os.path.islink(series) and os.readlink(series) == "/dev/null",
              "series linked to /dev/null stays that link")
        check(stat.S_ISCHR(os.stat("/dev/null").st_mode), "/dev/null is still the device")
    with tempfile.TemporaryDirectory(dir=scratch) as d:
        write(os.path.join(d, "list.txt"), "raw.dat\n")
        write(os.path.join(d, "raw.dat"), raw_rows(5, 10))
        os.mkdir(os.path.join(d, "elsewhere"))
        target = os.path.join(d, "elsewhere", "kept.new")
        write(target, "old contents, longer than nothing\n" * 1000)
        os.chmod(target, 0o640)
        os.symlink(os.path.join("elsewhere", "kept.new"), os.path.join(d, "raw.dat.new"))
        run = Run(SIFTROW3, d)
        check(run.finish("list.txt\n\n") == 0, "condensed file through a link: exit status")
        check(os.path.islink(os.path.join(d, "raw.dat.new")), "condensed file link stays a link")
        check(len(read(target)) == 10 * 3601, "the linked file holds the new rows only")
        check(stat.S_IMODE(os.stat(target).st_mode) == 0o640, "the linked file keeps its mode")
        check(os.listdir(os.path.join(d, "elsewhere")) == ["kept.new"], "nothing left beside it")


def main():
    with tempfile.TemporaryDirectory(prefix="replace-") as scratch:
        condensed = os.path.join(scratch, "cru_ts_3_10.1901.2009.tmp.dat.new")
        subprocess.run([GENCRU, "condensed", "1901", LAST_YEAR, condensed], check=True,
                       stdout=subprocess.DEVNULL)
        siftrow3_kills(scratch)
        terravex_kills(scratch, condensed)
        races(scratch, condensed)
        links(scratch, condensed)
    if failures:
        sys.exit(f"{len(failures)} failed")
    print("all replaced whole")


if __name__ == "__main__":
    main()
