// The page's language: lang=en in the address shows the programs' texts in
// English (the console translates them), and so does a choice remembered from
// an earlier visit; with neither, the browser's preferred languages choose
// (Swedish for Swedish, English otherwise). The control beside the page's buttons switches the
// language: the choice is remembered and the package starts again in it.
// In English the page's own button labels and notes are shown in English too.
var KavalunaLanguage = (function () {
  "use strict";
  var STORE = "kavaluna-language";
  var params = new URLSearchParams(location.search);

  function stored() {
    try { return localStorage.getItem(STORE); } catch (e) { return null; }
  }
  function remember(language) {
    try { localStorage.setItem(STORE, language); } catch (e) { /* a private window: not remembered */ }
  }

  // The address decides; without lang, the remembered choice is written into
  // it before the program reads it.
  var language = params.get("lang");
  if (language === null) {
    language = stored() === "en" || stored() === "sv" ? stored() : fromBrowser();
    params.set("lang", language);
    history.replaceState(history.state, "", location.pathname + "?" + params.toString() + location.hash);
  }
  var english = language === "en";
  document.documentElement.lang = english ? "en" : "sv";

  // The page's own words in its language (page_texts.js); on a device
  // without a keyboard, the touch form where a text has one.
  var touch = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
  var table = KavalunaTexts[english ? "en" : "sv"];
  function text(name) {
    if (touch && table[name + ".touch"] !== undefined) return table[name + ".touch"];
    return table[name] !== undefined ? table[name] : name;
  }
  document.title = text("title");
  ["watching", "paused", "ended"].forEach(function (id) {
    var note = document.getElementById(id);
    if (note) note.textContent = text(id);
  });

  // The page's own texts, Swedish to English.
  var PAGE_TEXTS = {
    "Helskärm": "Full screen",
    "Ljud av": "Sound off",
    "Ljud på": "Sound on",
    "Skärmbild": "Screenshot",
    "Spara inspelning": "Save recording",
    "Spela upp": "Watch",
    "Tangenter": "Keys",
    "Stoppa": "Stop",
    "Mellanslag": "Space",
    "Klicka för ljud": "Click for sound",
    "Tryck på en tangent eller klicka för att börja om": "Press a key or click to start again",
  };
  function translate(node) {
    if (!english) return;
    var walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
    for (var text = walker.nextNode(); text; text = walker.nextNode()) {
      var shown = PAGE_TEXTS[text.nodeValue.trim()];
      if (shown) text.nodeValue = shown;
    }
  }

  // The first of the browser's languages that is Swedish or English.
  function fromBrowser() {
    var preferred = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    for (var i = 0; i < preferred.length; i++) {
      var tag = String(preferred[i]).toLowerCase();
      if (tag === "sv" || tag.indexOf("sv-") === 0) return "sv";
      if (tag === "en" || tag.indexOf("en-") === 0) return "en";
    }
    return "en";
  }

  function switchTo(next) {
    remember(next);
    params.set("lang", next);
    location.replace(location.pathname + "?" + params.toString() + location.hash);
  }

  var anchor = document.getElementById("fullscreen");
  var control = document.createElement("button");
  control.id = "language";
  control.lang = english ? "sv" : "en";
  control.textContent = english ? "Svenska" : "English";
  control.title = english ? "Visa texterna på svenska" : "Show the texts in English";
  control.addEventListener("click", function () { switchTo(english ? "sv" : "en"); });
  (anchor && anchor.parentNode ? anchor.parentNode : document.body).appendChild(control);

  if (english) {
    translate(document.body);
    // The page changes its labels as it goes ("Ljud av" / "Ljud på").
    new MutationObserver(function (changes) {
      changes.forEach(function (change) {
        translate(change.target.nodeType === Node.TEXT_NODE ? change.target.parentNode : change.target);
      });
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  }

  return { language: english ? "en" : "sv", switchTo: switchTo, text: text, touch: touch };
})();
