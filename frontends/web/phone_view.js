// A phone held upright: the 80-column text across a narrow screen is small,
// so a hint suggests turning the phone, and a control enlarges the picture
// to twice its width, panned with a finger (a pinch zooms the page as well).
(function () {
  "use strict";
  var text = KavalunaLanguage.text;
  var hint = document.getElementById("turn");
  hint.textContent = text("turn_phone");
  var zoom = document.createElement("button");
  zoom.id = "zoom";
  zoom.type = "button";
  zoom.className = "upright";
  zoom.textContent = text("zoom");
  zoom.title = text("zoom_title");
  zoom.setAttribute("aria-pressed", "false");
  zoom.addEventListener("click", function () {
    var on = zoom.getAttribute("aria-pressed") !== "true";
    zoom.setAttribute("aria-pressed", on ? "true" : "false");
    KavalunaPage.setZoom(on ? 2 : 1);
  });
  var bar = document.getElementById("bar");
  bar.insertBefore(zoom, bar.firstChild);
})();
