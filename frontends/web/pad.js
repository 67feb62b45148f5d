// A gamepad in the page: the browser's Gamepad API, read once a frame only
// while a pad is connected (with none, the page does nothing more than
// before). Each button going down or up goes to the module, whose one
// mapping decides what it types (A Enter, B Esc, the d-pad the arrows, X and
// Y J and N where asked, Back or Select a picker of the program's keys). The
// module tells what to show (show): while the pad was the last thing used,
// the on-screen keys come up with the button that types each, and the
// picker's choice marked.
"use strict";

var KavalunaPad = (function () {
  // The standard mapping's buttons; the left stick counts as the d-pad.
  var BUTTONS = { 0: "A", 1: "B", 2: "X", 3: "Y", 8: "Back", 9: "Start", 12: "Up", 13: "Down", 14: "Left", 15: "Right" };
  var STICK_PRESSED = 0.5, STICK_RELEASED = 0.25;
  var held = {};      // pad index -> the buttons it holds
  var polling = false;
  var state = null;   // what the module last said
  var counters = { polls: 0, presses: 0 };

  function pads() {
    if (!navigator.getGamepads) return [];
    return Array.prototype.filter.call(navigator.getGamepads() || [], function (pad) { return pad && pad.connected; });
  }

  function stick(was, now, value, negative, positive) {
    if (value <= -STICK_PRESSED || (was[negative] && value < -STICK_RELEASED)) now[negative] = true;
    if (value >= STICK_PRESSED || (was[positive] && value > STICK_RELEASED)) now[positive] = true;
  }

  function tell(name, down) {
    if (down) counters.presses++;
    KavalunaPage.padButton(name, down);
  }

  function poll() {
    var list = pads();
    var seen = {};
    list.forEach(function (pad) {
      var was = held[pad.index] || {}, now = {};
      for (var i in BUTTONS) {
        var button = pad.buttons[i];
        if (button && (button.pressed || button.value > 0.5)) now[BUTTONS[i]] = true;
      }
      stick(was, now, pad.axes[0] || 0, "Left", "Right");
      stick(was, now, pad.axes[1] || 0, "Up", "Down");
      for (var name in was) if (!now[name]) tell(name, false);
      for (name in now) if (!was[name]) tell(name, true);
      held[pad.index] = now;
      seen[pad.index] = true;
    });
    // A pad that went lets go of what it held.
    for (var index in held) {
      if (seen[index]) continue;
      for (var name in held[index]) tell(name, false);
      delete held[index];
    }
    counters.polls++;
    if (list.length) requestAnimationFrame(poll);
    else polling = false;
  }

  function start() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(poll);
  }

  // The on-screen keys, as built for the program running, marked for the pad.
  function decorate() {
    var box = document.getElementById("touch-keys");
    var used = !!(state && state.used);
    box.classList.toggle("pad", used);
    var note = box.querySelector(".pad-note");
    if (used && !note) {
      note = document.createElement("div");
      note.className = "pad-note";
      box.insertBefore(note, box.firstChild);
    } else if (!used && note) {
      note.remove();
    }
    if (note) note.textContent = state.note;
    Array.prototype.forEach.call(box.querySelectorAll("button"), function (button) {
      var badge = used && state.badges[button.dataset.key];
      if (badge) button.dataset.pad = badge;
      else delete button.dataset.pad;
      button.classList.toggle("picked", used && state.picker && state.picked === button.dataset.key);
    });
  }

  function show(told) {
    state = told;
    if (state.used) KavalunaPage.showTouchKeys(true);
    decorate();
  }

  window.addEventListener("gamepadconnected", start);
  if (pads().length) start();

  return { show: show, decorate: decorate, counters: counters, state: function () { return state; } };
})();
