// The first screen over the picture: what the package is, or what the link
// opened and its first keys (from the on-screen keys' table), how to
// fast-forward, and the other language a click away. Console time stands
// until the first key, click or tap (page.js).
(function () {
  "use strict";
  var text = KavalunaLanguage.text;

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
    return KavalunaLanguage.program(name) ? name : KavalunaLanguage.menu;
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
  element("welcome-title").textContent = text("page_title");
  paragraph(box, text("welcome_intro"));
  if (program === KavalunaLanguage.menu) {
    paragraph(box, text("welcome_menu_keys"));
    paragraph(box, text("welcome_caps_lock"));
  } else {
    paragraph(box, KavalunaLanguage.fill(text("welcome_opens"),
                                         { name: program, what: KavalunaLanguage.programText(program, "what") }));
    paragraph(box, [document.createTextNode(text("welcome_keys") + " ")].concat(keyCaps(program)));
    if (KavalunaLanguage.program(program).caps) paragraph(box, text("welcome_caps_lock"));
  }
  paragraph(box, KavalunaLanguage.fill(text("welcome_others"), { alone: KavalunaLanguage.alone.join(", ") }));
  paragraph(box, text("welcome_fast_forward"));
  element("welcome-go").textContent = text("welcome_go");
  var other = element("welcome-language");
  other.textContent = text("welcome_other_language");
  other.title = text("welcome_other_language_title");
  other.lang = KavalunaLanguage.language === "en" ? "sv" : "en";
  other.addEventListener("click", function () {
    KavalunaLanguage.switchTo(KavalunaLanguage.language === "en" ? "sv" : "en");
  });
})();
