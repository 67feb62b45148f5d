"""The page's screen reader in headless Chromium: the accessibility tree at
desktop and phone sizes (the reader's control first, the live region there,
no control without a name), the reader off by default and making nothing,
reader=1 remembered and the control turning it off, the reader's keys; and
every program played by ear from the live region alone, in Swedish and
English, by the ear of tests/reader_by_ear.py.

usage: reader_test.py BIN_DIR SITE_DIR WORK_DIR"""

import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import cdp  # noqa: E402
import reader_by_ear  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir = sys.argv[1:4]
ear_path = os.path.join(bin_dir, "..", "tools", "reader_ear")
failures = []
LIMIT = 150  # seconds a game may take, fast-forwarded


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def opened(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0 && window.KavalunaReader",
                     what="the first frame of " + url)


def reader_key(browser, letter):
    code = "Key" + letter.upper()
    browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key=letter, code=code,
                 windowsVirtualKeyCode=ord(letter.upper()), modifiers=1)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=letter, code=code,
                 windowsVirtualKeyCode=ord(letter.upper()), modifiers=1)


def live_lines(browser, after=0):
    return browser.evaluate(
        "JSON.stringify(Array.from(document.querySelectorAll('#reader-live p'))"
        ".filter(function (p) { return +p.dataset.n > %d; })"
        ".map(function (p) { return [+p.dataset.n, p.textContent]; }))" % after)


# ---- The accessibility tree ------------------------------------------------

INTERACTIVE = {"button", "checkbox", "combobox", "link", "textbox", "slider", "spinbutton", "switch", "menuitem",
               "tab", "radio", "listbox", "searchbox"}


def ax_check(browser, size):
    nodes = browser.call("Accessibility.getFullAXTree")["nodes"]
    shown = [n for n in nodes if not n.get("ignored")]
    role = lambda n: n.get("role", {}).get("value", "")  # noqa: E731
    name = lambda n: (n.get("name", {}).get("value") or "").strip()  # noqa: E731
    controls = [n for n in shown if role(n) in INTERACTIVE]
    if not controls:
        fail("%s: no controls in the accessibility tree" % size)
        return
    if name(controls[0]) != "Skärmläsare / Screen reader":
        fail("%s: the first control is %s '%s', not the reader's" % (size, role(controls[0]), name(controls[0])))
    for control in controls:
        if not name(control):
            fail("%s: a %s without a name" % (size, role(control)))
    live = [n for n in shown if any(p.get("name") == "live" and p.get("value", {}).get("value") == "polite"
                                    for p in n.get("properties", []))]
    if not any(role(n) == "log" for n in live):
        fail("%s: no live region in the accessibility tree" % size)
    canvas = [n for n in shown if name(n).startswith("Konsolens skärm")]
    if not canvas:
        fail("%s: the canvas lost its label" % size)


