"""Key scripts (the --keys syntax) typed into the page as real key events
through the DevTools protocol: each key once the program looks for a key and
finds none, as the headless console types them."""

import re

# Script name: KeyboardEvent.key, .code, the Windows key code, the text typed.
NAMED = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Esc": ("Escape", "Escape", 27, None),
    "Backspace": ("Backspace", "Backspace", 8, None),
    "Tab": ("Tab", "Tab", 9, None),
    "Space": (" ", "Space", 32, " "),
    "Up": ("ArrowUp", "ArrowUp", 38, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Right": ("ArrowRight", "ArrowRight", 39, None),
    "Home": ("Home", "Home", 36, None),
    "End": ("End", "End", 35, None),
    "Insert": ("Insert", "Insert", 45, None),
    "Delete": ("Delete", "Delete", 46, None),
    "PgUp": ("PageUp", "PageUp", 33, None),
    "PgDn": ("PageDown", "PageDown", 34, None),
    "CapsLock": ("CapsLock", "CapsLock", 20, None),
    "NumLock": ("NumLock", "NumLock", 144, None),
}
for n in range(1, 11):
    NAMED["F%d" % n] = ("F%d" % n, "F%d" % n, 111 + n, None)

# Where a Swedish layout has its own letters.
SWEDISH = {"å": ("BracketLeft", 221), "ä": ("Quote", 222), "ö": ("Semicolon", 192)}


def character_event(c):
    if c.isascii() and c.isalpha():
        return (c, "Key" + c.upper(), ord(c.upper()), c)
    if c.isascii() and c.isdigit():
        return (c, "Digit" + c, ord(c), c)
    if c == " ":
        return NAMED["Space"]
    code, vk = SWEDISH.get(c.lower(), ("", 0))
    return (c, code, vk, c)


def parse(script):
    """The script's keys as (key, code, windows key code, text) in order."""
    events, i = [], 0
    while i < len(script):
        if script.startswith("{{", i):
            events.append(character_event("{"))
            i += 2
        elif script[i] == "{":
            end = script.index("}", i)
            name = script[i + 1:end]
            if re.fullmatch(r"wait [0-9.]+", name):
                raise ValueError("the page's tests type no {wait}")
            events.append(NAMED[name])
            i = end + 1
        else:
            events.append(character_event(script[i]))
            i += 1
    return events


def _dispatch(browser, key, code, vk, text):
    down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code, windowsVirtualKeyCode=vk)
    if text:
        down.update(text=text, unmodifiedText=text)
    browser.call("Input.dispatchKeyEvent", **down)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk)


def press(browser, name_or_char):
    """Types one key at once, whatever the program does."""
    (event,) = parse(name_or_char)
    _dispatch(browser, *event)


def type_script(browser, script):
    # A look of the program that began after the last key went in.
    after = -1
    for key, code, vk, text in parse(script):
        after = browser.wait_for(
            "KavalunaPage.counters.lookingForKey && KavalunaPage.counters.looks > %d && KavalunaPage.counters.looks"
            % after, what="the program to look for a key before " + key)
        _dispatch(browser, key, code, vk, text)
