"""What the page's browser tests share: the headless console's picture of a
key script, and the page's canvas compared with it pixel for pixel."""

import base64
import os
import subprocess
import time

import cdp
import png


def headless_picture(bin_dir, work_dir, name, program, keys, options):
    path = os.path.join(work_dir, "headless_%s.png" % name)
    subprocess.run([os.path.join(bin_dir, program), "--frontend=headless", "--keys=" + keys, "--png=" + path,
                    *options], check=True, stdout=subprocess.DEVNULL, cwd=bin_dir)
    return png.read(path)


# The canvas as RGB bytes, with its size.
CANVAS = """(function () {
  var c = KavalunaPage.canvas, d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  var rgb = new Uint8Array(c.width * c.height * 3), s = "";
  for (var i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
  for (var k = 0; k < rgb.length; k += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(k, k + 0x8000));
  return [c.width, c.height, KavalunaPage.counters.frames, btoa(s)];
})()"""


def differing_pixels(browser, expected, ignore=None):
    width, height, frames, data = browser.evaluate(CANVAS)
    canvas = base64.b64decode(data)
    # A PNG shows the 320x200 graphics screen doubled both ways.
    sx, sy = expected.width // width, expected.height // height
    if sx < 1 or sy < 1 or expected.width != width * sx or expected.height != height * sy:
        return frames, "a canvas of %dx%d for a picture of %dx%d" % (width, height, expected.width, expected.height)
    count = 0
    for y in range(height):
        row = expected.row(y * sy)
        for x in range(width):
            i = (y * width + x) * 3
            if canvas[i:i + 3] != row[x * sx * 3:x * sx * 3 + 3] and not (
                    ignore and ignore[0] <= x < ignore[2] and ignore[1] <= y < ignore[3]):
                count += 1
    return frames, count


def canvas_shows(browser, name, expected, fail, seconds=30, ignore=None):
    """The canvas comes to show `expected` exactly (blinking parts in their
    visible half, as a PNG has them) within `seconds`; `expected` may be a
    list of pictures, any of which will do."""
    pictures = expected if isinstance(expected, list) else [expected]
    deadline = time.monotonic() + seconds
    while True:
        differences = []
        for picture in pictures:
            frames, difference = differing_pixels(browser, picture, ignore)
            if difference == 0:
                print("ok: " + name)
                return True
            differences.append(difference)
        if time.monotonic() > deadline:
            break
        try:
            # The next frame, whenever the page draws one.
            browser.wait_for("KavalunaPage.counters.frames > %d" % frames, timeout=2)
        except cdp.CdpError:
            pass
    fail("%s: the canvas differs from the headless picture in %s pixels" % (name, " or ".join(map(str, differences))))
    return False


def saved_recording(browser, downloads, seconds=30):
    """Clicks "Spara inspelning" and waits for the browser to save
    kavaluna.session in `downloads`; its path, or None when none came."""
    saved = os.path.join(downloads, "kavaluna.session")
    browser.evaluate("document.getElementById('save-session').click()")
    deadline = time.monotonic() + seconds
    while not os.path.exists(saved) and time.monotonic() < deadline:
        time.sleep(0.05)
    return saved if os.path.exists(saved) else None
