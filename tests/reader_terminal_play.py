"""Played by ear in a real terminal: each program of tests/reader_by_ear.py
runs as `--frontend=terminal --reader` in a pseudo-terminal of 80x24, in
Swedish and in English, and the ear hears only the lines the terminal shows
and types its keys as a terminal sends them. The runs go side by side.

usage: reader_terminal_play.py BIN_DIR EAR [TRANSCRIPT_DIR]"""

import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reader_by_ear  # noqa: E402

bin_dir, ear_path = sys.argv[1:3]
transcripts = sys.argv[3] if len(sys.argv) > 3 else None
LIMIT = 240  # seconds a run may take

# Keys as a terminal sends them; Alt+S is Esc and the letter, so a lone Esc
# waits out the terminal's Esc time before the next key.
KEYS = {"{Enter}": b"\r", "{Esc}": b"\x1b", "{Space}": b" ", "{Left}": b"\x1b[D", "{Right}": b"\x1b[C",
        "{Up}": b"\x1b[A", "{CapsLock}": b"\x0c", "{ReadScreen}": b"\x1bs"}
ESCAPES = re.compile(r"\x1b(\[[0-9;?<=>]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z]|[=>78cDEHM])")


class Terminal:
    def __init__(self, program, language, state_dir):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", XDG_STATE_HOME=state_dir, LANG="C.UTF-8")
        env.pop("KAVALUNA_LANGUAGE", None)
        self.process = subprocess.Popen(
            [os.path.join(bin_dir, program), "--frontend=terminal", "--reader", "--mute",
             "--seed=%d" % reader_by_ear.SEED, "--time=" + reader_by_ear.TIME, "--language=" + language],
            stdin=slave, stdout=slave, stderr=slave, start_new_session=True, env=env)
        os.close(slave)
        self.master = master
        self.buffer = b""
        self.output = b""

    def _read(self):
        while select.select([self.master], [], [], 0)[0]:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.buffer += data
            self.output += data

    def new_lines(self):
        self._read()
        lines = []
        while b"\n" in self.buffer:
            raw, self.buffer = self.buffer.split(b"\n", 1)
            text = ESCAPES.sub("", raw.decode("utf-8", "replace")).replace("\r", "").strip()
            if text:
                lines.append(text)
        return lines

    def type(self, key):
        os.write(self.master, KEYS.get(key, key.encode("utf-8")))
        if key == "{Esc}":
            time.sleep(0.15)

    def ended(self):
        return self.process.poll() is not None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.master)


results = {}


def run(case, language):
    name, program, entries, games = case
    label = "%s_%s" % (name, language)
    transcript = []
    state = os.path.join(os.environ.get("TMPDIR", "/tmp"), "kavaluna-ear-%d-%s" % (os.getpid(), label))
    terminal = Terminal(program, language, state)
    ear = reader_by_ear.Ear(ear_path, entries)
    failure = None
    try:
        reader_by_ear.play(terminal, ear, LIMIT, transcript)
        if terminal.process.returncode != 0:
            failure = "the program ended with status %d" % terminal.process.returncode
        elif ear.games < games:
            failure = "%d games finished, not %d" % (ear.games, games)
    except reader_by_ear.CannotAct as cannot:
        failure = str(cannot)
    finally:
        terminal.close()
        ear.close()
    if language == "en":
        swedish = [line for line in transcript if re.search("[åäöÅÄÖ]", line) and not line.startswith(">")]
        if swedish and not failure:
            failure = "Swedish heard in English: " + swedish[0]
    if transcripts:
        with open(os.path.join(transcripts, label + ".txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(transcript) + "\n")
            if failure:
                out.write("FAILED: " + failure + "\n")
    results[label] = (failure, transcript)


threads = [threading.Thread(target=run, args=(case, language))
           for case in reader_by_ear.CASES for language in ("sv", "en")]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
failed = 0
for label, (failure, transcript) in sorted(results.items()):
    if failure:
        failed += 1
        print("FAIL: %s: %s\nheard last:\n  %s" % (label, failure, "\n  ".join(transcript[-25:])))
    else:
        print("ok: %s (%d lines heard)" % (label, len(transcript)))
sys.exit(1 if failed else 0)
