// The page's screen reader. The control "Skärmläsare / Screen reader", the
// first thing a screen reader reaches, turns it on and off: the choice is
// remembered, and reader=1 (or 0) in the address says it too. When it is on,
// the module's announcer hands this page its lines: they go to one live
// region, and the screen's 25 rows as spoken to an off-screen mirror, one
// element a row. The reader's keys are Alt+R (the last again), Alt+S (the
// whole screen), Alt+B (the picture described) and Alt+Q (silence: what is
// waiting to be said goes). When it is off none of this is made.
var KavalunaReader = (function () {
  "use strict";
  var STORE = "kavaluna-reader";
  var ROWS = 25;
  var KEEP = 60;  // announcements kept in the live region
  var params = new URLSearchParams(location.search);
  var language = KavalunaLanguage.language;

  function stored() {
    try { return localStorage.getItem(STORE); } catch (e) { return null; }
  }
  function remember(on) {
    try { localStorage.setItem(STORE, on ? "1" : "0"); } catch (e) { /* a private window: not remembered */ }
  }
  function words(key) {
    var texts = KAVALUNA_WORDS[key];
    return texts[language] || texts[KAVALUNA_LANGUAGES[0]];
  }

  // The address decides (the last reader= counts), else the remembered choice.
  var given = params.getAll("reader");
  var on;
  if (given.length) {
    on = !/^(0|false|off|no)$/.test(given[given.length - 1]);
    remember(on);
  } else {
    on = stored() === "1";
    if (on) {
      params.set("reader", "1");
      history.replaceState(history.state, "", location.pathname + "?" + params.toString() + location.hash);
    }
  }

  var control = document.getElementById("reader-toggle");
  control.setAttribute("aria-pressed", on ? "true" : "false");
  control.title = words(on ? "screen_reader_state_on" : "screen_reader_state_off");
  control.addEventListener("click", function () {
    remember(!on);
    params.set("reader", on ? "0" : "1");
    location.replace(location.pathname + "?" + params.toString() + location.hash);
  });

  var live = null, rows = [], said = 0;
  if (on) {
    document.body.classList.add("reader-on");
    var mirror = document.createElement("div");
    mirror.id = "reader-screen";
    mirror.className = "reader-offscreen";
    mirror.setAttribute("role", "region");
    mirror.setAttribute("aria-label", words("screen_reader_screen"));
    for (var r = 0; r < ROWS; r++) {
      var line = document.createElement("div");
      line.className = "reader-row";
      mirror.appendChild(line);
      rows.push(line);
    }
    live = document.createElement("div");
    live.id = "reader-live";
    live.className = "reader-offscreen";
    live.setAttribute("role", "log");
    live.setAttribute("aria-live", "polite");
    live.setAttribute("aria-label", words("screen_reader_said"));
    control.parentNode.insertBefore(live, control.nextSibling);
    control.parentNode.insertBefore(mirror, live);
    // The keys, shown beside the page's other notes.
    var note = document.createElement("span");
    note.id = "reader-keys";
    note.className = "note";
    note.textContent = words("screen_reader_keys");
    var notes = document.getElementById("notes");
    if (notes) notes.appendChild(note);
  }

  // One announcement: a line a paragraph. Silence empties the region.
  function announce(text, silence) {
    if (!live) return;
    if (silence) {
      live.textContent = "";
      return;
    }
    text.split("\n").forEach(function (line) {
      var p = document.createElement("p");
      p.textContent = line;
      p.setAttribute("data-n", String(++said));
      live.appendChild(p);
    });
    while (live.childNodes.length > KEEP) live.removeChild(live.firstChild);
  }

  function row(number, text) {
    if (rows[number - 1]) rows[number - 1].textContent = text;
  }

  return {
    on: on,
    announce: announce,
    row: row,
    // The reader's key of a key event, by the key's place (Option with a
    // letter types another character on a Mac): "r", "s", "b", "q" or null.
    keyOf: function (event) {
      if (!on || !event.altKey || event.ctrlKey || event.metaKey) return null;
      var m = /^Key([RSBQ])$/.exec(event.code || "");
      return m ? m[1].toLowerCase() : null;
    },
    // Lines announced so far (for tests): the live region's last ones.
    said: function () { return said; },
  };
})();
