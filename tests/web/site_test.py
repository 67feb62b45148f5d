"""The page as a site in headless Chromium: nothing covers the picture or a
control at desktop and phone sizes; the games played by taps on the
on-screen keys alone; links that name a program or a game; a hidden page
that stops console time; a recording watched in the page; the page again
with its server gone.

usage: site_test.py BIN_DIR SITE_DIR WORK_DIR SOURCE_DIR"""

import base64
import os
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir, src_dir = sys.argv[1:5]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def headless(name, program, keys, options=()):
    return checks.headless_picture(bin_dir, work_dir, name, program, keys, list(options))


def shows(browser, name, expected):
    return checks.canvas_shows(browser, name, expected, fail)


def set_size(browser, width, height, touch):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=touch)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)


def open_page(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the first frame of " + url)


def tap_at(browser, x, y):
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


KEY_CENTRE = """(function (key) {
  var b = document.querySelector('#touch-keys button[data-key="' + key + '"]');
  if (!b) return null;
  b.scrollIntoView({ block: "nearest" });
  var r = b.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})(%s)"""


def key_centre(browser, key):
    centre = browser.evaluate(KEY_CENTRE % repr(key).replace("'", '"'))
    if centre is None:
        raise cdp.CdpError("no on-screen key %r in %s" % (key, browser.evaluate("KavalunaPage.counters.program")))
    return centre


def tap_keys(browser, keys):
    """Taps on-screen keys (their data-key values), each once the program
    looks for a key and finds none, as the headless console types them."""
    after = -1
    for key in keys:
        after = browser.wait_for(
            "KavalunaPage.counters.lookingForKey && KavalunaPage.counters.looks > %d && KavalunaPage.counters.looks"
            % after, what="the program to look for a key before the tap on " + key)
        tap_at(browser, *key_centre(browser, key))


# ---- Nothing covers the picture or a control -------------------------------

# Each control's centre is the control itself, and so are the picture's
# corners and middle: no control or note lies over the picture or another.
COVERED = """new Promise(function (resolve) {
 requestAnimationFrame(function () { requestAnimationFrame(function () { resolve(check()); }); });
 function check() {
  var faults = [];
  function name(e) { return e ? (e.id || e.dataset.key || e.textContent.trim().slice(0, 20) || e.tagName) : "nothing"; }
  var shown = Array.prototype.filter.call(
    document.querySelectorAll("#bar button, #bar select, #touch-keys button, .note, #messages div"),
    function (e) { return e.offsetParent !== null; });
  shown.forEach(function (e) {
    e.scrollIntoView({ block: "nearest" });
    var r = e.getBoundingClientRect();
    var x = r.left + r.width / 2, y = r.top + r.height / 2;
    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) { faults.push(name(e) + " lies outside the page"); return; }
    var top = document.elementFromPoint(x, y);
    if (!top || !(top === e || e.contains(top))) faults.push(name(e) + " is under " + name(top));
  });
  var c = KavalunaPage.canvas.getBoundingClientRect();
  [[c.left + 1, c.top + 1], [c.right - 2, c.top + 1], [c.left + 1, c.bottom - 2], [c.right - 2, c.bottom - 2],
   [(c.left + c.right) / 2, (c.top + c.bottom) / 2]].forEach(function (p) {
    var top = document.elementFromPoint(p[0], p[1]);
    if (top !== KavalunaPage.canvas) faults.push("the picture at " + p.map(Math.round) + " is under " + name(top));
  });
  if (c.width < 0.5 * Math.min(innerWidth, innerHeight * 4 / 3)) faults.push("the picture is " + c.width + " wide");
  return [shown.length, faults];
 }
})"""

SIZES = [(1920, 1080, False), (1280, 720, False), (800, 600, False), (390, 844, True), (844, 390, True)]


def layout_checks(server, browser):
    for width, height, touch in SIZES:
        set_size(browser, width, height, touch)
        # A message and the end note are shown too, with the keys of the
        # program with the most of them.
        for query, keys in (("?program=nope", ""), ("?program=vovezu&keys=1", "")):
            open_page(browser, server.url + query)
            if touch:
                tap_at(browser, width / 2, 5)
            else:
                browser.call("Input.dispatchMouseEvent", type="mousePressed", x=5, y=5, button="left", clickCount=1)
                browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=5, y=5, button="left", clickCount=1)
            browser.wait_for("document.getElementById('welcome').hidden", what="the first screen to go")
            if touch:
                browser.wait_for("!document.getElementById('touch-keys').hidden", what="the on-screen keys")
            browser.evaluate("KavalunaPage.ended(true), document.getElementById('paused').hidden = false")
            count, faults = browser.evaluate(COVERED)
            what = "%dx%d%s %s" % (width, height, " touch" if touch else "", query)
            for fault in faults:
                fail("%s: %s" % (what, fault))
            if not faults:
                print("ok: %s, %d controls and notes uncovered, the picture whole" % (what, count))
    set_size(browser, 1024, 768, False)


