"""Measures the web page in headless Chromium: page load to the menu's first
frame, what the browser fetches (gzip-compressed), the CPU of the page's
renderer process while the menu plays its tune and while TOWERS waits at its
question, and a key event to the console's keyboard buffer.

usage: python3 bench/web_measure.py [SITE_DIR] [SECONDS]   (make web first)"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402
import typing_keys  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
FILES = ["index.html", "page.js", "kavaluna.js", "kavaluna.wasm", "GAMES.FIL"]


def renderer_cpu_seconds(browser):
    processes = browser.send("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in processes if p["type"] == "renderer")


def first_frame_ms(browser, url):
    browser.navigate(url)
    return browser.wait_for("window.KavalunaPage && KavalunaPage.counters.firstFrameAt > 0 && "
                            "KavalunaPage.counters.firstFrameAt")


def cpu_share(browser, url, keys="", script=None):
    browser.navigate(url)
    if script:
        browser.evaluate(script)
    else:
        browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0")
        typing_keys.type_script(browser, keys)
    time.sleep(1.0)  # the page settles
    before, start = renderer_cpu_seconds(browser), time.monotonic()
    time.sleep(seconds)
    return (renderer_cpu_seconds(browser) - before) / (time.monotonic() - start)


total = 0
print("== What the browser fetches (gzip -9)")
for name in FILES:
    with open(os.path.join(site, name), "rb") as f:
        data = f.read()
    packed = len(gzip.compress(data, 9))
    total += packed
    print("  %-14s %9d bytes, %8d gzip-compressed" % (name, len(data), packed))
print("  in all %d bytes gzip-compressed (goal under 1 MB)" % total)

with cdp.Server(site) as server, cdp.Browser() as browser:
    first_frame_ms(browser, server.url)  # the browser's own start-up is not the page's
    loads = [first_frame_ms(browser, server.url + "?n=%d" % n) for n in range(10)]
    print("== Page load to the menu's first frame: median %.0f ms, best %.0f, worst %.0f (goal under 300 ms)"
          % (statistics.median(loads), min(loads), max(loads)))

    menu = cpu_share(browser, server.url)
    print("== Renderer CPU over %.0f s, the menu playing its tune: %.2f%% of a core (goal at most 1%%)"
          % (seconds, menu * 100))
    towers = cpu_share(browser, server.url + "?program=TOWERS")
    print("== Renderer CPU over %.0f s, TOWERS waiting at its question: %.2f%% of a core (goal at most 1%%)"
          % (seconds, towers * 100))

    # For comparison: what this browser spends on an empty page that wakes
    # ten times a second (as the menu must, for the notes of its tune).
    timer = cpu_share(browser, "about:blank", script="(function t() { setTimeout(t, 100); })(), 1")
    print("   (an empty page with a timer ten times a second: %.2f%% of a core)" % (timer * 100))

    # From sending a key (the DevTools protocol's round trip to the renderer
    # included) to the key in the console's buffer, while TOWERS waits.
    browser.navigate(server.url + "?program=TOWERS")
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0")
    typing_keys.press(browser, "x")  # the first key starts the page's sound
    latencies = []
    for n in range(20):
        time.sleep(0.05)
        sent = time.time() * 1000
        typing_keys.press(browser, "{Backspace}")
        latencies.append(browser.evaluate("KavalunaPage.counters.keyInBufferAt[%d]" % (n + 1)) - sent)
    print("== Key sent to the keyboard buffer over %d keys: median %.2f ms, worst %.2f ms (goal under one frame,"
          " 16.7 ms)" % (len(latencies), statistics.median(latencies), max(latencies)))
