"""The page's speaker as Chromium's Web Audio plays it: the page's own
speaker-synth.js and speaker-timeline.js drive an OfflineAudioContext whose
clock stops at every block of 128 frames to be told what console time has
reached (the notes of a played session's sound log at their starts, and now
and then a stop of every sound), as tests/web/speaker_render.js tells them
under node. The buffers the page starts, stops and makes again are mixed by
the browser itself; its samples must be those of speaker_render.js, which
the unit test PageSpeaker holds against the window's synthesis.

usage: python3 speaker_test.py BIN_DIR SITE_DIR WORK_DIR SOURCE_DIR"""

import array
import os
import shutil
import subprocess
import sys

import cdp

bin_dir, site, work, source = sys.argv[1:5]

PAGE = """<!doctype html><meta charset="utf-8"><title>speaker</title>
<script src="speaker-synth.js"></script><script src="speaker-timeline.js"></script>
<script>
window.made = null;
window.failed = null;
window.onerror = function (message) { window.failed = String(message); };
function play(logText, seconds, stopEvery) {
  var rate = 48000, quantum = 128, lead = 0.05;
  var frames = Math.ceil(seconds * rate / quantum) * quantum;
  var audio = new OfflineAudioContext(1, frames, rate);
  var notes = logText.split("\\n").filter(function (l) { return l.trim(); }).map(function (l) {
    var f = l.split("\\t");
    return { start: parseFloat(f[0]), hz: parseInt(f[1], 10), seconds: parseFloat(f[2]) };
  });
  var given = 0, nextStop = stopEvery > 0 ? stopEvery : Infinity, counters = {};
  function tell(frame) {
    var now = frame / rate + lead;
    while (given < notes.length && notes[given].start <= now) {
      var n = notes[given++];
      KavalunaSpeakerTimeline.change(0, n.start, n.seconds, n.seconds, n.hz, now);
    }
    if (now >= nextStop) {
      KavalunaSpeakerTimeline.change(1, now, 0, 0, 0, now);
      nextStop += stopEvery;
    }
  }
  tell(0);
  KavalunaSpeakerTimeline.connect(audio, audio.destination, counters);
  for (var f = quantum; f < frames; f += quantum) {
    (function (frame) {
      audio.suspend(frame / rate).then(function () {
        try { tell(frame); } catch (e) { window.failed = String(e.stack || e); }
        audio.resume();
      });
    })(f);
  }
  audio.startRendering().then(function (buffer) {
    window.made = Array.from(buffer.getChannelData(0));
  }, function (e) { window.failed = String(e); });
}
</script>"""


def main():
    here = os.path.join(work, "speaker")
    os.makedirs(here, exist_ok=True)
    for name in ("speaker-synth.js", "speaker-timeline.js"):
        shutil.copy(os.path.join(site, name), here)
    with open(os.path.join(here, "index.html"), "w") as out:
        out.write(PAGE)
    failures = 0
    cases = [("menu_tour", 0.0), ("zudor_two_players", 0.0), ("menu_tour", 0.37)]
    with cdp.Server(here) as server, cdp.Browser() as browser:
        for name, stop_every in cases:
            what = "%s%s" % (name, ", stopped every %g s" % stop_every if stop_every else "")
            log = os.path.join(source, "tests", "replays", name + ".sound")
            seconds = 12.0
            expected_path = os.path.join(here, name + ".raw")
            subprocess.run(["node", os.path.join(source, "tests", "web", "speaker_render.js"), site, log,
                            expected_path, str(seconds), str(stop_every)], check=True, stdout=subprocess.DEVNULL)
            expected = array.array("f")
            with open(expected_path, "rb") as raw:
                expected.frombytes(raw.read())
            browser.navigate(server.url + "index.html")
            browser.wait_for("typeof play === 'function'", what="the speaker's page")
            browser.evaluate("play(%s, %f, %f), true" % (cdp_string(open(log).read()), seconds, stop_every))
            browser.wait_for("window.made !== null || window.failed !== null", timeout=120, what="the rendering")
            failed = browser.evaluate("window.failed")
            if failed:
                print("FAIL: %s: %s" % (what, failed))
                failures += 1
                continue
            length = browser.evaluate("window.made.length")
            made = []
            for start in range(0, length, 200000):
                made += browser.evaluate("window.made.slice(%d, %d)" % (start, start + 200000))
            heard = sum(1 for v in expected if abs(v) > 0.01)
            differing = [i for i in range(min(len(made), len(expected))) if abs(made[i] - expected[i]) > 1e-6]
            if len(made) != len(expected) or differing or heard < 4800:
                first = differing[0] if differing else None
                print("FAIL: %s: %d of %d samples differ (first at %s: %s against %s), %d frames against %d, %d heard"
                      % (what, len(differing), len(expected), first, made[first] if differing else "-",
                         expected[first] if differing else "-", len(made), len(expected), heard))
                failures += 1
    if failures:
        sys.exit(1)
    print("the page's speaker in Chromium: every sample as made under node (%d logs)" % len(cases))


def cdp_string(text):
    import json
    return json.dumps(text)


if __name__ == "__main__":
    main()
