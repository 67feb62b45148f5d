"""The window's time from start to its first frame, against the least an SDL
program does to show something (bench/sdl_first_frame.c: one surface filled
and presented), side by side on one virtual X display (Xvfb), in turns so
that whatever else the machine does falls on all alike: with no sound device
(SDL finds none) and with SDL's dummy audio driver. Each start is timed from
just before the process is spawned to the wall clock stamp of its first
frame (the window's KAVALUNA_WINDOW_TRACE). The goal: the window at most
0.8x the minimal program. Further bin directories (an earlier build) join
each turn.

usage: python3 bench/window_first_frame.py [BIN_DIR [ROUNDS [OTHER_BIN_DIR...]]]
  BENCH_DISPLAY=:N  a running X display to use rather than an Xvfb of its own"""

import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
bins = [os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
bins += [os.path.abspath(b) for b in sys.argv[3:]]
work = tempfile.mkdtemp(prefix="first-frame-")


def now_us():
    return int(time.time() * 1e6)


def start_display():
    if os.environ.get("BENCH_DISPLAY"):  # a display of one's own, already running
        return None, os.environ["BENCH_DISPLAY"]
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    display = os.read(read, 16).decode().strip()
    os.close(read)
    return xvfb, ":" + display


def minimal(env):
    start = now_us()
    out = subprocess.run([os.path.join(work, "sdl_first_frame")], env=env, capture_output=True, text=True, check=True)
    return (int(out.stdout.split()[1]) - start) / 1000


def window(bin_dir, env):
    trace = os.path.join(work, "trace")
    if os.path.exists(trace):
        os.unlink(trace)
    env = dict(env, KAVALUNA_WINDOW_TRACE=trace)
    start = now_us()
    program = subprocess.Popen([os.path.join(bin_dir, "TOWERS"), "--frontend=window"], env=env,
                               stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "stderr"), "w"))
    frame = None
    deadline = time.monotonic() + 20
    while frame is None and time.monotonic() < deadline:
        time.sleep(0.01)
        if os.path.exists(trace):
            for line in open(trace):
                if line.startswith("frame "):
                    frame = int(line.split()[1])
                    break
    time.sleep(0.3)  # the audio comes up meanwhile; its line goes into the trace
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    if frame is None:
        sys.exit("%s: no frame: %s" % (bin_dir, open(os.path.join(work, "stderr")).read()))
    return (frame - start) / 1000


def main():
    cflags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], capture_output=True, text=True,
                            check=True).stdout.split()
    subprocess.run(["cc", "-O2", os.path.join(here, "sdl_first_frame.c"), "-o", os.path.join(work, "sdl_first_frame"),
                    *cflags], check=True)
    xvfb, display = start_display()
    try:
        base = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=work, XDG_PICTURES_DIR=work)
        base.pop("WAYLAND_DISPLAY", None)
        for audio, extra in (("no sound device", {}), ("SDL's dummy audio driver", {"SDL_AUDIODRIVER": "dummy"})):
            env = dict(base, **extra)
            if not extra:
                env.pop("SDL_AUDIODRIVER", None)
            columns = [("minimal SDL program, one surface", lambda: minimal(env))]
            columns += [("TOWERS window (%s)" % b, lambda b=b: window(b, env)) for b in bins]
            for _, run in columns:
                run()  # warm the caches
            times = [[] for _ in columns]
            for r in range(rounds):
                order = list(range(len(columns)))
                if r % 2:
                    order.reverse()
                for i in order:
                    times[i].append(columns[i][1]())
            yard = statistics.median(times[0])
            print("== Start to first frame under Xvfb, %s: medians of %d rounds (ratios within this run)" % (audio, rounds))
            for (name, _), t in zip(columns, times):
                m = statistics.median(t)
                print("   %7.1f ms  %5.2fx  %s" % (m, m / yard, name))
        print("   (goal: the window at most 0.8x the minimal program)")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
