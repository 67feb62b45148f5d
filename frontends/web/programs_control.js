// The page's way to every program: TOWERS (which no menu entry starts) and
// back to the menu, and the demonstrations: recordings of a game of each,
// shipped beside the page (demo-*.session) in both languages, played as a recording the
// visitor gives is played.
(function () {
  "use strict";
  var text = KavalunaLanguage.text;
  // The demonstrations, in the order offered: the program and its file in demos/.
  var DEMOS = [["SKORVATE", "skorvate"], ["ZUDOR", "zudor"], ["VOVEZU", "vovezu"], ["EIGHT", "eight"],
               ["TOWERS", "towers"], ["KAVALUNA", "menu"]];

  function element(id) { return document.getElementById(id); }
  var bar = element("bar");
  var before = element("save-session");

  var towers = document.createElement("button");
  towers.id = "towers";
  towers.type = "button";
  function follow(program) {
    var inTowers = program === "TOWERS";
    towers.textContent = text(inTowers ? "menu" : "towers");
    towers.title = text(inTowers ? "menuTitle" : "towersTitle");
    towers.dataset.program = inTowers ? "KAVALUNA" : "TOWERS";
  }
  follow("");
  towers.addEventListener("click", function () { KavalunaPage.start(towers.dataset.program); });
  document.addEventListener("kavaluna-program", function (event) { follow(event.detail); });
  bar.insertBefore(towers, before);

  var demos = document.createElement("select");
  demos.id = "demo";
  demos.title = text("demoTitle");
  demos.setAttribute("aria-label", text("demo"));
  var heading = document.createElement("option");
  heading.value = "";
  heading.textContent = text("demo") + " …";
  demos.appendChild(heading);
  DEMOS.forEach(function (demo) {
    var option = document.createElement("option");
    option.value = "demo-" + demo[1] + "." + KavalunaLanguage.language + ".session";
    option.textContent = text("demo." + demo[0]);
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
      KavalunaPage.error(text("demoCannot") + ": " + file + " (" + e.message + ")");
    });
  });
  bar.insertBefore(demos, before);
})();