# ---- Touch alone --------------------------------------------------------------

EIGHT_STARTS = ["--time=12:00:0%d" % n for n in range(4)]


def touch_checks(server, browser, downloads):
    set_size(browser, 390, 844, True)
    # ZUDOR asks for Caps Lock; the on-screen Caps Lock gives it, and a piece drops.
    open_page(browser, server.url)
    tap_at(browser, 195, 5)
    tap_keys(browser, ["7"])
    if shows(browser, "touch: zudor asks for caps", headless("t_nocaps", "KAVALUNA", "7")):
        tap_keys(browser, ["CapsLock"])
        if not browser.evaluate("document.querySelector('#touch-keys [data-key=CapsLock]')"
                                ".getAttribute('aria-pressed') === 'true'"):
            fail("touch: the Caps Lock key does not show the lock on")
        tap_keys(browser, ["1", "j", "Enter", "ArrowRight", "ArrowRight", "Enter"])
        shows(browser, "touch: zudor drops a piece",
              headless("t_zudor", "KAVALUNA", "7{CapsLock}1J{Enter}{Right}{Right}{Enter}"))
    # EIGHT: a card chosen with S, moved to with Space, played with Enter.
    open_page(browser, server.url + "?caps=1&seed=3&time=12:00:00")
    tap_at(browser, 195, 5)
    tap_keys(browser, ["5", "j", "s", " ", "Enter"])
    shows(browser, "touch: eight plays a card",
          [headless("t_eight%d" % n, "KAVALUNA", "5JS {Enter}", [t, "--caps", "--seed=3"])
           for n, t in enumerate(EIGHT_STARTS)])
    # VOVEZU takes a name with capitals and small letters (the Caps Lock key
    # between), and Backspace.
    open_page(browser, server.url + "?seed=4")
    tap_at(browser, 195, 5)
    tap_keys(browser, ["1", "CapsLock", "a", "CapsLock", "n", "x", "Backspace", "n", "a", "Enter"])
    shows(browser, "touch: vovezu takes a name", headless("t_vovezu", "KAVALUNA", "1Anna{Enter}", ["--seed=4"]))
    # SKORVATE: a held ↑ repeats at the PC's pace (half a second, then 10.9 a second).
    open_page(browser, server.url + "?seed=5")
    tap_at(browser, 195, 5)
    tap_keys(browser, ["3", " "])
    browser.wait_for("KavalunaPage.counters.program === 'SKORVATE'")
    x, y = key_centre(browser, "ArrowUp")
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    held_from = time.monotonic()
    time.sleep(1.5)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    held = time.monotonic() - held_from
    saved = checks.saved_recording(browser, downloads)
    if not saved:
        fail("touch: no recording was saved")
    else:
        with open(saved, encoding="utf-8") as f:
            ups = sum(1 for line in f.read().splitlines() if line.endswith(" key {Up}"))
        os.remove(saved)
        pace = 1 + (held - 0.5) * 10.9
        if not pace - 3 <= ups <= pace + 2:
            fail("touch: a held ↑ typed %d keys in %.2f s (the PC's pace: %.0f)" % (ups, held, pace))
        else:
            print("ok: touch: a held ↑ typed %d keys in %.2f s" % (ups, held))
    set_size(browser, 1024, 768, False)


