// The page's way to every program: the one no menu entry starts and back to
// the menu, and the demonstrations: recordings of a game of each, shipped
// beside the page (demo-*.session) in every language, played as a recording
// the visitor gives is played. The catalogue (programs.js) names them.
(function () {
  "use strict";
  var text = KavalunaLanguage.text;
  var menu = KavalunaLanguage.menu;
  var alone = KavalunaLanguage.alone[0];

  function element(id) { return document.getElementById(id); }
  var bar = element("bar");
  var before = element("save-session");

  // Its id is the program's name in small letters.
  var button = document.createElement("button");
  button.id = alone.toLowerCase();
  button.type = "button";
  function follow(program) {
    var inAlone = program === alone;
    button.textContent = inAlone ? text("menu_button") : alone;
    button.title = inAlone ? text("menu_button_title") : KavalunaLanguage.programText(alone, "button");
    button.dataset.program = inAlone ? menu : alone;
  }
  follow("");
  button.addEventListener("click", function () { KavalunaPage.start(button.dataset.program); });
  document.addEventListener("kavaluna-program", function (event) { follow(event.detail); });
  bar.insertBefore(button, before);

  var demos = document.createElement("select");
  demos.id = "demo";
  demos.title = text("demo_choice_title");
  demos.setAttribute("aria-label", text("demo_choice"));
  var heading = document.createElement("option");
  heading.value = "";
  heading.textContent = text("demo_choice") + " …";
  demos.appendChild(heading);
  KAVALUNA_DEMOS.forEach(function (demo) {
    var option = document.createElement("option");
    option.value = "demo-" + demo.file + "." + KavalunaLanguage.language + ".session";
    option.textContent = KavalunaLanguage.fill(KavalunaLanguage.inLanguage(demo.words), { name: demo.program });
    demos.appendChild(option);
  });
  demos.addEventListener("change", function () {
    var file = demos.value;
    demos.value = "";
    if (!file) return;
    fetch(file).then(function (response) {
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      return response.text();
    }).then(KavalunaPage.watch, function (e) {
      KavalunaPage.error(text("demo_cannot") + ": " + file + " (" + e.message + ")");
    });
  });
  bar.insertBefore(demos, before);
})();
