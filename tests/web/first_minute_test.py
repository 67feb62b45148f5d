"""The first minute with an English browser in headless Chromium: a link to a
game waits behind the first screen (the same picture ten seconds later)
until the first tap, and the first screen is in English and names the game;
TOWERS and the menu again, and a demo, reached with the page's own controls
at phone and desktop sizes; a demo and a recording watched at 1x take their
recorded time within 1%.

usage: first_minute_test.py BIN_DIR SITE_DIR WORK_DIR SOURCE_DIR"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402

bin_dir, site_dir, work_dir, src_dir = sys.argv[1:5]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def set_size(browser, width, height, touch):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=touch)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)


def open_page(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the first frame of " + url)


CENTRE = """(function (selector) {
  var e = document.querySelector(selector);
  if (!e || e.offsetParent === null) return null;
  e.scrollIntoView({ block: "nearest" });
  var r = e.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
  var top = document.elementFromPoint(x, y);
  return top === e || e.contains(top) ? [x, y] : null;
})(%r)"""


def press_control(browser, selector, touch):
    """A tap or a click on the control, where a person would: its centre,
    which must be the control itself."""
    centre = browser.evaluate(CENTRE % selector)
    if centre is None:
        raise cdp.CdpError("%s cannot be reached" % selector)
    x, y = centre
    if touch:
        browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    else:
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


PICTURE = "(function () { var c = KavalunaPage.canvas; return c.toDataURL(); })()"


def waiting_checks(server, browser):
    set_size(browser, 390, 844, True)
    open_page(browser, server.url + "?play=skorvate")
    said = browser.evaluate("document.getElementById('welcome').innerText")
    title = browser.evaluate("document.title")
    if browser.evaluate("document.getElementById('welcome').hidden"):
        fail("play=skorvate: no first screen")
    for words in ("KAVALUNA game pack", "This link opens SKORVATE", "←", "På svenska"):
        if words not in said:
            fail("the first screen does not say %r: %r" % (words, said))
    if title != "KAVALUNA game pack":
        fail("the page's title is %r" % title)
    if "lang=en" not in browser.evaluate("location.search"):
        fail("an English browser does not choose English")
    first = browser.evaluate(PICTURE)
    frames = browser.evaluate("KavalunaPage.counters.frames")
    time.sleep(10)
    if browser.evaluate(PICTURE) != first:
        fail("play=skorvate: the picture changed behind the first screen")
    else:
        print("ok: play=skorvate waits behind the first screen (%d frames, the same picture 10 s on)" % frames)
    press_control(browser, "#welcome", True)
    browser.wait_for("document.getElementById('welcome').hidden", what="the first screen to go")
    browser.wait_for("KavalunaPage.counters.program === 'SKORVATE'", what="the flight")
    deadline = time.monotonic() + 5
    while browser.evaluate(PICTURE) == first and time.monotonic() < deadline:
        time.sleep(0.1)
    if browser.evaluate(PICTURE) == first:
        fail("play=skorvate: the first tap did not start the flight")
    else:
        print("ok: the first tap starts the flight")


def controls_checks(server, browser):
    towers_en = checks.headless_picture(bin_dir, work_dir, "fm_towers", "TOWERS", "", ["--language=en"])
    menu_en = checks.headless_picture(bin_dir, work_dir, "fm_menu", "KAVALUNA", "", ["--language=en"])
    for width, height, touch in ((390, 844, True), (1280, 720, False)):
        what = "%dx%d%s" % (width, height, " touch" if touch else "")
        set_size(browser, width, height, touch)
        open_page(browser, server.url)
        press_control(browser, "#towers", touch)
        browser.wait_for("KavalunaPage.counters.program === 'TOWERS'", what=what + ": TOWERS")
        checks.canvas_shows(browser, what + ": TOWERS from the page's button", towers_en, fail)
        if browser.evaluate("document.getElementById('towers').textContent") != "Menu":
            fail(what + ": in TOWERS the button does not offer the menu")
        press_control(browser, "#towers", touch)
        browser.wait_for("KavalunaPage.counters.program === 'KAVALUNA'", what=what + ": the menu again")
        checks.canvas_shows(browser, what + ": the menu again", menu_en, fail)
        # A demo: the control is reached, and its choice plays.
        if browser.evaluate(CENTRE % "#demo") is None:
            fail(what + ": the demo control cannot be reached")
        browser.evaluate("(function (s) { s.value = s.options[5].value; s.dispatchEvent(new Event('change')); })"
                         "(document.getElementById('demo'))")
        browser.wait_for("KavalunaPage.counters.watching || KavalunaPage.counters.errors.length",
                         what=what + ": the demo")
        browser.wait_for("KavalunaPage.counters.ended", what=what + ": the demo's end")
        errors = browser.evaluate("KavalunaPage.counters.errors")
        if errors:
            fail(what + ": the demo: " + "; ".join(errors))
        else:
            print("ok: %s: TOWERS, the menu and a demo from the page's controls" % what)


def session_length(path):
    start, last = 0.0, 0.0
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) >= 2 and words[0] == "start":
                start = float(words[1])
            elif words and words[0][:1].isdigit():
                last = float(words[0])
    return last - start


def timing_checks(server, browser):
    set_size(browser, 1280, 720, False)
    open_page(browser, server.url)
    press_control(browser, "#welcome", False)
    # The page's clock has run a while before anything is watched.
    time.sleep(3)
    demo = os.path.join(src_dir, "data", "demos", "skorvate.en.session")
    browser.evaluate("(function (s) { s.value = s.options[1].value; s.dispatchEvent(new Event('change')); })"
                     "(document.getElementById('demo'))")
    watched(browser, "the SKORVATE demo", session_length(demo))
    recording = os.path.join(src_dir, "tests", "replays", "menu_tour.session")
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector="#session-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=node, files=[recording])
    watched(browser, "a recording of the menu", session_length(recording))


def watched(browser, what, recorded):
    browser.wait_for("KavalunaPage.counters.watching", what=what + " to play")
    browser.wait_for("!KavalunaPage.counters.watching", timeout=recorded * 1.5 + 10, what=what + " to end")
    took = browser.evaluate("(KavalunaPage.counters.watchTo - KavalunaPage.counters.watchFrom) / 1000")
    errors = browser.evaluate("KavalunaPage.counters.errors")
    if errors:
        fail("%s: the page said %s" % (what, errors))
    if abs(took / recorded - 1) > 0.01:
        fail("%s: %.2f s to watch a recording of %.2f s" % (what, took, recorded))
    else:
        print("ok: %s: %.2f s to watch a recording of %.2f s" % (what, took, recorded))
    browser.evaluate("KavalunaPage.counters.errors.length = 0")


with cdp.Server(site_dir) as server, cdp.Browser(language="en-US,en") as browser:
    for part in (lambda: waiting_checks(server, browser), lambda: controls_checks(server, browser),
                 lambda: timing_checks(server, browser)):
        try:
            part()
        except cdp.CdpError as error:
            fail(str(error))
    thrown = [e["params"]["exceptionDetails"] for e in browser.events if e["method"] == "Runtime.exceptionThrown"]
    if thrown:
        fail("the page threw: %s" % thrown[:3])

if failures:
    sys.exit(1)
print("the first minute: all checks passed")
