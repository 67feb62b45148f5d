"""Plays a program by ear through a real front end: the ear (tools/reader_ear,
the same player as tests/reader_play_test.cpp) hears only the screen
reader's announcements, as the terminal's --reader writes them or as the
page's live region receives them, and answers with keys. Used by
reader_terminal_test.py and web/reader_test.py.

A front end here is an object with:
  new_lines()   the lines announced since the last call
  type(key)     types one key as the ear names it ({Enter}, {Left}, "7"...)
  ended()       the run is over"""

import subprocess
import time

# The programs and their menu entries, as the in-process player plays them
# (tests/reader_play_test.cpp), and the games each plays to its end.
CASES = [
    ("Vovezu", "KAVALUNA", ["1"], 1),
    ("VovezuRules", "KAVALUNA", ["2"], 1),
    ("Skorvate", "KAVALUNA", ["3"], 1),
    ("SkorvateInstructions", "KAVALUNA", ["4"], 1),
    ("Eight", "KAVALUNA", ["5"], 1),
    ("EightRules", "KAVALUNA", ["6"], 1),
    ("ZudorBothOpponents", "KAVALUNA", ["7"], 2),
    ("ZudorRules", "KAVALUNA", ["8"], 1),
    ("Towers", "TOWERS", [], 1),
]
# The seed and the time of day the in-process player plays with.
SEED = 7
TIME = "12:00:00"


class CannotAct(Exception):
    pass


class Ear:
    def __init__(self, ear_path, entries):
        self.process = subprocess.Popen([ear_path, *entries], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")
        self.games = 0

    def _answer(self, command_lines):
        self.process.stdin.write("".join(line + "\n" for line in command_lines))
        self.process.stdin.flush()
        keys = self.process.stdout.readline().rstrip("\n").split("\t")
        games = self.process.stdout.readline().split()
        if not keys or keys[0] != "keys" or len(games) != 2:
            raise CannotAct("the ear answered nothing it should")
        self.games = int(games[1])
        return keys[1:]

    def hear(self, lines, whole_screen=False):
        return self._answer((["screen"] if whole_screen else []) + ["said " + line for line in lines] + ["end"])

    def waiting(self):
        return self._answer(["waiting"])

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def play(front, ear, limit_seconds, transcript, quiet=0.12, patience=2.0, screen_wait=1.0):
    """Plays until the run ends; raises CannotAct on a screen the ear cannot
    act on, or when the run outlasts `limit_seconds`. `quiet`: an
    announcement is whole after this long without a new line; `patience`:
    with nothing said this long after the last keys, the program waits."""
    start = time.monotonic()
    last_activity = time.monotonic()
    pending = []
    pending_at = None
    unanswered = 0

    def act(keys):
        nonlocal last_activity
        if keys:
            transcript.append("> " + " ".join(keys))
        for key in keys:
            if key == "{ReadScreen}":
                # The reader's key: the lines it brings are the whole screen.
                front.type(key)
                heard = collect(screen_wait)
                transcript.extend(heard)
                act(ear.hear(heard, whole_screen=True))
            else:
                front.type(key)
        last_activity = time.monotonic()

    def collect(wait):
        lines, until = [], time.monotonic() + wait
        while time.monotonic() < until:
            new = front.new_lines()
            if new:
                lines += new
                until = min(until, time.monotonic() + quiet)
            time.sleep(0.02)
        return lines

    while not front.ended():
        if time.monotonic() - start > limit_seconds:
            raise CannotAct("the run outlasted %d s" % limit_seconds)
        new = front.new_lines()
        now = time.monotonic()
        if new:
            pending += new
            pending_at = now
            last_activity = now
        elif pending and now - pending_at >= quiet:
            heard, pending = pending, []
            transcript.extend(heard)
            keys = ear.hear(heard)
            if keys:
                unanswered = 0
            act(keys)
        elif not pending and now - last_activity >= patience:
            keys = ear.waiting()
            unanswered = 0 if keys else unanswered + 1
            if unanswered >= 3:
                raise CannotAct("the program waits and the ear has no key to give")
            act(keys)
            last_activity = time.monotonic()
        time.sleep(0.02)
    transcript.extend(front.new_lines())
