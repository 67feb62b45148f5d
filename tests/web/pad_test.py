"""A pad alone plays the page in headless Chromium, through a stubbed
navigator.getGamepads: no pad is read until one is plugged in, and none after
it goes; the pad's buttons tour the menu, SKORVATE to its crash and back,
EIGHT's rules, EIGHT's question and back, SKORVATE's instructions and another
flight, back to the menu, as the headless run of the same keys shows it;
each key by the button that types it or through the picker, found on the
on-screen keys as the pad's hints mark them; the hints go at a key. Then
golden sessions' keys (tests/replays/) on pages of their own: a game of
EIGHT won to its question and N back to the menu, TOWERS solved and ended.

usage: pad_test.py BIN_DIR SITE_DIR WORK_DIR"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir = sys.argv[1:4]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


# A standard-mapping pad the test holds the buttons of, unplugged at first.
STUB = """(function () {
  var pad = { index: 0, id: "test pad (STANDARD GAMEPAD)", connected: true, mapping: "standard",
              timestamp: 0, buttons: [], axes: [0, 0, 0, 0] };
  for (var i = 0; i < 17; i++) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  var plugged = false;
  Object.defineProperty(navigator, "getGamepads", { value: function () {
    return plugged ? [pad, null, null, null] : [null, null, null, null]; } });
  window.testPad = {
    plug: function () { plugged = true; window.dispatchEvent(new Event("gamepadconnected")); },
    unplug: function () { plugged = false; window.dispatchEvent(new Event("gamepaddisconnected")); },
    set: function (i, down) { pad.buttons[i].pressed = down; pad.buttons[i].value = down ? 1 : 0; },
  };
})();"""

BUTTONS = {"A": 0, "B": 1, "X": 2, "Y": 3, "Back": 8, "Start": 9, "Up": 12, "Down": 13, "Left": 14, "Right": 15}


def polls(browser):
    return browser.evaluate("KavalunaPad.counters.polls")


def press(browser, button):
    """Holds `button` until the page has read it, then lets it go likewise."""
    for down in (True, False):
        seen = polls(browser)
        browser.evaluate("testPad.set(%d, %s)" % (BUTTONS[button], "true" if down else "false"))
        browser.wait_for("KavalunaPad.counters.polls > %d" % (seen + 1), what="the page to read the pad")


# The on-screen keys' rows and the pad's marks on them.
KEYS = """(function () {
  var rows = Array.prototype.map.call(document.querySelectorAll("#touch-keys .row"), function (row) {
    return Array.prototype.map.call(row.querySelectorAll("button"), function (b) { return b.dataset.key; });
  });
  var marks = {};
  Array.prototype.forEach.call(document.querySelectorAll("#touch-keys button[data-pad]"),
                               function (b) { marks[b.dataset.key] = b.dataset.pad; });
  return [rows, marks];
})()"""


def route(browser, name, seconds=10):
    """The buttons for the on-screen key `name`: its own button where the
    hints mark one, else the picker (its rows are the on-screen rows). A key
    the running program does not take waits a while for the next program, as
    a person waits for it to come up after the key that starts it."""
    deadline = time.monotonic() + seconds
    while True:
        rows, marks = browser.evaluate(KEYS)
        if name in marks:
            return [marks[name]]
        for r, row in enumerate(rows):
            if name in row:
                return ["Back"] + ["Down"] * r + ["Right"] * row.index(name) + ["A", "B"]
        if time.monotonic() >= deadline:
            raise cdp.CdpError("no key %r in %s's picker %s" %
                               (name, browser.evaluate("KavalunaPage.counters.program"), rows))
        time.sleep(0.05)


def play(browser, tour):
    """Types (seconds after the key before, on-screen key name) on the pad,
    each once due and the program looks for a key and finds none."""
    typed_at = time.monotonic()
    after = -1
    for wait, name in tour:
        time.sleep(max(0.0, typed_at + wait - time.monotonic()))
        after = browser.wait_for(
            "KavalunaPage.counters.lookingForKey && KavalunaPage.counters.looks > %d && KavalunaPage.counters.looks"
            % after, what="the program to look for a key before " + name)
        buttons = route(browser, name)
        for button in buttons:
            if button == "A" or len(buttons) == 1:
                typed_at = time.monotonic()
            press(browser, button)


TOUR = [(1.5, "3"), (8.6, "n"), (1.3, "6"), (0.8, "Enter"), (3.7, "CapsLock"), (4.5, "a"), (0.9, "j"), (1.3, "4"),
        (0.7, "Escape"), (0.6, " "), (9.1, "n")]
# The same keys as a key script; the last n comes as N, as Caps Lock has it.
TOUR_KEYS = "{wait 1.5}3{wait 8.6}n{wait 1.3}6{wait 0.8}{Enter}{wait 3.7}{CapsLock}{wait 4.5}A{wait 0.9}J{wait 1.3}4" \
            "{wait 0.7}{Esc}{wait 0.6}{Space}{wait 9.1}N"


SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
NAMES = {"{Enter}": "Enter", "{Space}": " ", "{CapsLock}": "CapsLock", "{Esc}": "Escape", "{Left}": "ArrowLeft",
         "{Right}": "ArrowRight", "{Up}": "ArrowUp", "{Down}": "ArrowDown", "{Backspace}": "Backspace"}


def session_keys(name):
    """A golden session's options (for the address and the headless run),
    its keys as (wait, on-screen key) with a wait of a second or more cut to
    a second and a shorter one to a tenth, and the same as a key script."""
    seed, clock, tour, script, before = "1", "08:30:00", [], "", 0.0
    with open(os.path.join(SOURCE_DIR, "tests", "replays", name + ".session"), encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 2)
            if parts[0] == "seed" and parts[1] != "clock":
                seed = parts[1]
            elif parts[0] == "time":
                clock = parts[1]
            elif len(parts) == 3 and parts[1] == "typed":
                at = float(parts[0])
                wait = at - before
                wait = 1.0 if wait >= 1 else min(wait, 0.1)
                before = at
                tour.append((wait, NAMES.get(parts[2], parts[2].lower())))
                script += "{wait %.3f}%s" % (wait, parts[2])
    return seed, clock, tour, script


def play_game(browser, server, name, program, after):
    """A golden session played by the pad on a page of its own: the canvas
    comes to the headless run's last screen of the same keys; then `after`."""
    seed, clock, tour, script = session_keys(name)
    address = "?seed=%s&time=%s" % (seed, clock) + ("&program=" + program.lower() if program != "KAVALUNA" else "")
    browser.navigate(server.url + address)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the first frame of " + name)
    browser.evaluate("testPad.plug()")
    browser.wait_for("KavalunaPad.counters.polls > 2", what="the page to read the pad plugged in")
    # Back and B: the keys come up with the pad's marks, the picker closed.
    press(browser, "Back")
    press(browser, "B")
    browser.wait_for("document.querySelector('#touch-keys.pad') !== null", what="the pad's marks on the keys")
    expected = checks.headless_picture(bin_dir, work_dir, "pad_" + name, program, script,
                                       ["--seed=" + seed, "--time=" + clock, "--idle=3"])
    play(browser, tour)
    checks.canvas_shows(browser, "the pad's game of " + name, expected, fail, seconds=60)
    play(browser, after)


