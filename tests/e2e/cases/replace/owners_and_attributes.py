#!/usr/bin/env python3
"""Where a rename over an output is not allowed, that is seen at the open and the old file is
written where it stands; where it is allowed, the new file keeps what the old one granted. Each
case rewrites a longer old condensed file with Siftrow3, run as root.

  owners_and_attributes.py BINDIR

- A directory with the append-only attribute: it takes new names but allows no rename over one
  and no removal.
- Root without CAP_FOWNER, another user's writable output in a third user's sticky directory:
  only a process that may act as any owner renames over it there.
- Root of a user namespace that maps neither that other user nor the third (as in a container
  without privileges), their files showing an id the namespace maps to someone else: its
  CAP_FOWNER does not reach them.
- Root without CAP_FOWNER, another user's output with mode 0660 and an access ACL in root's own
  directory: the new file gets its mode, its ACL and its owner.
- Root, another user's output with its set-user and set-group bits: the new file keeps them,
  though giving it to that user clears them.

A case that this machine cannot show (not root, no such attribute, no ACLs, a capability that
cannot be dropped) is skipped with the reason; when all are, the script ends with status 77.
"""
import ctypes
import os
import stat
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from script_support import check, failures, read  # noqa: E402

BIN = os.path.abspath(sys.argv[1])
SIFTROW3 = os.path.join(BIN, "Siftrow3")
WAIT = 60  # seconds: only a hang comes near it
OTHER, THIRD = 4321, 1234  # users that are neither root nor each other
OLD = b"".join(b"earlier line %d\n" % n for n in range(4000))
MAP = b"0 0 1\n1 100001 65535\n"
NO_FOWNER = ["setpriv", "--inh-caps=-fowner", "--bounding-set=-fowner"]
ACL = "system.posix_acl_access"
skipped = []


class Skip(Exception):
    pass


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def raw_rows(count):
    return "".join(" ".join(str((r * 7 + c) % 9000 - 999) for c in range(720)) + "\n"
                   for r in range(count)).encode()


def prepare(directory):
    """A raw file and its list, and an old condensed file longer than the new one."""
    os.makedirs(directory)
    write(os.path.join(directory, "raw.dat"), raw_rows(40))
    write(os.path.join(directory, "list.txt"), b"raw.dat\n")
    write(os.path.join(directory, "raw.dat.new"), OLD)
    return os.path.join(directory, "raw.dat.new")


def siftrow3(directory, wrapper=()):
    run = subprocess.run(list(wrapper) + [SIFTROW3], cwd=directory, input=b"list.txt\n\n",
                         capture_output=True, timeout=WAIT)
    return run.returncode, run.stderr


def siftrow3_in_namespace(directory):
    """Siftrow3 as root of a new user namespace mapped as a container's usually is: root to
    root, 1 to 65535 to ids far from OTHER and THIRD, so that the id their files show there
    (65534) is one the namespace maps too."""
    go_r, go_w = os.pipe()
    ready_r, ready_w = os.pipe()
    child = os.fork()
    if child == 0:
        try:
            os.close(go_w)
            os.close(ready_r)
            if ctypes.CDLL(None, use_errno=True).unshare(0x10000000) != 0:  # CLONE_NEWUSER
                os._exit(71)
            os.write(ready_w, b"x")
            os.read(go_r, 1)  # the maps are written by then
            os.chdir(directory)
            fd = os.open(os.path.join(directory, "list.txt.answers"), os.O_RDONLY)
            os.dup2(fd, 0)
            out = os.open(os.path.join(directory, "..", "ns.err"), os.O_WRONLY | os.O_CREAT, 0o644)
            os.dup2(out, 1)
            os.dup2(out, 2)
            os.execv(SIFTROW3, [SIFTROW3])
        finally:
            os._exit(72)
    os.close(go_r)
    os.close(ready_w)
    try:
        if os.read(ready_r, 1):  # nothing: the child ended first
            for name in ("uid_map", "gid_map"):
                write(f"/proc/{child}/{name}", MAP)
    except OSError as e:
        os.kill(child, 9)
        os.waitpid(child, 0)
        raise Skip(f"no user namespace of this map here: {e}")
    finally:
        os.close(ready_r)
        os.write(go_w, b"x")
        os.close(go_w)
    _, status = os.waitpid(child, 0)
    return os.waitstatus_to_exitcode(status)


def access_acl():
    """user::rw-, user:65534:rw-, group::r--, mask::rw-, other::---, as the system keeps it."""
    entries = [(0x01, 6, 0xffffffff), (0x02, 6, 65534), (0x04, 4, 0xffffffff),
               (0x10, 6, 0xffffffff), (0x20, 0, 0xffffffff)]
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries)


def without_fowner():
    """The wrapper that runs a program as root without CAP_FOWNER, once seen to work."""
    try:
        shown = subprocess.run(NO_FOWNER + ["grep", "^CapEff", "/proc/self/status"],
                               capture_output=True, timeout=WAIT)
    except FileNotFoundError:
        raise Skip("no setpriv here")
    if shown.returncode != 0:
        raise Skip(f"CAP_FOWNER cannot be dropped here: {shown.stderr.decode().strip()}")
    effective = int(shown.stdout.split()[1], 16)
    if effective & (1 << 3) or not effective & (1 << 0):  # CAP_FOWNER gone, CAP_CHOWN kept
        raise Skip(f"CAP_FOWNER not dropped as asked: {shown.stdout!r}")
    return NO_FOWNER


def check_nothing_left(what, directory):
    names = sorted(os.listdir(directory))
    check(names == ["list.txt", "raw.dat", "raw.dat.new"], f"{what}: files left {names}")


