// The first screen over the picture: what the package is, or what the link
// opened and its first keys (from the on-screen keys' table), how to
// fast-forward, and the other language a click away. Console time stands
// until the first key, click or tap (page.js).
(function () {
  "use strict";
  var text = KavalunaLanguage.text;
  var SEVEN = ["KAVALUNA", "VELMORI", "VOVEZU", "EIGHT", "ZUDOR", "SKORVATE", "TOWERS"];
  var WANT_CAPS = { EIGHT: true, ZUDOR: true };

  function element(id) { return document.getElementById(id); }
  function paragraph(parent, content) {
    var p = document.createElement("p");
    if (typeof content === "string") p.textContent = content;
    else content.forEach(function (part) { p.appendChild(part); });
    parent.appendChild(p);
    return p;
  }

  // The program the address opens: play= or program=, else the menu.
  function opened() {
    var params = new URLSearchParams(location.search);
    var name = String(params.get("play") || params.get("program") || "").toUpperCase();
    return SEVEN.indexOf(name) >= 0 ? name : "KAVALUNA";
  }

  function keyCaps(program) {
    var caps = [];
    KavalunaPage.keysOf(program)[0].forEach(function (key) {
      var kbd = document.createElement("kbd");
      kbd.textContent = KavalunaPage.keyLabel(key);
      caps.push(kbd, document.createTextNode(" "));
    });
    return caps;
  }

  var program = opened();
  var box = element("welcome-text");
  element("welcome-title").textContent = text("title");
  paragraph(box, text("intro"));
  if (program === "KAVALUNA") {
    paragraph(box, text("menuKeys"));
    paragraph(box, text("capsLock"));
  } else {
    paragraph(box, text("opens").replace("{name}", program).replace("{what}", text("what." + program)));
    paragraph(box, [document.createTextNode(text("keys") + " ")].concat(keyCaps(program)));
    if (WANT_CAPS[program]) paragraph(box, text("capsLock"));
  }
  paragraph(box, text("others"));
  paragraph(box, text("fastForward"));
  element("welcome-go").textContent = text("go");
  var other = element("welcome-language");
  other.textContent = text("otherLanguage");
  other.title = text("otherLanguageTitle");
  other.lang = KavalunaLanguage.language === "en" ? "sv" : "en";
  other.addEventListener("click", function () {
    KavalunaLanguage.switchTo(KavalunaLanguage.language === "en" ? "sv" : "en");
  });
})();
