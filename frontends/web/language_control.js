// The page's language: lang=en in the address shows the programs' texts in
// English (the console translates them), and so does a choice remembered from
// an earlier visit; with neither, the browser's preferred languages choose
// (Swedish for Swedish, English otherwise). The control beside the page's buttons switches the
// language: the choice is remembered and the package starts again in it.
// The page's own button labels and notes are shown in the same language, from
// the front ends' word table (words.js, made from data/words.txt), and its
// words about each program from the catalogue (programs.js).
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
  // language control's own (language_*) stay in the language they name. Where
  // two texts share their Swedish (a button and its title), the first in the
  // table is the one shown.
  var PAGE_TEXTS = Object.create(null);
  Object.keys(KAVALUNA_WORDS).forEach(function (key) {
    if (key.indexOf("language_") === 0) return;
    // The screen reader's spoken words are the announcer's, not the page's texts.
    if (key.indexOf("reader_") === 0 || key.indexOf("described_") === 0) return;
    var texts = KAVALUNA_WORDS[key];
    if (texts[language] && !(texts[LANGUAGES[0]] in PAGE_TEXTS)) PAGE_TEXTS[texts[LANGUAGES[0]]] = texts[language];
  });

  // A text of the table in the page's language (the first language's where
  // it has none); on a device without a keyboard, its touch form (the key
  // and "_touch") where it has one.
  var touch = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
  function inLanguage(texts) { return texts[language] || texts[LANGUAGES[0]]; }
  function text(name) {
    var texts = (touch && KAVALUNA_WORDS[name + "_touch"]) || KAVALUNA_WORDS[name];
    return texts ? inLanguage(texts) : name;
  }
  // A text in every language at once, `between` (" — " unless given)
  // between them: the page's faults, its loading line, its controls' titles.
  function everyText(name, between) {
    var texts = KAVALUNA_WORDS[name];
    if (!texts) return name;
    return LANGUAGES.map(function (each) { return texts[each] || texts[LANGUAGES[0]]; }).join(between || " — ");
  }
  // `text` with each {placeholder} of `values` filled.
  function fill(text, values) {
    return text.replace(/\{([a-z]+)\}/g, function (whole, name) {
      return Object.prototype.hasOwnProperty.call(values, name) ? values[name] : whole;
    });
  }
  // The catalogue's entry of a program, and its words (what, button).
  function program(name) {
    return KAVALUNA_PROGRAMS.filter(function (entry) { return entry.name === name; })[0] || null;
  }
  function programText(name, kind) {
    var entry = program(name);
    return entry && entry.words[kind] ? inLanguage(entry.words[kind]) : "";
  }
  // The menu (the catalogue's first), and the program no menu digit starts.
  var menu = KAVALUNA_PROGRAMS[0].name;
  var alone = KAVALUNA_PROGRAMS.filter(function (entry, i) { return i > 0 && !entry.digit; })
                  .map(function (entry) { return entry.name; });

  document.title = text("page_title");
  [["watching", "note_watching"], ["paused", "note_paused"], ["ended", "note_ended"]].forEach(function (pair) {
    var note = document.getElementById(pair[0]);
    if (note) note.textContent = text(pair[1]);
  });
  // The loading line, where the module has said nothing yet.
  var loading = document.getElementById("loading");
  if (loading && !loading.textContent) loading.textContent = everyText("loading") + " …";
  // The controls' titles and labels, named in index.html by their words' keys.
  Array.prototype.forEach.call(document.querySelectorAll("[data-title]"), function (node) {
    node.title = everyText(node.dataset.title);
  });
  Array.prototype.forEach.call(document.querySelectorAll("[data-label]"), function (node) {
    node.setAttribute("aria-label", everyText(node.dataset.label));
  });
  function translate(node) {
    if (!translated) return;
    var walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
    for (var text = walker.nextNode(); text; text = walker.nextNode()) {
      // A text the same in both languages (an arrow, "Esc") is left as it
      // is: writing it again would wake the observer below, for ever.
      var shown = PAGE_TEXTS[text.nodeValue.trim()];
      if (shown && shown !== text.nodeValue) text.nodeValue = shown;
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

  return { language: language, switchTo: switchTo, text: text, everyText: everyText, fill: fill, program: program,
           programText: programText, menu: menu, alone: alone, inLanguage: inLanguage, touch: touch };
})();