# ---- Links ---------------------------------------------------------------------


def link_checks(server, browser):
    # Opened from disk the page cannot run: it says how to serve it.
    browser.navigate("file://" + os.path.abspath(os.path.join(site_dir, "index.html")))
    said = browser.wait_for("window.KavalunaPage && document.getElementById('messages').textContent",
                            what="the message of a page opened from disk")
    if "python3 -m http.server" not in said:
        fail("opened from disk, the page says %r" % said)
    open_page(browser, server.url + "?program=towers")
    shows(browser, "program=towers", headless("l_towers", "TOWERS", ""))
    # play= starts the game as its menu entry does: no launch guard.
    open_page(browser, server.url + "?play=eight&caps=1&seed=3&time=12:00:00")
    # The game goes on from where it waits for its visitor once the first screen is clicked away.
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=5, y=5, button="left", clickCount=1)
    shows(browser, "play=eight",
          [headless("l_eight%d" % n, "KAVALUNA", "5", [t, "--caps", "--seed=3"]) for n, t in enumerate(EIGHT_STARTS)])
    typing_keys.type_script(browser, "J")
    shows(browser, "play=eight reaches the table",
          [headless("l_table%d" % n, "KAVALUNA", "5J", [t, "--caps", "--seed=3"]) for n, t in enumerate(EIGHT_STARTS)])


# ---- A hidden page ---------------------------------------------------------------

HIDE = """(function (hidden) {
  Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
  return true;
})(%s)"""


def pause_checks(server, browser, downloads):
    # SKORVATE in flight: hidden for two seconds, the console's clock stands;
    # back, the page says so and a key lets the flight go on.
    opened = time.monotonic()
    open_page(browser, server.url + "?seed=5")
    typing_keys.type_script(browser, "3 ")
    browser.evaluate(HIDE % "true")
    typing_keys.press(browser, "{Up}")  # not taken while hidden
    time.sleep(2.0)
    browser.evaluate(HIDE % "false")
    if browser.evaluate("document.getElementById('paused').hidden"):
        fail("hidden: no pause note on return")
    frames = browser.evaluate("KavalunaPage.counters.frames")
    time.sleep(0.3)
    if browser.evaluate("KavalunaPage.counters.frames") != frames:
        fail("hidden: the flight went on before a key")
    typing_keys.press(browser, "x")
    browser.wait_for("KavalunaPage.counters.frames > %d" % frames, what="the flight to go on")
    if not browser.evaluate("document.getElementById('paused').hidden"):
        fail("hidden: the pause note stayed after the key")
    saved = checks.saved_recording(browser, downloads)
    elapsed = time.monotonic() - opened
    with open(saved, encoding="utf-8") as f:
        lines = f.read().splitlines()
    os.remove(saved)
    stop = float(lines[-1].split()[0])
    keys = [line for line in lines if " key " in line and not line.endswith((" key 3", " key {Space}"))]
    if stop > elapsed - 1.9:
        fail("hidden: console time ran to %.2f s of %.2f s on the wall with 2 s hidden" % (stop, elapsed))
    elif keys:
        fail("hidden: keys went in while hidden or with the key that went on: %s" % keys)
    else:
        print("ok: hidden: console time %.2f s of %.2f s on the wall" % (stop, elapsed))


# ---- Watching a recording ---------------------------------------------------------


