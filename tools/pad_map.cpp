// The pad's button map as a picture (SVG) for README, drawn from the one
// mapping (frontends/common/gamepad.h) and the front ends' words, so that it
// says what the pad does: pad_map [sv|en] > docs/pictures/pad_map.svg.
// tests/pad_map_test.sh keeps the picture in README current.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/language.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/pad_words.h"
#include "frontends/common/words.h"
#include "program_catalogue.h"

namespace {

using common::PadButton;

// Makes a text fit to stand between SVG tags. Each character is looked at once, so the ampersand
// of a replacement is not replaced again. Other bytes pass unchanged, which keeps multi-byte
// characters such as arrows whole.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Writes one caption, with y as its baseline; the anchor tells whether x is the start, middle or
// end of the text. Both views are turned into strings because printf needs a terminating zero,
// which a string_view does not promise.
void text(double x, double y, std::string_view anchor, std::string_view what, int size = 15) {
  std::printf("<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"%s\" font-size=\"%d\">%s</text>\n", x, y,
              std::string(anchor).c_str(), size, escaped(what).c_str());
}

// Draws the disc first and the letter after it, since SVG paints later elements on top. The
// baseline lies 6 below the centre so that the letter looks centred. The name is not escaped, so
// it must hold no markup characters.
void button(double x, double y, std::string_view name, const char* colour) {
  std::printf("<circle cx=\"%.0f\" cy=\"%.0f\" r=\"17\" fill=\"%s\" stroke=\"#222\"/>\n", x, y, colour);
  std::printf(
      "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\" "
      "fill=\"#fff\">%s</text>\n",
      x, y + 6, std::string(name).c_str());
}

// What `b` types: its key's label (a letter in capitals, as on the screen).
std::string typesOf(PadButton b, bool question, console::Language language) {
  // Any program but the menu: there Start types Enter, as the map says.
  const std::string_view game = catalogue::kPrograms[1].name;
  std::string label = common::padKeyLabel(common::Gamepad::keyNameOf(b, game, question), language);
  // Longer labels stay as they are, and the size test keeps an empty label from being indexed.
  if (label.size() == 1 && label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  return label;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string code = argc > 1 ? argv[1] : "sv";
  // Any code but "en" gives Swedish, as does no argument at all.
  const console::Language language = code == "en" ? console::Language::English : console::Language::Swedish;
  const auto w = [&](const char* key) { return common::word(key, language); };
  // The view starts at x -150 and reaches 810, which leaves room for the captions that end to the
  // left of the pad.
  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"360\" viewBox=\"-150 0 960 360\" "
      "font-family=\"sans-serif\">\n");
  std::printf("<rect x=\"-150\" width=\"960\" height=\"360\" fill=\"#fff\"/>\n");
  // The pad's body.
  std::printf("<rect x=\"200\" y=\"90\" width=\"360\" height=\"170\" rx=\"80\" fill=\"#ddd\" stroke=\"#222\"/>\n");
  // The d-pad: the arrows.
  std::printf("<path d=\"M260 150h20v-20h20v20h20v20h-20v20h-20v-20h-20z\" fill=\"#444\"/>\n");
  // The cross spans x 260 to 320, so 290 is its middle, for the captions and the line alike.
  text(290, 40, "middle", w("pad_map_dpad"));
  text(290, 62, "middle",
       typesOf(PadButton::Left, false, language) + " " + typesOf(PadButton::Up, false, language) + " " +
           typesOf(PadButton::Down, false, language) + " " + typesOf(PadButton::Right, false, language));
  std::printf("<line x1=\"290\" y1=\"70\" x2=\"290\" y2=\"128\" stroke=\"#888\"/>\n");
  // Back and Start.
  std::printf("<rect x=\"345\" y=\"150\" width=\"30\" height=\"14\" rx=\"7\" fill=\"#444\"/>\n");
  std::printf("<rect x=\"385\" y=\"150\" width=\"30\" height=\"14\" rx=\"7\" fill=\"#444\"/>\n");
  // The two captions run in opposite directions and on different rows, so that they do not collide
  // under buttons standing this close.
  text(355, 296, "end", "Back (Select): " + w("pad_keys"));
  text(405, 318, "start", "Start: " + w("pad_map_start"));
  std::printf("<line x1=\"360\" y1=\"166\" x2=\"355\" y2=\"282\" stroke=\"#888\"/>\n");
  std::printf("<line x1=\"400\" y1=\"166\" x2=\"405\" y2=\"304\" stroke=\"#888\"/>\n");
  // The face buttons.
  button(490, 125, "Y", "#c90");
  // The four buttons stand 30 from a common centre at 490, 155. Neighbours are then about 42
  // apart, more than the 34 of two radii, and do not overlap.
  button(460, 155, "X", "#36c");
  button(520, 155, "B", "#c33");
  button(490, 185, "A", "#393");
  // Y and X are looked up as they work while a question is asked, and their captions say so; B and
  // A are looked up outside a question.
  text(580, 110, "start", "Y: " + typesOf(PadButton::Y, true, language) + " (" + w("pad_map_question") + ")");
  text(580, 140, "start", "B: " + typesOf(PadButton::B, false, language));
  text(580, 170, "start", "A: " + typesOf(PadButton::A, false, language));
  text(180, 230, "end", "X: " + typesOf(PadButton::X, true, language) + " (" + w("pad_map_question") + ")");
  // The lines start at the rim of a button, its centre plus or minus the radius of 17: 490 + 17 =
  // 507 for Y and A, 520 + 17 = 537 for B, and 460 - 17 = 443 for X. Moving a button means moving
  // its line too.
  std::printf("<line x1=\"507\" y1=\"120\" x2=\"575\" y2=\"106\" stroke=\"#888\"/>\n");
  std::printf("<line x1=\"537\" y1=\"150\" x2=\"575\" y2=\"136\" stroke=\"#888\"/>\n");
  std::printf("<line x1=\"507\" y1=\"185\" x2=\"575\" y2=\"166\" stroke=\"#888\"/>\n");
  std::printf("<line x1=\"443\" y1=\"160\" x2=\"185\" y2=\"225\" stroke=\"#888\"/>\n");
  text(380, 350, "middle", w("pad_map_picker"), 14);
  std::printf("</svg>\n");
  return 0;
}
