// The page's language: lang=en in the address shows the programs' texts in
// English (the console translates them), and so does a choice remembered from
// an earlier visit; with neither, the browser's preferred languages choose
// (Swedish for Swedish, English otherwise). The control beside the page's buttons switches the
// language: the choice is remembered and the package starts again in it.
// The page's own button labels and notes are shown in the same language, from
// the front ends' word table (words.js, made from data/words.txt).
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
  var LANGUAGES = KAVALUNA_LANGUAGES;  // the table's columns; the first is the default
  // Given twice, the last counts, as for the programs.
  var given = params.getAll("lang");
  var language = given.length ? given[given.length - 1] : null;
  if (language === null) {
    language = LANGUAGES.indexOf(stored()) >= 0 ? stored() : fromBrowser();
    params.set("lang", language);
    history.replaceState(history.state, "", location.pathname + "?" + params.toString() + location.hash);
  }
  if (LANGUAGES.indexOf(language) < 0) language = LANGUAGES[0];
  var translated = language !== LANGUAGES[0];
  document.documentElement.lang = language;

  // The page is written in the first language (Swedish): each of its own
  // texts is shown as the word table has it in the page's language. The
  // language control's own (language_*) stay in the language they name.
  var PAGE_TEXTS = {};
  Object.keys(KAVALUNA_WORDS).forEach(function (key) {
    if (key.indexOf("language_") === 0) return;
    // The screen reader's spoken words are the announcer's, not the page's texts.
    if (key.indexOf("reader_") === 0 || key.indexOf("described_") === 0) return;
    var texts = KAVALUNA_WORDS[key];
    if (texts[language]) PAGE_TEXTS[texts[LANGUAGES[0]]] = texts[language];
  });

  // The page's notes, title and welcome in its language (page_texts.js); on
  // a device without a keyboard, the touch form where a text has one.
  var touch = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
  var table = KavalunaTexts[language] || KavalunaTexts[LANGUAGES[0]];
  function text(name) {
    if (touch && table[name + ".touch"] !== undefined) return table[name + ".touch"];
    return table[name] !== undefined ? table[name] : name;
  }
  document.title = text("title");
  ["watching", "paused", "ended"].forEach(function (id) {
    var note = document.getElementById(id);
    if (note) note.textContent = text(id);
  });
  function translate(node) {
    if (!translated) return;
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
  // The control offers the next language, named in its own words.
  var next = LANGUAGES[(LANGUAGES.indexOf(language) + 1) % LANGUAGES.length];
  control.lang = next;
  control.textContent = KAVALUNA_WORDS.language_name[next];
  control.title = KAVALUNA_WORDS.language_switch[next];
  control.addEventListener("click", function () { switchTo(next); });
  (anchor && anchor.parentNode ? anchor.parentNode : document.body).appendChild(control);

  if (translated) {
    translate(document.body);
    // The page changes its labels as it goes ("Ljud av" / "Ljud på").
    new MutationObserver(function (changes) {
      changes.forEach(function (change) {
        translate(change.target.nodeType === Node.TEXT_NODE ? change.target.parentNode : change.target);
      });
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  }

  return { language: language, switchTo: switchTo, text: text, touch: touch };
})();