with cdp.Server(site_dir) as server, cdp.Browser() as browser:
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=STUB)
    browser.navigate(server.url + "?seed=1&time=08:30:00")
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the first frame")
    try:
        # No pad: nothing reads one.
        time.sleep(0.5)
        if polls(browser) != 0:
            fail("the page read the pads %d times with none plugged in" % polls(browser))
        browser.evaluate("testPad.plug()")
        browser.wait_for("KavalunaPad.counters.polls > 2", what="the page to read the pad plugged in")
        # The first buttons bring up the keys with the pad's marks; the
        # picker marks its choice.
        press(browser, "Start")
        browser.wait_for("document.querySelector('#touch-keys button.picked[data-key=\"1\"]') !== null",
                         what="the picker's choice marked on the on-screen keys")
        press(browser, "B")
        browser.wait_for("document.querySelector('#touch-keys.pad button[data-key=Enter][data-pad=A]') !== null",
                         what="the pad's A marked on Enter")
        note = browser.evaluate("document.querySelector('#touch-keys .pad-note').textContent")
        if note != "handkontroll: A Enter, B Esc, Back tangenter":
            fail("the pad's note in the menu: %r" % note)
        expected = checks.headless_picture(bin_dir, work_dir, "pad_tour", "KAVALUNA", TOUR_KEYS,
                                           ["--seed=1", "--time=08:30:00", "--idle=2"])
        play(browser, TOUR)
        checks.canvas_shows(browser, "the pad's tour of the menu, SKORVATE, VELMORI and EIGHT", expected, fail)
        if browser.evaluate("KavalunaPage.counters.program") != "KAVALUNA":
            fail("the tour ended in %s" % browser.evaluate("KavalunaPage.counters.program"))
        # A key of the keyboard: the hints go, the keys stay.
        typing_keys.press(browser, "{Tab}")
        browser.wait_for("!document.querySelector('#touch-keys.pad') && !document.querySelector('.pad-note')",
                         what="the pad's hints to go at a key")
        # The pad unplugged: the page stops reading.
        browser.evaluate("testPad.unplug()")
        time.sleep(0.3)
        stopped = polls(browser)
        time.sleep(0.5)
        if polls(browser) != stopped:
            fail("the page goes on reading the pads after the last one went")
        # A game of EIGHT won, back to the menu by N; TOWERS solved and ended.
        play_game(browser, server, "eight_win", "KAVALUNA", [(1.0, "n")])
        browser.wait_for("KavalunaPage.counters.program === 'KAVALUNA'", timeout=20, what="the menu after EIGHT")
        play_game(browser, server, "towers_7", "TOWERS", [(1.0, "1"), (0.1, "Enter")])
        browser.wait_for("KavalunaPage.counters.ended", timeout=20, what="TOWERS to end")
    except cdp.CdpError as error:
        fail(str(error))
    thrown = [e["params"]["exceptionDetails"] for e in browser.events if e["method"] == "Runtime.exceptionThrown"]
    if thrown:
        fail("the page threw: %s" % thrown[:3])

if failures:
    sys.exit(1)
print("the pad: the tour played by its buttons alone, its hints, read only while plugged in")
