"""The page's language in headless Chromium: lang=en in the address shows the
programs in English, as the headless console's --language=en shows them;
the language control switches, starts the package again in the new language
and is remembered for the next visit; the page's own labels follow.

usage: language_test.py BIN_DIR SITE_DIR WORK_DIR"""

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


def headless_picture(name, program, keys, options):
    return checks.headless_picture(bin_dir, work_dir, name, program, keys, options)


def canvas_shows(browser, name, expected):
    checks.canvas_shows(browser, name, expected, fail)


def switched(browser, language):
    """Clicks the language control and waits for the page it starts again."""
    browser.evaluate("setTimeout(function () { document.getElementById('language').click(); }, 0), true")
    expression = ("window.KavalunaLanguage && KavalunaLanguage.language === '%s' && "
                  "window.KavalunaPage && KavalunaPage.counters.frames > 0" % language)
    deadline = time.monotonic() + 30
    while True:
        try:
            browser.wait_for(expression, timeout=5, what="the page in " + language)
            return
        except cdp.CdpError:  # the page was replaced while it was asked
            if time.monotonic() > deadline:
                raise


def opened(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0 && window.KavalunaLanguage",
                     what="the first frame")


menu_sv = headless_picture("menu_sv", "KAVALUNA", "", [])
menu_en = headless_picture("menu_en", "KAVALUNA", "", ["--language=en"])
with cdp.Server(site_dir) as server, cdp.Browser() as browser:
    # The address chooses English.
    opened(browser, server.url + "?program=TOWERS&lang=en")
    typing_keys.type_script(browser, "3{Enter}")
    canvas_shows(browser, "TOWERS with lang=en", headless_picture("towers", "TOWERS", "3{Enter}", ["--language=en"]))

    # No choice yet: Swedish. The control switches to English and starts again.
    opened(browser, server.url + "?")
    canvas_shows(browser, "the menu in Swedish", menu_sv)
    if browser.evaluate("document.getElementById('language').textContent") != "English":
        fail("the Swedish page does not offer English")
    switched(browser, "en")
    canvas_shows(browser, "the menu after the control", menu_en)
    if "lang=en" not in browser.evaluate("location.search"):
        fail("the address does not say lang=en after the switch")
    if browser.evaluate("document.getElementById('fullscreen').textContent") != "Full screen":
        fail("the page's own labels are not in English")

    # Remembered: a plain address opens in English, and the control goes back.
    opened(browser, server.url + "?")
    canvas_shows(browser, "the remembered English", menu_en)
    if browser.evaluate("document.getElementById('language').textContent") != "Svenska":
        fail("the English page does not offer Swedish")
    switched(browser, "sv")
    canvas_shows(browser, "the menu switched back", menu_sv)
    opened(browser, server.url + "?")
    canvas_shows(browser, "the remembered Swedish", menu_sv)

    thrown = [e["params"]["exceptionDetails"] for e in browser.events if e["method"] == "Runtime.exceptionThrown"]
    if thrown:
        fail("the page threw: %s" % thrown[:3])

if failures:
    sys.exit(1)
print("the page's language: all checks passed")