with cdp.Server(site_dir) as server:
    for size, (width, height) in (("desktop", (1280, 720)), ("phone", (390, 844))):
        with cdp.Browser(width, height) as browser:
            if size == "phone":
                browser.call("Emulation.setTouchEmulationEnabled", enabled=True)
            browser.call("Accessibility.enable")
            opened(browser, server.url + "?reader=1&program=TOWERS")
            ax_check(browser, size)

    with cdp.Browser(1280, 720) as browser:
        # Off unless asked for: nothing of it on the page.
        opened(browser, server.url + "?program=TOWERS")
        made = browser.evaluate("!!(document.getElementById('reader-live') || document.getElementById('reader-screen'))")
        if made or browser.evaluate("KavalunaReader.on"):
            fail("the reader is on, or its parts are made, without being asked for")
        # reader=1, remembered: the next visit without it has the reader on.
        opened(browser, server.url + "?reader=1&program=TOWERS&seed=7")
        browser.wait_for("document.querySelectorAll('#reader-live p').length > 0", what="the first announcement")
        heard = [text for _, text in json.loads(live_lines(browser))]
        if not any("Antal brickor" in line for line in heard):
            fail("the first screen was not announced: %s" % heard)
        rows = browser.evaluate("document.querySelectorAll('#reader-screen .reader-row').length")
        if rows != 25:
            fail("the mirror has %s rows, not 25" % rows)
        if "Antal brickor" not in browser.evaluate("document.getElementById('reader-screen').textContent"):
            fail("the mirror does not hold the screen's text")
        # The reader's keys: the whole screen, the last again, silence.
        count = browser.evaluate("KavalunaReader.said()")
        reader_key(browser, "s")
        browser.wait_for("KavalunaReader.said() > %d" % count, what="Alt+S to read the screen")
        read = [text for _, text in json.loads(live_lines(browser, count))]
        if not any("Antal brickor" in line for line in read):
            fail("Alt+S did not read the screen: %s" % read)
        count = browser.evaluate("KavalunaReader.said()")
        reader_key(browser, "b")
        browser.wait_for("KavalunaReader.said() > %d" % count, what="Alt+B to describe")
        said = [text for _, text in json.loads(live_lines(browser, count))]
        if said != ["ingen bild att beskriva"]:
            fail("Alt+B on a text screen said %s" % said)
        count = browser.evaluate("KavalunaReader.said()")
        reader_key(browser, "r")
        browser.wait_for("KavalunaReader.said() > %d" % count, what="Alt+R to repeat")
        reader_key(browser, "q")
        time.sleep(0.2)
        if browser.evaluate("document.querySelectorAll('#reader-live p').length") != 0:
            fail("Alt+Q left the live region full")
        # None of the reader's keys reached the program: it still asks for discs.
        typing_keys.type_script(browser, "3{Enter}")
        browser.wait_for("Array.from(document.querySelectorAll('#reader-live p'))"
                         ".some(function (p) { return /7 förflyttningar/.test(p.textContent); })",
                         what="TOWERS to say its 7 moves")
        opened(browser, server.url + "?program=TOWERS")
        if not browser.evaluate("KavalunaReader.on") or "reader=1" not in browser.evaluate("location.search"):
            fail("reader=1 was not remembered for the next visit")
        # The control turns it off, remembered too.
        browser.evaluate("setTimeout(function () { document.getElementById('reader-toggle').click(); }, 0), true")
        time.sleep(1.5)
        browser.wait_for("window.KavalunaReader && document.readyState === 'complete'", what="the page again")
        if browser.evaluate("KavalunaReader.on"):
            fail("the control did not turn the reader off")

    # ---- Every program by ear, from the live region alone -------------------

    class Page:
        def __init__(self, browser):
            self.browser = browser
            self.seen = 0

        def new_lines(self):
            got = json.loads(live_lines(self.browser, self.seen))
            if got and got[0][0] != self.seen + 1:
                raise reader_by_ear.CannotAct("announcements went by unread (%d after %d)" % (got[0][0], self.seen))
            if got:
                self.seen = got[-1][0]
            return [text for _, text in got]

        def type(self, key):
            if key == "{ReadScreen}":
                reader_key(self.browser, "s")
            elif key.startswith("{"):
                typing_keys.press(self.browser, key)
            else:
                typing_keys.press(self.browser, key)

        def ended(self):
            return bool(self.browser.evaluate("KavalunaPage.counters.ended"))

    def play_in(language):
        """Every program by ear in `language`, in a browser of its own."""
        with cdp.Browser(1280, 720) as browser:
            for name, program, entries, games in reader_by_ear.CASES:
                label = "%s_%s" % (name, language)
                opened(browser, server.url + "?reader=1&program=%s&seed=%d&time=%s&lang=%s&record=0" %
                       (program, reader_by_ear.SEED, reader_by_ear.TIME, language))
                page = Page(browser)
                # Tab held: the console runs at its fast-forward pace throughout.
                browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Tab", code="Tab",
                             windowsVirtualKeyCode=9)
                ear = reader_by_ear.Ear(ear_path, entries)
                transcript = []
                started = time.monotonic()
                try:
                    reader_by_ear.play(page, ear, LIMIT, transcript)
                    if ear.games < games:
                        fail("%s: %d games finished by ear, not %d" % (label, ear.games, games))
                    else:
                        print("ok: %s by ear (%d lines heard, %.0f s)" %
                              (label, len(transcript), time.monotonic() - started))
                    if language == "en":
                        swedish = [line for line in transcript
                                   if not line.startswith(">") and any(c in line for c in "åäöÅÄÖ")]
                        if swedish:
                            fail("%s: Swedish heard in English: %s" % (label, swedish[0]))
                except reader_by_ear.CannotAct as cannot:
                    fail("%s: %s\nheard last:\n  %s" % (label, cannot, "\n  ".join(transcript[-25:])))
                finally:
                    ear.close()
                browser.call("Input.dispatchKeyEvent", type="keyUp", key="Tab", code="Tab",
                             windowsVirtualKeyCode=9)
                if os.environ.get("READER_TRANSCRIPTS"):
                    with open(os.path.join(os.environ["READER_TRANSCRIPTS"], "page_" + label + ".txt"), "w",
                              encoding="utf-8") as out:
                        out.write("\n".join(transcript) + "\n")

    # A browser a language, side by side.
    players = [threading.Thread(target=play_in, args=(language,)) for language in ("sv", "en")]
    for player in players:
        player.start()
    for player in players:
        player.join()

sys.exit(1 if failures else 0)
