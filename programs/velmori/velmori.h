// VELMORI: the rules viewer. Shows the rules page of the game the menu entry
// named (for SKORVATE a big-letter title and instructions), asks VOVEZU's
// variant, and then starts that game.
#pragma once

#include "frame/program.h"

namespace velmori {

enum class Page { Vovezu, Skorvate, Eight, Zudor };

// The page for a menu entry: half the entry, rounded to the nearest whole
// number (halves to even); anything but 1-4 shows the VOVEZU page.
Page pageFor(int menuChoice);

class Velmori final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

 private:
  [[noreturn]] void showVovezuPage();
  [[noreturn]] void showSkorvateTitle();
  [[noreturn]] void showSkorvateInstructions();
  [[noreturn]] void showEightPage();
  [[noreturn]] void showZudorPage();
  void writeRulesHeading(const char* const (&lines)[3]);
};

}  // namespace velmori