def check_written_in_place(what, directory, target, before, want, result):
    code, err = result
    check(code == 0, f"{what}: exit {code}, {err!r}")
    check(read(target) == want, f"{what}: the new records, and nothing of the old file after them")
    after = os.stat(target)
    check((after.st_ino, after.st_uid) == (before.st_ino, before.st_uid),
          f"{what}: the old file written in place")
    check_nothing_left(what, directory)


def append_only_directory(scratch, want):
    what = "append-only directory"
    d = os.path.join(scratch, "append-only")
    target = prepare(d)
    try:
        attribute = subprocess.run(["chattr", "+a", d], capture_output=True)
    except FileNotFoundError:
        raise Skip("no chattr here")
    if attribute.returncode != 0:
        raise Skip(f"no append-only attribute here: {attribute.stderr.decode().strip()}")
    try:
        before = os.stat(target)
        check_written_in_place(what, d, target, before, want, siftrow3(d))
    finally:
        subprocess.run(["chattr", "-a", d], check=True)


def sticky_directory_without_fowner(scratch, want):
    what = "sticky directory, root without CAP_FOWNER"
    wrapper = without_fowner()
    d = os.path.join(scratch, "sticky")
    target = prepare(d)
    os.chown(target, OTHER, OTHER)
    os.chmod(target, 0o666)
    os.chown(d, THIRD, THIRD)
    # Not writable by all, so that no protection of files in such directories
    # (fs.protected_regular) refuses the open itself.
    os.chmod(d, 0o1755)
    check_written_in_place(what, d, target, os.stat(target), want, siftrow3(d, wrapper))


def sticky_directory_of_unmapped_users(scratch, want):
    what = "sticky directory, root of a namespace that does not map the owners"
    if read("/proc/sys/fs/protected_regular").strip() == b"2":
        raise Skip("fs.protected_regular refuses the open itself here")
    d = os.path.join(scratch, "namespace")
    target = prepare(d)
    # The answers come from a file, which the namespace's root may read.
    write(os.path.join(d, "list.txt.answers"), b"list.txt\n\n")
    os.chown(target, OTHER, OTHER)
    os.chmod(target, 0o666)
    # Writable by its group, root's, but not by all: no protection of files in
    # such directories at its usual level (fs.protected_regular=1) refuses the open.
    os.chown(d, THIRD, 0)
    os.chmod(d, 0o1775)
    before = os.stat(target)
    code = siftrow3_in_namespace(d)
    if code == 71:
        raise Skip("no user namespaces here")
    os.remove(os.path.join(d, "list.txt.answers"))
    err = read(os.path.join(scratch, "ns.err"))
    check_written_in_place(what, d, target, before, want, (code, err))


def acl_and_mode_without_fowner(scratch, want):
    what = "another user's file with an ACL, root without CAP_FOWNER"
    wrapper = without_fowner()
    d = os.path.join(scratch, "acl")
    target = prepare(d)
    os.chmod(target, 0o660)
    try:
        os.setxattr(target, ACL, access_acl())
    except OSError as e:
        raise Skip(f"no access ACLs here: {e}")
    acl = os.getxattr(target, ACL)
    os.chown(target, OTHER, OTHER)
    before = os.stat(target)
    code, err = siftrow3(d, wrapper)
    check(code == 0, f"{what}: exit {code}, {err!r}")
    check(read(target) == want, f"{what}: the new records")
    after = os.stat(target)
    check(after.st_ino != before.st_ino, f"{what}: a new file put in place")
    check((after.st_uid, after.st_gid) == (OTHER, OTHER), f"{what}: owner {after.st_uid}")
    check(stat.S_IMODE(after.st_mode) == 0o660, f"{what}: mode {oct(after.st_mode)}")
    try:
        kept = os.getxattr(target, ACL)
    except OSError:
        kept = None
    check(kept == acl, f"{what}: the access ACL kept")
    check_nothing_left(what, d)


def set_id_bits_kept(scratch, want):
    what = "another user's file with set-id bits, root"
    d = os.path.join(scratch, "set-id")
    target = prepare(d)
    os.chown(target, OTHER, OTHER)
    os.chmod(target, 0o6755)  # giving a file away clears these
    before = os.stat(target)
    code, err = siftrow3(d)
    check(code == 0, f"{what}: exit {code}, {err!r}")
    after = os.stat(target)
    check(after.st_ino != before.st_ino, f"{what}: a new file put in place")
    check((after.st_uid, stat.S_IMODE(after.st_mode)) == (OTHER, 0o6755),
          f"{what}: owner {after.st_uid}, mode {oct(after.st_mode)}")
    check_nothing_left(what, d)


def main():
    cases = [append_only_directory, sticky_directory_without_fowner,
             sticky_directory_of_unmapped_users, acl_and_mode_without_fowner, set_id_bits_kept]
    with tempfile.TemporaryDirectory(prefix="corners-") as scratch:
        reference = os.path.join(scratch, "reference")
        prepare(reference)
        code, err = siftrow3(reference)
        if code != 0:
            sys.exit(f"Siftrow3 in a plain directory ended with {code}: {err!r}")
        want = read(os.path.join(reference, "raw.dat.new"))
        for case in cases:
            try:
                if os.geteuid() != 0:
                    raise Skip("not run as root")
                case(scratch, want)
            except Skip as why:
                skipped.append(case.__name__)
                print(f"SKIPPED {case.__name__}: {why}")
    if failures:
        sys.exit(f"{len(failures)} failed")
    if len(skipped) == len(cases):
        sys.exit(77)
    print("each seen at the open")


if __name__ == "__main__":
    main()
