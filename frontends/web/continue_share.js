// Continuing, taking over, sharing and embedding. The run going on is kept
// in the browser's storage as its recording grows (at every key), so that a
// reload, a closed tab or a phone that dropped the page can continue it; a
// replay can be taken over; "Dela" makes a link that carries the recording
// in the address's fragment; embed=1 shows the picture and the keys alone.
var KavalunaContinue = (function () {
  "use strict";
  var STORE = "kavaluna-run";
  // The most of a run the storage keeps (characters): a longer run is not kept.
  var LONGEST_KEPT = 2 * 1024 * 1024;
  // A link's session: at most this many characters after "#s=", inflating to at
  // most LARGEST_SESSION bytes (as the native --share-link makes them).
  var LONGEST_FRAGMENT = 65536;
  var LARGEST_SESSION = 4 * 1024 * 1024;
  var WAKE = 16;

  // The page's own words here, in its language (data/words.txt).
  var text = KavalunaLanguage.text, fill = KavalunaLanguage.fill;

  function element(id) { return document.getElementById(id); }
  var address = new URLSearchParams(location.search);
  var embedded = /^(1|true|yes)$/.test(address.get("embed") || "");
  var fragment = location.hash.indexOf("#s=") === 0 ? location.hash.slice(3) : null;
  var module = null;
  var runText = "";  // the run going on, as its recording grows
  var counters = { kept: 0, continued: 0, takenOver: 0, links: [], shareErrors: [] };

  function stored() {
    try { return localStorage.getItem(STORE) || ""; } catch (e) { return ""; }
  }
  function store(text) {
    try {
      if (text.length > LONGEST_KEPT) localStorage.removeItem(STORE);
      else localStorage.setItem(STORE, text);
    } catch (e) { /* no storage (a private window): nothing is kept */ }
  }
  // A key, a lock change or a typed key: something to continue.
  function played(text) { return / (key|locks|typed) /.test(text); }

  // The kept run found as the page opens, before this visit's run replaces it.
  var kept = stored();
  var offered = played(kept) && !/\n[0-9.]+ (end|error)\n?$/.test(kept) && fragment === null && !address.has("session");

  function label(id, word) {
    var button = element(id);
    if (button) button.textContent = text(word);
    return button;
  }
  label("continue-run", "continue_button");
  label("new-start", "new_start");
  label("take-over", "take_over");
  label("share", "share");

  function showOffer(shown) {
    element("continue-run").hidden = !shown;
    element("new-start").hidden = !shown;
    offered = shown;
  }
  if (offered && !embedded) showOffer(true);

  function note(text) {
    var line = element("share-note");
    line.textContent = text;
    line.hidden = !text;
  }

  // ---- Kept as it grows (called by the module) ----------------------------

  function keep(text, fromStart) {
    // A recording's first line begins a new run.
    runText = fromStart || text.indexOf("kavaluna-session ") === 0 ? text : runText + text;
    if (!played(runText)) return;
    // A run of this visit has begun: the kept one of an earlier visit is replaced.
    if (offered) showOffer(false);
    store(runText);
    counters.kept++;
  }
  function forget() {
    runText = "";
    try { localStorage.removeItem(STORE); } catch (e) { /* nothing kept */ }
  }

  function continueRun() {
    showOffer(false);
    KavalunaPage.begin();
    counters.continued++;
    if (module.continueRun(kept) & WAKE) KavalunaPage.wake();
  }

  // ---- Taking over a replay -------------------------------------------------

  var watching = KavalunaPage.watching;
  KavalunaPage.watching = function (isWatching) {
    watching(isWatching);
    element("take-over").hidden = !isWatching;
  };
  function takeOver() {
    if (!module) return;
    counters.takenOver++;
    if (module.takeOver() & WAKE) KavalunaPage.wake();
  }

  // ---- Links ------------------------------------------------------------------

  function base64url(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }
  function fromBase64url(text) {
    var binary = atob(text.replace(/-/g, "+").replace(/_/g, "/") + "===".slice((text.length + 3) % 4));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function compressed(text) {
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return new Response(stream).arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
  }
  // The session a fragment carries, read no further than LARGEST_SESSION.
  function inflated(bytes) {
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    var parts = [], size = 0;
    function next() {
      return reader.read().then(function (part) {
        if (part.done) {
          var whole = new Uint8Array(size), at = 0;
          parts.forEach(function (p) { whole.set(p, at); at += p.length; });
          return new TextDecoder("utf-8", { fatal: true }).decode(whole);
        }
        size += part.value.length;
        if (size > LARGEST_SESSION) {
          reader.cancel();
          throw new Error("larger than a session may be");
        }
        parts.push(part.value);
        return next();
      });
    }
    return next();
  }
  function sessionOfFragment(text) {
    if (text.length > LONGEST_FRAGMENT) return Promise.reject(new Error("too long"));
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return Promise.reject(new Error("not base64url"));
    return inflated(fromBase64url(text));
  }

  // The address of this page without its fragment and without what would
  // start another run (a session to fetch, a program, keys).
  function pageAddress() {
    var params = new URLSearchParams(location.search);
    ["session", "play", "keys", "embed"].forEach(function (name) { params.delete(name); });
    var query = params.toString();
    return location.origin + location.pathname + (query ? "?" + query : "");
  }

  var sharing = false;
  function share() {
    if (!module || !played(runText)) {
      note(fill(text("no_link"), { why: text("nothing_played") }));
      return;
    }
    // The module hands the recording so far (with its stop line) to
    // KavalunaPage.saveRecording, which sends it here while sharing.
    sharing = true;
    element("save-session").click();
  }
  var saveRecording = KavalunaPage.saveRecording;
  KavalunaPage.saveRecording = function (bytes) {
    if (!sharing) return saveRecording(bytes);
    sharing = false;
    compressed(bytes).then(function (packed) {
      var encoded = base64url(packed);
      if (encoded.length > LONGEST_FRAGMENT) throw new Error(text("too_long_for_link"));
      var link = pageAddress() + "#s=" + encoded;
      counters.links.push(link);
      if (navigator.share && window.matchMedia && matchMedia("(pointer: coarse)").matches) {
        return navigator.share({ title: KavalunaLanguage.menu, url: link }).catch(function () {});
      }
      var copy = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
      return copy.then(function () { note(fill(text("link_copied"), { link: link })); }, function () { note(link); });
    }).catch(function (e) {
      counters.shareErrors.push(String(e.message || e));
      note(fill(text("no_link"), { why: e.message || e }));
    });
  };

  function playFragment() {
    if (fragment === null || !module) return;
    sessionOfFragment(fragment).then(function (text) {
      KavalunaPage.watch(text);
    }, function (e) {
      KavalunaPage.error(fill(text("bad_link"), { why: e.message || e }));
    });
  }

  var layout = document.createElement("style");
  layout.textContent = "#continue-share { display: flex; flex-wrap: wrap; align-items: center; gap: 6px; " +
                       "padding: 0 8px 8px; justify-content: flex-end; } #continue-share [hidden] { display: none; } " +
                       "#share-note { flex-basis: 100%; overflow-wrap: anywhere; user-select: all; }";
  document.head.appendChild(layout);

  // ---- Embedded in another page -----------------------------------------------

  if (embedded) {
    document.documentElement.classList.add("embed");
    var style = document.createElement("style");
    style.textContent = "html.embed #info, html.embed #bar, html.embed #continue-share, html.embed #welcome " +
                        "{ display: none !important; }";
    document.head.appendChild(style);
    if (!matchMedia("(pointer: coarse)").matches) element("keys-toggle").click();
  }

  element("continue-run").addEventListener("click", continueRun);
  element("new-start").addEventListener("click", function () {
    showOffer(false);
    try { localStorage.removeItem(STORE); } catch (e) { /* nothing kept */ }
    KavalunaPage.begin();
  });
  element("take-over").addEventListener("click", takeOver);
  element("share").addEventListener("click", share);

  // What the module says: its calls are ready, the run grows, the run finished.
  function told(call) {
    if (call[0] === "attach") {
      module = window.KavalunaContinueCalls;
      playFragment();
    } else if (call[0] === "keep") {
      keep(call[1], call[2]);
    } else if (call[0] === "forget") {
      forget();
    }
  }

  return {
    told: told,
    counters: counters,
    sessionOfFragment: sessionOfFragment,
  };
})();
// What the module said before this script ran.
(window.KavalunaContinueEarly || []).forEach(KavalunaContinue.told);
window.KavalunaContinueEarly = [];
