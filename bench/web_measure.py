"""Measures the web page in headless Chromium: page load to the menu's first
frame (and on a Fast 3G link), what the browser fetches (raw, gzip, brotli),
the CPU of the page's renderer process while the menu plays its tune and
while TOWERS waits at its question, side by side with an empty page that
wakes ten times a second, and a key event to the console's keyboard buffer.

usage: python3 bench/web_measure.py [SITE_DIR] [SECONDS]   (make web first)
  WEB_MEASURE_ROUNDS=N  turns of the three CPU measurements (3)
  WEB_MEASURE_SETTLE=S  seconds a page runs before it is measured (5)
The CPU ratios are given two ways: the median share over the median share of
the timer page, and each turn's own ratio (the machine's other work shifts
both pages of a turn alike)."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402
import typing_keys  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
ROUNDS = int(os.environ.get("WEB_MEASURE_ROUNDS", "3"))
SETTLE = float(os.environ.get("WEB_MEASURE_SETTLE", "5"))
FILES = ["index.html", "page.js", "kavaluna.js", "kavaluna.wasm", "GAMES.FIL", "manifest.webmanifest",
         "service-worker.js", "speaker-synth.js", "speaker-timeline.js"]
# Chromium's "Fast 3G": 1.44 Mbit/s down, 675 kbit/s up, 562.5 ms round trip.
FAST_3G = dict(offline=False, latency=562.5, downloadThroughput=1.44e6 / 8, uploadThroughput=675e3 / 8)


def renderer_cpu_seconds(browser):
    processes = browser.send("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in processes if p["type"] == "renderer")


def first_frame_ms(browser, url):
    browser.navigate(url)
    return browser.wait_for("window.KavalunaPage && KavalunaPage.counters.firstFrameAt > 0 && "
                            "KavalunaPage.counters.firstFrameAt")


def cpu_share(browser, url, keys="", script=None):
    """The renderer's share of a core over `seconds`, and the page's waits a
    second meanwhile (None for a page that is not ours)."""
    browser.navigate(url)
    if script:
        browser.evaluate(script)
    else:
        browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0")
        typing_keys.type_script(browser, keys)
    time.sleep(SETTLE)  # the page settles (the browser compiles the hot code anew at first)
    waits = "window.KavalunaPage ? KavalunaPage.counters.waits : -1"
    waits_before = browser.evaluate(waits)
    before, start = renderer_cpu_seconds(browser), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    share = (renderer_cpu_seconds(browser) - before) / elapsed
    return share, (browser.evaluate(waits) - waits_before) / elapsed if waits_before >= 0 else None


totals = [0, 0, 0]
print("== What the browser fetches: raw, and the .gz and .br make web writes beside each file")
for name in FILES:
    sizes = [os.path.getsize(os.path.join(site, name + suffix)) for suffix in ("", ".gz", ".br")]
    totals = [a + b for a, b in zip(totals, sizes)]
    print("  %-20s %9d bytes, %8d gzip, %8d brotli" % (name, *sizes))
print("  in all %d bytes, %d gzip, %d brotli (goal under 1 MB)" % tuple(totals))

with cdp.Server(site) as server, cdp.Browser() as browser:
    first_frame_ms(browser, server.url)  # the browser's own start-up is not the page's
    loads = [first_frame_ms(browser, server.url + "?n=%d" % n) for n in range(10)]
    print("== Page load to the menu's first frame: median %.0f ms, best %.0f, worst %.0f (goal under 300 ms)"
          % (statistics.median(loads), min(loads), max(loads)))
    # On a slow link, with nothing kept from before (no cache, no service worker).
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    browser.call("Network.setBypassServiceWorker", bypass=True)
    browser.call("Network.emulateNetworkConditions", **FAST_3G)
    slow = [first_frame_ms(browser, server.url + "?slow=%d" % n) for n in range(3)]
    with cdp.Server(site, compress=False) as plain:
        slow_plain = [first_frame_ms(browser, plain.url + "?slow=%d" % n) for n in range(3)]
    browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.call("Network.setCacheDisabled", cacheDisabled=False)
    browser.call("Network.setBypassServiceWorker", bypass=False)
    print("== The same on a Fast 3G link (1.44 Mbit/s, 562 ms), nothing kept: median %.0f ms, worst %.0f "
          "(served uncompressed: median %.0f ms)" % (statistics.median(slow), max(slow), statistics.median(slow_plain)))

    # Side by side in one run, in turns so that whatever else the machine
    # does falls on all alike: the menu playing its tune, TOWERS waiting at
    # its question, and an empty page that wakes ten times a second (as the
    # menu must, for the notes of its tune). The goals are ratios to the last.
    timer_script = "(function t() { setTimeout(t, 100); })(), 1"
    shares = {"menu": [], "towers": [], "timer": []}
    wakeups = {"menu": [], "towers": []}
    for _ in range(ROUNDS):
        shares["timer"].append(cpu_share(browser, "about:blank", script=timer_script)[0])
        for name, url in (("menu", server.url), ("towers", server.url + "?program=TOWERS")):
            share, waits = cpu_share(browser, url)
            shares[name].append(share)
            wakeups[name].append(waits)
    timer = statistics.median(shares["timer"])
    print("== Renderer CPU, medians of %d turns of %.0f s each:" % (ROUNDS, seconds))
    print("   an empty page with a timer ten times a second: %.3f%% of a core" % (timer * 100))
    for name, what, goal in (("menu", "the menu playing its tune", 1.5), ("towers", "TOWERS waiting", 1.1)):
        share = statistics.median(shares[name])
        ratios = [m / t for m, t in zip(shares[name], shares["timer"]) if t > 0]
        print("   %s: %.3f%% of a core, %.2fx the timer page; each turn's ratio %s, median %.2fx (goal at most "
              "%.1fx); %.1f waits a second"
              % (what, share * 100, share / timer if timer else float("inf"), " ".join("%.2f" % r for r in ratios),
                 statistics.median(ratios) if ratios else float("inf"), goal, statistics.median(wakeups[name])))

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
