"""Continuing, taking over, sharing, embedding and installing the page in
headless Chromium: a ZUDOR match reloaded and continued on the same screen,
then a move that ends as it would have; the run kept at every key; a link
made by "Dela" opened in a fresh profile replays to the headless replay's
screen, and taking it over mid-replay plays on; a broken link refused;
embed=1; the card; Chromium's installability check.

usage: continue_test.py BIN_DIR SITE_DIR WORK_DIR"""

import base64
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import png  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir = sys.argv[1:4]
failures = []

MATCH = "7{CapsLock}2A{Enter}B{Enter}{Enter}{Enter}{Enter}{Left}{Enter}"
MOVE = "{Right}{Enter}"


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def headless(name, keys):
    return checks.headless_picture(bin_dir, work_dir, name, "KAVALUNA", keys, [])


def shows(browser, name, expected):
    return checks.canvas_shows(browser, name, expected, fail)


def open_page(browser, url):
    browser.navigate(url)
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0 && window.KavalunaContinue",
                     what="the first frame of " + url)


def click(browser, element_id):
    browser.evaluate("document.getElementById(%r).click()" % element_id)


def kept_keys(browser):
    return browser.evaluate("(localStorage.getItem('kavaluna-run') || '').split(' key ').length - 1")


def continue_checks(server, browser):
    open_page(browser, server.url)
    click(browser, "new-start")  # whatever an earlier check left
    typing_keys.type_script(browser, MATCH)
    at_the_match = headless("match", MATCH)
    shows(browser, "the match before the reload", at_the_match)
    # Kept at every key: a tab killed now loses nothing.
    if kept_keys(browser) != 11:
        fail("the page keeps %s keys of the 11 typed" % kept_keys(browser))
    open_page(browser, server.url)
    if browser.evaluate("document.getElementById('continue-run').hidden"):
        fail("a reload does not offer to continue")
        return
    click(browser, "continue-run")
    browser.wait_for("KavalunaContinue.counters.continued == 1", what="continuing")
    shows(browser, "the match continued after a reload", at_the_match)
    typing_keys.type_script(browser, MOVE)
    shows(browser, "a move after continuing", headless("move", MATCH + MOVE))
    if kept_keys(browser) != 13:
        fail("the continued run is not kept whole: %s keys" % kept_keys(browser))


def fragment_session(link):
    packed = base64.urlsafe_b64decode(link.split("#s=", 1)[1] + "===")
    return zlib.decompress(packed, -15)


def share_checks(server, browser):
    browser.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    click(browser, "share")
    link = browser.wait_for("KavalunaContinue.counters.links.slice(-1)[0]", what="a link")
    print("ok: a link of %d characters" % len(link))
    session = os.path.join(work_dir, "shared.session")
    with open(session, "wb") as f:
        f.write(fragment_session(link))
    picture = os.path.join(work_dir, "shared.png")
    subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--replay=" + session,
                    "--png=" + picture], check=True, cwd=bin_dir)
    # The native --share-link makes the same kind of link for the same session.
    native = subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--replay=" + session,
                             "--share-link=" + server.url], check=True, cwd=bin_dir, capture_output=True,
                            text=True).stdout.strip()
    if fragment_session(native) != fragment_session(link):
        fail("--share-link carries another session than the page's link")
    with cdp.Browser() as fresh:
        open_page(fresh, link)
        fresh.wait_for("KavalunaPage.counters.ended && !KavalunaPage.counters.watching", what="the link to play")
        shows(fresh, "a shared link in a fresh profile", png.read(picture))
        if fresh.evaluate("KavalunaPage.counters.errors"):
            fail("the link: the page said %s" % fresh.evaluate("KavalunaPage.counters.errors"))
    # Taken over mid-replay: the keys are the player's, and the run plays on.
    with cdp.Browser() as fresh:
        open_page(fresh, link)
        fresh.wait_for("KavalunaPage.counters.watching && !document.getElementById('take-over').hidden",
                       what="the take-over button")
        click(fresh, "take-over")
        fresh.wait_for("!KavalunaPage.counters.watching", what="taking over")
        typing_keys.type_script(fresh, MOVE)
        stored = fresh.evaluate("localStorage.getItem('kavaluna-run') || ''")
        if " key {Right}" not in stored.split(" key 7\n", 1)[-1] or fresh.evaluate("KavalunaPage.counters.ended"):
            fail("a replay taken over does not play on: %r" % stored[-200:])
        else:
            print("ok: a replay taken over plays on")


def refusal_checks(server, browser):
    for n, (fragment, what) in enumerate((("!!!", "not base64url"), ("A" * 70000, "too long"),
                           (base64.urlsafe_b64encode(zlib.compress(b"x" * 100, 9)[2:-4]).decode().rstrip("="),
                            "a session"))):
        # A query of its own, so that the page loads again rather than only its fragment changing.
        open_page(browser, server.url + "?refused=%d#s=" % n + fragment)
        said = browser.wait_for("KavalunaPage.counters.errors.join(' ')", what="the refusal of a link (%s)" % what)
        if "Länken kan inte spelas" not in said and "cannot be played" not in said:
            fail("a broken link (%s): the page said %r" % (what, said))


def embed_and_card_checks(server, browser):
    open_page(browser, server.url + "?embed=1")
    shown = browser.evaluate("""['info', 'bar', 'continue-share', 'touch-keys'].map(function (id) {
        return document.getElementById(id).offsetParent !== null; })""")
    if shown != [False, False, False, True]:
        fail("embed=1 shows info, bar, continue-share, touch keys as %s" % shown)
    card = png.read(os.path.join(site_dir, "card.png"))
    if (card.width, card.height) != (1200, 630):
        fail("the card is %dx%d" % (card.width, card.height))
    tags = browser.evaluate("""Array.prototype.map.call(document.querySelectorAll(
        'meta[property^="og:"], meta[name^="twitter:"]'), function (m) {
        return (m.getAttribute('property') || m.name) + '=' + m.content; })""")
    for tag in ("og:image=", "og:title=", "twitter:card=summary_large_image", "twitter:image="):
        if not any(t.startswith(tag) for t in tags):
            fail("no %s tag: %s" % (tag, tags))
    open_page(browser, server.url)
    errors = browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        fail("Chromium's installability check: %s" % errors)
    else:
        print("ok: installable")


server = cdp.Server(site_dir)
with cdp.Browser() as browser:
    for part in (continue_checks, share_checks, refusal_checks, embed_and_card_checks):
        try:
            part(server, browser)
        except cdp.CdpError as error:
            fail("%s: %s" % (part.__name__, error))
server.close()
if failures:
    sys.exit(1)
print("continue, share, embed and install: as they should be")
