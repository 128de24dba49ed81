#!/usr/bin/env python3
"""Runs the README's command for building and starting the program as a user
would type it at a terminal, on this checkout, and plays a little: the main
menu, the clock, then Ctrl-D. Fails unless the program waits for what is typed
and the command ends with status 0.

The command is read from the README, so what is tested is what a newcomer is
told to type."""

import os
import pty
import select
import signal
import sys
import time
from pathlib import Path

PROJECT = Path(__file__).resolve().parent.parent
COMMAND_INTRO = "Build and start the program:"

MAIN_MENU_PROMPT = b"6 - Exit Program\r\n======================================\r\nYour choice: "
CLOCK_PAGE = b"The time now is:\r\n"
CLOCK_PROMPT = b"Your choice: "

# The first build of a fresh clone on a small machine takes a few minutes.
BUILD_TIMEOUT_S = 30 * 60
ANSWER_TIMEOUT_S = 30


def play_command():
    """The indented command line under the README's COMMAND_INTRO."""
    lines = (PROJECT / "README.md").read_text(encoding="utf-8").splitlines()
    if COMMAND_INTRO not in lines:
        sys.exit(f"play-check: README.md has no line {COMMAND_INTRO!r}")
    for line in lines[lines.index(COMMAND_INTRO) + 1 :]:
        if line.startswith("    ") and line.strip():
            return line.strip()
        if line.strip():
            break
    sys.exit(f"play-check: no indented command under {COMMAND_INTRO!r} in README.md")


class Terminal:
    """The command under a new pseudo-terminal, as the job of an interactive shell."""

    def __init__(self, command):
        self.output = bytearray()
        self.searched_to = 0
        self.status = None
        environment = dict(os.environ)
        environment.setdefault("TERM", "xterm")
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(PROJECT)
            os.execvpe("bash", ["bash", "-c", command], environment)

    def read_some(self, deadline):
        """Reads what arrives before the deadline; False once the terminal has closed."""
        left = max(0.0, deadline - time.monotonic())
        ready, _, _ = select.select([self.master], [], [], left)
        if not ready:
            return True
        try:
            chunk = os.read(self.master, 4096)
        except OSError:  # EIO: every program on the terminal has gone
            chunk = b""
        self.output += chunk
        return bool(chunk)

    def wait_for(self, text, timeout_s):
        """Waits for text after the previous match; False if it never comes."""
        deadline = time.monotonic() + timeout_s
        while True:
            found = self.output.find(text, self.searched_to)
            if found >= 0:
                self.searched_to = found + len(text)
                return True
            if time.monotonic() >= deadline or not self.read_some(deadline):
                return self.output.find(text, self.searched_to) >= 0

    def type(self, keys):
        os.write(self.master, keys)

    def wait_exit(self, timeout_s):
        """The exit status, or None if the command is still running at the timeout."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done == self.pid:
                self.pid = 0
                return os.waitstatus_to_exitcode(status)
            self.read_some(min(deadline, time.monotonic() + 0.1))
        return None

    def close(self):
        if self.pid:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)


def fail(terminal, why):
    tail = bytes(terminal.output[-3000:]).decode("utf-8", "backslashreplace")
    print(f"play-check: {why}\n--- the terminal's last output ---\n{tail!r}", file=sys.stderr)
    terminal.close()
    sys.exit(1)


def main():
    command = play_command()
    print(f"play-check: {command}", flush=True)
    terminal = Terminal(command)
    if not terminal.wait_for(MAIN_MENU_PROMPT, BUILD_TIMEOUT_S):
        fail(terminal, "the main menu never asked for a choice")
    terminal.type(b"1\r")
    if not terminal.wait_for(CLOCK_PAGE, ANSWER_TIMEOUT_S):
        fail(terminal, "choosing 1 did not show the clock: the program did not read the terminal")
    if not terminal.wait_for(CLOCK_PROMPT, ANSWER_TIMEOUT_S):
        fail(terminal, "the clock page never asked for a choice")
    terminal.type(b"\x04")  # Ctrl-D: the end of input ends the program
    status = terminal.wait_exit(ANSWER_TIMEOUT_S)
    if status is None:
        fail(terminal, "Ctrl-D did not end the program")
    if status != 0:
        fail(terminal, f"the command ended with status {status}")
    terminal.close()
    print("play-check: the main menu, the clock and Ctrl-D all answered at the terminal")


if __name__ == "__main__":
    main()