def watch_checks(server, browser, src_dir):
    # A recording opened with "Spela upp" at 8x ends on the canvas the
    # headless replay of it ends on.
    recording = os.path.join(src_dir, "tests", "replays", "skorvate_record.session")
    picture = os.path.join(work_dir, "watched.png")
    subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--replay=" + recording,
                    "--png=" + picture], check=True, cwd=bin_dir)
    open_page(browser, server.url)
    browser.evaluate("document.getElementById('watch-speed').value = '8'")
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector="#session-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=node, files=[recording])
    browser.wait_for("KavalunaPage.counters.watching", what="the recording to play")
    browser.wait_for("KavalunaPage.counters.ended && !KavalunaPage.counters.watching", what="the recording's end")
    shows(browser, "a recording watched in the page", checks.png.read(picture))
    said = browser.evaluate("KavalunaPage.counters.errors")
    if said:
        fail("watching: the page said %s" % said)
    # session=URL plays the recording at that address (here a data: URL).
    short = os.path.join(src_dir, "tests", "replays", "towers_7.session")
    short_picture = os.path.join(work_dir, "watched_towers.png")
    subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--replay=" + short,
                    "--png=" + short_picture], check=True, cwd=bin_dir)
    with open(short, "rb") as f:
        address = "data:text/plain;base64," + base64.b64encode(f.read()).decode()
    open_page(browser, server.url + "?" + urllib.parse.urlencode({"session": address}))
    browser.wait_for("KavalunaPage.counters.ended && !KavalunaPage.counters.watching", what="session= to play")
    shows(browser, "a recording named by session=", checks.png.read(short_picture))
    # A long recording at 1x: a key stops it, and a key after that starts the menu.
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector="#session-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=node,
                 files=[os.path.join(src_dir, "tests", "replays", "eight_match.session")])
    browser.wait_for("KavalunaPage.counters.watching && !KavalunaPage.counters.ended", what="the next recording")
    typing_keys.press(browser, "x")
    browser.wait_for("KavalunaPage.counters.ended && !KavalunaPage.counters.watching", what="a key to stop it")
    typing_keys.press(browser, "x")
    browser.wait_for("!KavalunaPage.counters.ended", what="the menu after a stopped recording")
    shows(browser, "the menu after a stopped recording", headless("w_menu", "KAVALUNA", ""))


# ---- No network --------------------------------------------------------------------


KEPT = """new Promise(function (resolve, reject) {
  var until = performance.now() + 30000;
  (function look() {
    caches.open("kavaluna-page").then(function (c) { return c.keys(); }).then(function (k) {
      if (k.length >= 11) resolve(k.length);
      else if (performance.now() > until) reject(new Error("only " + k.length + " files kept"));
      else setTimeout(look, 50);
    });
  })();
})"""


def offline_checks(browser):
    server = cdp.Server(site_dir)
    try:
        open_page(browser, server.url)
        browser.wait_for("!!(navigator.serviceWorker && navigator.serviceWorker.controller)",
                         what="the service worker")
        # Every file kept (the worker keeps them all as it starts).
        browser.evaluate(KEPT)
    finally:
        server.close()
    browser.call("Page.reload", ignoreCache=False)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the page with no server")
    typing_keys.type_script(browser, "2")
    shows(browser, "with no network, the rules", headless("o_rules", "KAVALUNA", "2"))


with cdp.Server(site_dir) as server, cdp.Browser() as browser:
    downloads = os.path.join(work_dir, "site_downloads")
    os.makedirs(downloads, exist_ok=True)
    browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    for part in (lambda: layout_checks(server, browser), lambda: touch_checks(server, browser, downloads),
                 lambda: link_checks(server, browser), lambda: pause_checks(server, browser, downloads),
                 lambda: watch_checks(server, browser, src_dir),
                 lambda: offline_checks(browser)):
        try:
            part()
        except cdp.CdpError as error:
            fail(str(error))
    thrown = [e["params"]["exceptionDetails"] for e in browser.events if e["method"] == "Runtime.exceptionThrown"]
    if thrown:
        fail("the page threw: %s" % thrown[:3])

if failures:
    sys.exit(1)
print("the site: layout, touch, links, pause and no network as they should be")
