#!/usr/bin/env python3
"""Runs one end-to-end case through a real binary and compares it with its golden files.

A case is a directory:
  program          "Terravex" or "Siftrow3" (or in the group directory above, for all its cases)
  stdin            the scripted answers (absent: no input at all)
  given/           files copied into the scratch directory before the run
  setup.sh         optional; run with bash in the scratch directory before the run, with
                   TOOLS (the built generators) and REPO in its environment
  unprivileged     optional; run as a user without privileges (nobody, when the tests
                   run as root), so that file permissions hold: the scratch directory and
                   what setup.sh made become that user's, modes as setup.sh left them,
                   except the names the file lists, one a line ("." for the scratch
                   directory), which stay another user's (root's)
  expected/stdout  exact console output
  expected/stderr  exact error output (absent: must be empty)
  expected/status  exit status (absent: 0)
  expected/files/  exact contents of these files in the scratch directory after the run
                   (a file holding just "<missing>" stands for one that must not exist)

With E2E_WRAPPER set (for example "valgrind -q --error-exitcode=99"), the program runs under
that command; anything the wrapper reports shows up as a difference.

With UPDATE_GOLDEN=1 the actual results are written into expected/ instead: review the
diff before committing it.
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 120


def read(path, default=None):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def show(name, want, got):
    sys.stdout.write(f"--- {name} differs\n")
    wl, gl = want.split(b"\n"), got.split(b"\n")
    for i in range(max(len(wl), len(gl))):
        w = wl[i] if i < len(wl) else None
        g = gl[i] if i < len(gl) else None
        if w != g:
            sys.stdout.write(f"line {i + 1}:\n  want {w!r}\n  got  {g!r}\n")
            break


def as_nobody(scratch, exe, wrapper, kept):
    """Hands the scratch directory to nobody, but the names in `kept`, and returns the wrapper
    and program to run as nobody.

    The program is copied beside the scratch directory, since the build may lie where nobody
    cannot reach it."""
    nobody = 65534
    kept = {os.path.normpath(os.path.join(scratch, name)) for name in kept}
    for root, dirs, files in os.walk(scratch):
        for name in dirs + files:
            path = os.path.join(root, name)
            if path not in kept:
                os.lchown(path, nobody, nobody)
    if scratch not in kept:
        os.chown(scratch, nobody, nobody)
    copy = os.path.join(os.path.dirname(scratch), os.path.basename(scratch) + "-" + os.path.basename(exe))
    shutil.copy(exe, copy)
    os.chmod(copy, 0o755)
    atexit.register(os.remove, copy)
    return ["setpriv", f"--reuid={nobody}", f"--regid={nobody}", "--clear-groups"] + wrapper, copy


def main():
    bindir, case = sys.argv[1], os.path.abspath(sys.argv[2])
    tools = bindir
    update = os.environ.get("UPDATE_GOLDEN") == "1"
    program = read(os.path.join(case, "program")) or read(os.path.join(case, "..", "program"))
    if program is None:
        sys.exit(f"{case}: no program file")
    exe = os.path.join(bindir, program.decode().strip())
    expected = os.path.join(case, "expected")
    with tempfile.TemporaryDirectory(prefix="e2e-") as scratch:
        given = os.path.join(case, "given")
        if os.path.isdir(given):
            shutil.copytree(given, scratch, dirs_exist_ok=True)
        env = dict(os.environ, TOOLS=tools, REPO=os.path.dirname(os.path.dirname(os.path.dirname(__file__))))
        setup = os.path.join(case, "setup.sh")
        if os.path.exists(setup):
            subprocess.run(["bash", setup], cwd=scratch, env=env, check=True, timeout=TIMEOUT)
        stdin = read(os.path.join(case, "stdin"), b"")
        wrapper = os.environ.get("E2E_WRAPPER", "").split()
        unprivileged = read(os.path.join(case, "unprivileged"))
        if unprivileged is not None and os.geteuid() == 0:
            wrapper, exe = as_nobody(scratch, exe, wrapper, unprivileged.decode().split())
        try:
            run = subprocess.run(wrapper + [exe], cwd=scratch, input=stdin, capture_output=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            print(f"{case}: timed out after {TIMEOUT} s (a hang)")
            sys.exit(1)
        got = {"stdout": run.stdout, "stderr": run.stderr,
               "status": f"{run.returncode & 0xff}\n".encode()}
        files_dir = os.path.join(expected, "files")
        names = sorted(os.listdir(files_dir)) if os.path.isdir(files_dir) else []
        for name in names:
            got["files/" + name] = read(os.path.join(scratch, name), b"<missing>")
        if update:
            os.makedirs(expected, exist_ok=True)
            for key, value in got.items():
                path = os.path.join(expected, key)
                if key == "stderr" and not value:
                    if os.path.exists(path):
                        os.remove(path)
                    continue
                if key == "status" and value == b"0\n":
                    if os.path.exists(path):
                        os.remove(path)
                    continue
                with open(path, "wb") as f:
                    f.write(value)
            print("updated", case)
            return
        defaults = {"stderr": b"", "status": b"0\n"}
        failed = False
        for key, value in got.items():
            want = read(os.path.join(expected, key), defaults.get(key))
            if want is None:
                print(f"{case}: no expected/{key}")
                failed = True
            elif want != value:
                show(key, want, value)
                failed = True
        if failed:
            sys.exit(1)


if __name__ == "__main__":
    main()
