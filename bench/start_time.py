#!/usr/bin/env python3
"""The cost of starting a program: a headless TOWERS run with 1 disc against a
bare process start (/bin/true), timed by starting and reaping each process
here (posix_spawn and wait4, as hyperfine does, with no shell between), in
rounds that take one of each back to back so that the machine's load falls on
all alike; the medians and their ratio. Further executables (an earlier build,
for one) join each round as more columns. The goal: TOWERS within 1.5x /bin/true.

usage: python3 bench/start_time.py [BIN_DIR [ROUNDS [OTHER_BIN_DIR...]]]
"""
import os
import statistics
import sys
import time


def spawn_time(argv):
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 0), (os.POSIX_SPAWN_DUP2, devnull, 1),
               (os.POSIX_SPAWN_DUP2, devnull, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, _ = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed: {status}")
    return elapsed


def main():
    bins = [os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    bins += [os.path.abspath(b) for b in sys.argv[3:]]
    commands = [("bare process start (/bin/true)", ["/bin/true"])]
    for b in bins:
        commands.append((f"TOWERS --frontend=headless, 1 disc ({b})",
                         [os.path.join(b, "TOWERS"), "--frontend=headless", "--keys=1{Enter}"]))
    for _, argv in commands:  # warm the caches
        for _ in range(10):
            spawn_time(argv)
    times = [[] for _ in commands]
    for r in range(rounds):
        order = list(range(len(commands)))
        if r % 2:
            order.reverse()
        for i in order:
            times[i].append(spawn_time(commands[i][1]))
    bare = statistics.median(times[0])
    for (name, _), t in zip(commands, times):
        m = statistics.median(t)
        print(f"{m * 1000:7.2f} ms  {m / bare:5.2f}x  {name}")
    print(f"(medians of {rounds} rounds; ratios to /bin/true in this run; goal: TOWERS at most 1.5x)")


if __name__ == "__main__":
    main()
