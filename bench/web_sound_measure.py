"""The page's menu playing its tune with sound on, against a reference page
that plays the same notes with Web Audio's own OscillatorNodes (each note a
square-wave oscillator started and stopped at its time, scheduled a tenth of
a second ahead by a timer), side by side in one headless Chromium that lets
pages sound without a gesture (--autoplay-policy=no-user-gesture-required).
The renderer process's CPU over each turn; turns alternate between the two
pages so that whatever else the machine does falls on both alike. The goal:
the menu at most 1.5x the reference. Further site directories (an earlier
build, for one) join each turn.

usage: python3 bench/web_sound_measure.py [BIN_DIR [SITE_DIR [SECONDS [OTHER_SITE...]]]]
  WEB_MEASURE_ROUNDS=N  turns (5)     WEB_MEASURE_SETTLE=S  seconds before each measurement (3)"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402

bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
site = sys.argv[2] if len(sys.argv) > 2 else "build-web/site"
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
others = sys.argv[4:]
ROUNDS = int(os.environ.get("WEB_MEASURE_ROUNDS", "5"))
SETTLE = float(os.environ.get("WEB_MEASURE_SETTLE", "3"))

REFERENCE = """<!doctype html><meta charset="utf-8"><title>OscillatorNode reference</title>
<script>
var notes = %s, audio = new AudioContext(), next = 0, t0 = audio.currentTime + 0.1, length = %f;
var gain = audio.createGain(); gain.gain.value = 0.25; gain.connect(audio.destination);
function timer(hz) { return hz > 0 ? 1193182 / Math.max(1, Math.round(1193182 / hz)) : 0; }
(function schedule() {
  var until = audio.currentTime + 0.1;
  for (;;) {
    var n = notes[next %% notes.length], at = t0 + Math.floor(next / notes.length) * length + n[0];
    if (at > until) break;
    var o = audio.createOscillator(); o.type = "square"; o.frequency.value = timer(n[1]);
    o.connect(gain); o.start(at); o.stop(at + n[2]);
    next++;
  }
  setTimeout(schedule, 100);
})();
window.referenceState = function () { return audio.state; };
</script>"""


def renderer_cpu_seconds(browser):
    processes = browser.send("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in processes if p["type"] == "renderer")


def measure(browser, url, ours):
    browser.navigate(url)
    if ours:
        browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0")
        # A click allows sound (and lets the first screen go); the menu plays on.
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=3, y=3, button="left", clickCount=1)
        browser.wait_for("KavalunaPage.audioState() === 'running'", timeout=10, what="the page's sound")
    else:
        browser.wait_for("window.referenceState && referenceState() === 'running'", timeout=10, what="the reference")
    time.sleep(SETTLE)
    before, start = renderer_cpu_seconds(browser), time.monotonic()
    time.sleep(seconds)
    share = (renderer_cpu_seconds(browser) - before) / (time.monotonic() - start)
    heard = browser.evaluate("window.KavalunaPage ? KavalunaPage.counters.audibleBuffers : -1") if ours else None
    return share, heard


def main():
    log = tempfile.NamedTemporaryFile(suffix=".tsv", delete=False).name
    subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--keys={wait 30}",
                    "--sound-log=" + log], check=True, stdout=subprocess.DEVNULL)
    notes = [[float(a), int(b), float(c)] for a, b, c in (line.split("\t") for line in open(log) if line.strip())]
    os.unlink(log)
    length = notes[-1][0] + notes[-1][2]
    reference_dir = tempfile.mkdtemp()
    with open(os.path.join(reference_dir, "index.html"), "w") as out:
        out.write(REFERENCE % (json.dumps(notes), length))
    sites = [("the page's menu with sound on", site)] + [("the same, " + o, o) for o in others]
    shares = {name: [] for name, _ in sites}
    shares["reference"] = []
    with cdp.Server(reference_dir) as reference, cdp.Browser(
            extra_flags=["--autoplay-policy=no-user-gesture-required"]) as browser:
        servers = [cdp.Server(path) for _, path in sites]
        try:
            for turn in range(ROUNDS):
                order = [("reference", reference.url, False)] + [(n, s.url, True) for (n, _), s in zip(sites, servers)]
                if turn % 2:
                    order.reverse()
                for name, url, ours in order:
                    share, heard = measure(browser, url, ours)
                    shares[name].append(share)
                    if ours and not heard:
                        print("   (%s: nothing was heard in turn %d)" % (name, turn + 1))
        finally:
            for s in servers:
                s.close()
    ref = statistics.median(shares["reference"])
    print("== Renderer CPU while the menu's tune plays, medians of %d turns of %.0f s (ratios within this run):"
          % (ROUNDS, seconds))
    print("   OscillatorNode reference page: %.3f%% of a core" % (ref * 100))
    for name, _ in sites:
        turns = [m / r for m, r in zip(shares[name], shares["reference"]) if r > 0]
        print("   %s: %.3f%% of a core, %.2fx the reference; each turn's ratio %s, median %.2fx (goal at most 1.5x)"
              % (name, statistics.median(shares[name]) * 100, statistics.median(shares[name]) / ref,
                 " ".join("%.2f" % t for t in turns), statistics.median(turns)))


if __name__ == "__main__":
    main()
