"""What a waiting window costs with a sound device (SDL's dummy audio driver):
TOWERS at its question, nothing sounding, on a virtual X display (Xvfb).
After SETTLE seconds (past the quiet stretch after which the audio device
rests) the wake-ups of all its threads (context switches, from
/proc/PID/task/*/status) and its CPU (utime + stime) are counted over
SECONDS; the runs alternate between the builds given, medians of ROUNDS.
The goal: under 5 wake-ups a second.

usage: python3 bench/window_wakeups.py [BIN_DIR [ROUNDS [OTHER_BIN_DIR...]]]
  SETTLE=S (4)  SECONDS=S (10)  PROGRAM=TOWERS  KEYS= (a key script typed first)
  BENCH_DISPLAY=:N  a running X display to use rather than an Xvfb of its own"""

import glob
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

bins = [os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
bins += [os.path.abspath(b) for b in sys.argv[3:]]
settle = float(os.environ.get("SETTLE", "4"))
seconds = float(os.environ.get("SECONDS", "10"))
program = os.environ.get("PROGRAM", "TOWERS")
keys = os.environ.get("KEYS", "")
tick = os.sysconf("SC_CLK_TCK")


def switches(pid):
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            for line in open(status):
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def measure(bin_dir, env, work):
    argv = [os.path.join(bin_dir, program), "--frontend=window"] + (["--keys=" + keys] if keys else [])
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        s0, c0, t0 = switches(p.pid), cpu_seconds(p.pid), time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - t0
        return (switches(p.pid) - s0) / elapsed, (cpu_seconds(p.pid) - c0) / elapsed * 100
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def main():
    work = tempfile.mkdtemp(prefix="wakeups-")
    xvfb, display = None, os.environ.get("BENCH_DISPLAY")
    if not display:
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        display = ":" + os.read(read, 16).decode().strip()
        os.close(read)
    try:
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=work, SDL_AUDIODRIVER="dummy")
        results = {b: [] for b in bins}
        for r in range(rounds):
            for b in (bins if r % 2 == 0 else bins[::-1]):
                results[b].append(measure(b, env, work))
        print("== %s waiting in a window with a sound device (SDL's dummy driver), %.0f s after %.0f s, medians of %d:"
              % (program, seconds, settle, rounds))
        for b in bins:
            wake = statistics.median(w for w, _ in results[b])
            cpu = statistics.median(c for _, c in results[b])
            print("   %6.1f wake-ups a second, %.2f%% of a core  (%s)" % (wake, cpu, b))
        print("   (goal: under 5 wake-ups a second)")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
