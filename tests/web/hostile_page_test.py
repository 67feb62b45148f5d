"""The page against files and links that are not what they claim, in
headless Chromium: a photo dropped on a running game, a chosen file that is
no recording, and a session= link to one are each said on the page, the
message stays, and the game that was playing goes on untouched; a parameter
given twice is read one way by the page and the programs (the last).

usage: hostile_page_test.py BIN_DIR SITE_DIR WORK_DIR"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir = sys.argv[1:4]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def opened(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0 && window.KavalunaLanguage",
                     what="the first frame of " + url)


# A file as the browser hands it over: a JPEG's first bytes, or a letter.
FILE = """(function (name, bytes) {
  var data = new Uint8Array(bytes.length);
  for (var i = 0; i < bytes.length; i++) data[i] = bytes.charCodeAt(i) & 255;
  var list = new DataTransfer();
  list.items.add(new File([data], name));
  return list;
})(%r, %r)"""
PHOTO = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00" + "\x1b]0;X\x07" * 20
DROP = ("document.dispatchEvent(Object.assign(new Event('drop', {cancelable: true}), {dataTransfer: %s})), true"
        % FILE % ("photo.jpg", PHOTO))
CHOOSE = ("(function () { var input = document.getElementById('session-file'); input.files = %s.files;"
          " input.dispatchEvent(new Event('change')); return true; })()" % FILE % ("letter.txt", "Dear friend,\n"))

MESSAGES = "document.getElementById('messages').textContent"


def still_playing(browser, name, picture, errors_before):
    """The message came and stays, and the game's screen is as it was."""
    browser.wait_for("KavalunaPage.counters.errors.length > %d" % errors_before, what="the message of " + name)
    message = browser.evaluate(MESSAGES)
    if "cannot be played" not in message and "cannot be fetched" not in message:
        fail("%s: the page says %r" % (name, message))
    if "\x1b" in message or "\x07" in message:
        fail("%s: a control character reached the page: %r" % (name, message))
    if browser.evaluate("KavalunaPage.counters.program") != "TOWERS":
        fail("%s: the run became %s" % (name, browser.evaluate("KavalunaPage.counters.program")))
    checks.canvas_shows(browser, name + ": the game goes on", picture, fail)
    # The message is still there (it went with the run it replaced).
    if not browser.evaluate(MESSAGES):
        fail("%s: the message went at once" % name)
    # The game still takes keys.
    typing_keys.type_script(browser, "1")


towers = checks.headless_picture(bin_dir, work_dir, "towers3", "TOWERS", "3{Enter}", [])
towers31 = checks.headless_picture(bin_dir, work_dir, "towers31", "TOWERS", "3{Enter}1", [])
menu_sv = checks.headless_picture(bin_dir, work_dir, "menu_sv", "KAVALUNA", "", [])
menu_en = checks.headless_picture(bin_dir, work_dir, "menu_en", "KAVALUNA", "", ["--language=en"])
with cdp.Server(site_dir) as server, cdp.Browser() as browser:
    for name, action in [("a dropped photo", DROP), ("a chosen letter", CHOOSE)]:
        opened(browser, server.url + "?program=TOWERS&lang=sv")
        typing_keys.type_script(browser, "3{Enter}")
        checks.canvas_shows(browser, name + ": TOWERS before", towers, fail)
        browser.evaluate(action)
        still_playing(browser, name, towers, 0)
        checks.canvas_shows(browser, name + ": a key after", towers31, fail)

    # session= of something that is no recording: the page itself.
    opened(browser, server.url + "?program=TOWERS&lang=sv&session=index.html")
    browser.wait_for("KavalunaPage.counters.errors.length > 0", what="the message of session=index.html")
    typing_keys.type_script(browser, "3{Enter}")
    still_playing(browser, "session=index.html", towers, 0)

    # A parameter given twice: the last, for the page's own words and the programs alike.
    for query, language, menu in [("lang=en&lang=sv", "sv", menu_sv), ("lang=sv&lang=en", "en", menu_en)]:
        browser.evaluate("localStorage.clear(), true")
        opened(browser, server.url + "?" + query)
        if browser.evaluate("KavalunaLanguage.language") != language:
            fail("%s: the page's buttons are in %s" % (query, browser.evaluate("KavalunaLanguage.language")))
        checks.canvas_shows(browser, query + ": the menu in " + language, menu, fail)

if failures:
    sys.exit(1)
print("hostile page: all checks passed")
