"""What the end-to-end scripts that stop a program part way share: the program run with its
answers given a piece at a time and its console output gathered as it comes, and the checks
that collect failures."""
import subprocess
import threading
import time

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class LiveRun:
    def __init__(self, program, cwd, wait, stderr=subprocess.PIPE):
        self.wait = wait  # seconds: only a hang comes near it
        self.proc = subprocess.Popen([program], cwd=cwd, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=stderr)
        self.out = b""
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for chunk in iter(lambda: self.proc.stdout.read1(65536), b""):
            self.out += chunk

    def answer(self, text):
        self.proc.stdin.write(text.encode())
        self.proc.stdin.flush()

    def wait_for_text(self, text):
        """Waits until the output holds `text` (bytes); an end or a time-out first raises."""
        deadline = time.time() + self.wait
        while text not in self.out:
            if self.proc.poll() is not None:
                self.reader.join(timeout=self.wait)  # what it wrote last
                if text in self.out:
                    return
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError(f"no {text!r} in {self.out[-300:]!r}")
            time.sleep(0.002)
