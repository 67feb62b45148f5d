"""The page end to end in headless Chromium: keys typed as real key events,
the canvas compared pixel for pixel with the headless --png of the same key
script, the lock state, a package that ends and starts again, and a
recording saved from the page that replays headless to the page's screen.

usage: page_test.py BIN_DIR SITE_DIR WORK_DIR"""

import os
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import png  # noqa: E402
import typing_keys  # noqa: E402

bin_dir, site_dir, work_dir = sys.argv[1:4]
failures = []


def fail(text):
    print("FAIL: " + text)
    failures.append(text)


def headless_picture(name, program, keys, options):
    return checks.headless_picture(bin_dir, work_dir, name, program, keys, options)


def differing_pixels(browser, expected, ignore=None):
    return checks.differing_pixels(browser, expected, ignore)


def canvas_shows(browser, name, expected, seconds=30, ignore=None):
    return checks.canvas_shows(browser, name, expected, fail, seconds, ignore)


def open_page(browser, server, **params):
    browser.navigate(server.url + ("?" + urllib.parse.urlencode(params) if params else ""))
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.frames > 0", what="the first frame")


# Each case: the page's address, the keys typed, the same run on the headless
# console (program, options) and what the canvas shows in the end. EIGHT
# shuffles by the second of the clock: the page's clock runs on while the
# browser works and the keys go in, so the deal may be that of a second or
# two later (each is a headless run of its own start time).
EIGHT_STARTS = ["12:00:0%d" % n for n in range(4)]
# TOWERS shows the seconds its solution took on the clock: the headless
# console moves at once, the page as fast as this machine draws. The four
# cells of that number (row 2, columns 13-16 of 9x16 pixels) are not compared.
IGNORED = {"towers": (12 * 9, 16, 16 * 9, 32)}
CASES = [
    ("menu", {}, "", "KAVALUNA", []),
    ("towers", {"program": "TOWERS"}, "5{Enter}", "TOWERS", []),
    ("eight", {"time": "12:00:00", "caps": "1", "seed": "3"}, "5J", "KAVALUNA",
     [["--time=" + start, "--caps", "--seed=3"] for start in EIGHT_STARTS]),
    ("zudor", {"caps": "1", "seed": "2"}, "71J{Enter}{Right}{Right}{Enter}{Left}{Enter}", "KAVALUNA",
     ["--caps", "--seed=2"]),
    ("skorvate", {"seed": "5"}, "3 ", "KAVALUNA", ["--seed=5"]),
]

with cdp.Server(site_dir) as server, cdp.Browser() as browser:
    for name, params, keys, program, options in CASES:
        if options and isinstance(options[0], list):
            expected = [headless_picture(name + str(n), program, keys, o) for n, o in enumerate(options)]
        else:
            expected = headless_picture(name, program, keys, options)
        open_page(browser, server, **params)
        typing_keys.type_script(browser, keys)
        canvas_shows(browser, name, expected, ignore=IGNORED.get(name))
        if name == "menu":
            # The comparison tells pictures apart.
            _, difference = differing_pixels(browser, headless_picture("other", "KAVALUNA", "9", []))
            if difference == 0:
                fail("the menu's canvas passes for another picture")

    # The recording: keys typed into the page, saved by "Spara inspelning"
    # as kavaluna.session, replay headless to the very screen the page shows
    # (the clock's seconds and a deal seeded by the clock as well).
    downloads = os.path.join(work_dir, "downloads")
    os.makedirs(downloads)
    browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    # Each case: the address, the keys typed, the keys the recording holds,
    # and the headless runs of which the page comes to show one before the
    # recording is saved (the program then waits for a key). EIGHT deals by
    # the clock's second: the replay has to find the very second.
    RECORDED = [
        ("towers", {"program": "TOWERS"}, "4{Enter}", ["4", "{Enter}"], "TOWERS", [[]]),
        ("the menu into eight", {"time": "12:00:00", "caps": "1"}, "5J", ["5", "J"], "KAVALUNA",
         [["--time=" + start, "--caps"] for start in EIGHT_STARTS]),
    ]
    for name, params, keys, typed, program, settled in RECORDED:
        open_page(browser, server, **params)
        typing_keys.type_script(browser, keys)
        pictures = [headless_picture("settled%d" % n, program, keys, o) for n, o in enumerate(settled)]
        if not canvas_shows(browser, name + " before saving", pictures, ignore=IGNORED.get(name)):
            continue
        saved = checks.saved_recording(browser, downloads)
        if not saved:
            fail("%s: no kavaluna.session was saved" % name)
            continue
        recording = os.path.join(work_dir, "recorded_%d.session" % len(os.listdir(work_dir)))
        os.rename(saved, recording)
        with open(recording, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys_recorded = [line.split(" ", 2)[2] for line in lines if " key " in line]
        if lines[0] != "kavaluna-session 1" or keys_recorded != typed or not lines[-1].endswith(" stop"):
            fail("%s: the recording reads %r" % (name, lines))
        picture = os.path.join(work_dir, "replayed_%d.png" % len(os.listdir(work_dir)))
        replay = subprocess.run([os.path.join(bin_dir, "KAVALUNA"), "--frontend=headless", "--replay=" + recording,
                                 "--png=" + picture], stderr=subprocess.PIPE, text=True, cwd=bin_dir)
        if replay.returncode != 0:
            fail("%s: the replay ended with %d: %s" % (name, replay.returncode, replay.stderr))
        canvas_shows(browser, name + " replayed headless", png.read(picture))
    # A held key repeats at the PC's pace (half a second, then 10.9 a
    # second), whatever the browser's own repeats: here 30 a second for 1.5 s.
    open_page(browser, server, program="TOWERS")
    browser.wait_for("KavalunaPage.counters.lookingForKey", what="TOWERS to look for a key")
    one = dict(key="1", code="Digit1", windowsVirtualKeyCode=49, text="1", unmodifiedText="1")
    browser.call("Input.dispatchKeyEvent", type="keyDown", **one)
    held_from = time.monotonic()
    sent = 0
    while time.monotonic() - held_from < 1.5:
        time.sleep(1 / 30)
        browser.call("Input.dispatchKeyEvent", type="keyDown", autoRepeat=True, **one)
        sent += 1
    browser.call("Input.dispatchKeyEvent", type="keyUp", key="1", code="Digit1", windowsVirtualKeyCode=49)
    held = time.monotonic() - held_from
    saved = checks.saved_recording(browser, downloads)
    if not saved:
        fail("held key: no kavaluna.session was saved")
    else:
        with open(saved, encoding="utf-8") as f:
            ones = sum(1 for line in f.read().splitlines() if line.endswith(" key 1"))
        os.remove(saved)
        most = 1 + int((held - 0.5) * 10.9) + 2
        if not 2 <= ones <= most:
            fail("held key: %d keys typed in %.2f s held (the browser sent %d repeats; the PC's pace "
                 "allows 2 to %d)" % (ones, held, sent, most))
    open_page(browser, server, record="0")
    if not browser.evaluate("document.getElementById('save-session').hidden"):
        fail("record=0 still offers a recording")
    # mute in the address starts silent, as --mute does; the button turns the sound on.
    open_page(browser, server, mute="")
    if browser.evaluate("document.getElementById('mute').getAttribute('aria-pressed')") != "true":
        fail("mute in the address does not start the page silent")
    browser.evaluate("document.getElementById('mute').click()")
    if browser.evaluate("document.getElementById('mute').getAttribute('aria-pressed')") != "false":
        fail("the sound button does not turn the sound on after mute")

    # Caps Lock off: ZUDOR asks for it and waits; the Caps Lock key goes on.
    open_page(browser, server)
    typing_keys.type_script(browser, "7")
    if canvas_shows(browser, "zudor without caps", headless_picture("nocaps", "KAVALUNA", "7", [])):
        typing_keys.type_script(browser, "{CapsLock}")
        canvas_shows(browser, "zudor after caps", headless_picture("caps", "KAVALUNA", "7{CapsLock}", []))
        typing_keys.type_script(browser, "{CapsLock}")

    # The package ends: the last screen stays; a key starts the menu again,
    # which takes keys as before (its VELMORI page).
    open_page(browser, server)
    typing_keys.type_script(browser, "9")
    browser.wait_for("KavalunaPage.counters.ended", what="the end of the package")
    canvas_shows(browser, "the end", headless_picture("end", "KAVALUNA", "9", []))
    typing_keys.press(browser, "{Space}")
    browser.wait_for("!KavalunaPage.counters.ended", what="a new start")
    typing_keys.type_script(browser, "2")
    canvas_shows(browser, "started again", headless_picture("again", "KAVALUNA", "2", []))
    # The keys allowed sound: the speaker's timeline reached Web Audio.
    try:
        browser.wait_for("KavalunaPage.counters.audibleBuffers > 0", timeout=10, what="sound")
    except cdp.CdpError:
        fail("the menu's tune was never heard after a key")
    # Muted, the audio path rests; sound on again, it runs.
    browser.evaluate("document.getElementById('mute').click()")
    try:
        browser.wait_for("KavalunaPage.audioState() === 'suspended'", timeout=10, what="the muted audio to rest")
        browser.evaluate("document.getElementById('mute').click()")
        browser.wait_for("KavalunaPage.audioState() === 'running'", timeout=10, what="the audio again")
    except cdp.CdpError as error:
        fail(str(error))
    # TOWERS sounds nothing while it waits: after a while the audio path rests.
    open_page(browser, server, program="TOWERS")
    typing_keys.type_script(browser, "4")
    try:
        browser.wait_for("KavalunaPage.audioState() === 'suspended' && !KavalunaPage.counters.speakerBusy && "
                         "KavalunaPage.counters.audioBuffers > 0",
                         timeout=15, what="the audio path to rest while nothing sounds")
    except cdp.CdpError as error:
        fail(str(error))

    # A program the system lacks: said on the page in both languages, and the
    # menu starts; the message goes when the run starts again.
    browser.navigate(server.url + "?program=NOPE")
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.errors.length > 0", what="the unknown program")
    said = browser.evaluate("document.getElementById('messages').textContent")
    if "okänt program 'NOPE' — unknown program 'NOPE'" not in said:
        fail("an unknown program was reported as %r" % said)
    canvas_shows(browser, "the menu after an unknown program", headless_picture("menu2", "KAVALUNA", "", []))
    typing_keys.type_script(browser, "9")
    browser.wait_for("KavalunaPage.counters.ended", what="the end after an unknown program")
    typing_keys.press(browser, "{Enter}")
    browser.wait_for("!KavalunaPage.counters.ended", what="the menu again")
    if browser.evaluate("document.getElementById('messages').textContent"):
        fail("the message of the last run stayed after the restart")
    # A malformed parameter: named, and the page starts as if it were absent.
    browser.navigate(server.url + "?seed=x&program=TOWERS")
    browser.wait_for("window.KavalunaPage && KavalunaPage.counters.errors.length > 0", what="the seed's error")
    canvas_shows(browser, "the menu after a bad seed", headless_picture("menu3", "KAVALUNA", "", []))
    browser.call("Runtime.evaluate", expression="KavalunaPage.counters.errors.length = 0")

    errors = browser.evaluate("KavalunaPage.counters.errors")
    if errors:
        fail("the page reported: %s" % errors)
    thrown = [e["params"]["exceptionDetails"] for e in browser.events if e["method"] == "Runtime.exceptionThrown"]
    if thrown:
        fail("the page threw: %s" % thrown[:3])

if failures:
    sys.exit(1)
print("the page: %d cases as the headless console shows them" % (len(CASES) + 9))
