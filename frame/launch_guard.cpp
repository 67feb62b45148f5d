/*
 * Stops a program that was entered without the menu and turns the user's answer into an end or a
 * chain. startCheck looks at the shared block's marker first and touches the screen only when it
 * is empty. launchGuard then draws the box and returns the digit chosen, and startCheck acts on
 * it.
 */
#include "frame/launch_guard.h"

#include <array>
#include <string>

#include "program_catalogue.h"

namespace frame {
namespace {

constexpr std::array<const char*, 2> kGuardTune = {"MBMST180O3L4GGL8GEL4EO4CCL8CO3BL4BL8FFFFFDL4DBAL8AGL4G",
                                                   "L4GGL8GEL4EO4L4CCL8CO3AL4AO4L4CO3AGEL8GFEDCCCP8"};

struct BoxLine {
  int row;
  int column;
  const char* text;
};

constexpr std::array<BoxLine, 11> kGuardBox = {{
    {7, 13, "┌─────────────[Morvalla ErrorInformation]─────────────┐"},
    {8, 13, "│ Detta program bygger på chaining. Detta innebär att │"},
    {9, 13, "│ spelprogrammen inte kan köras direkt. Variabler och │"},
    {10, 13, "│ dimensioneringar sätts i Kavaluna och om detta      │"},
    {11, 13, "│ ej finns med i det anropade spelet, fungerar inte   │"},
    {12, 13, "│ spelet. Du har nu två val                           │"},
    {13, 13, "└──────────────┬──────────────────────┬───────────────┘"},
    {14, 28, "│ [1] Återgå till DOS  │"},
    {15, 28, "│ [2] Gå till Kavaluna │"},
    {16, 28, "│                      │"},
    {17, 28, "└─────[ Ditt val ]─────┘"},
}};

// The error signal for a wrong key: four rising tones.
void errorSignal(console::Console& con) {
  con.tone(240, 0.5);
  con.tone(320, 0.5);
  con.tone(400, 0.5);
  con.tone(480, 2);
}

}  // namespace

void yellowOnBlueScreen(console::Console& con) {
  con.setTextMode(80);
  con.color(14, 1, 1);
  con.cls();
}

int launchGuard(console::Console& con) {
  con.setTextMode(80);
  con.color(0, 0, 0);
  con.cls();
  con.color(5, 7);
  for (const char* part : kGuardTune) con.playMusic(part);
  for (const BoxLine& line : kGuardBox) {
    con.locate(line.row, line.column);
    con.print(console::toCp437(line.text));
  }
  for (;;) {
    const std::string key = con.inkey();
    // An empty string means no key yet, so the loop polls on silently and only a real wrong key
    // sounds the signal.
    if (key.empty()) continue;
    // The digit character becomes its number: '2' - '0' is 2.
    if (key == "1" || key == "2") return key[0] - '0';
    errorSignal(con);
  }
}

void startCheck(console::Console& con, const SharedBlock& block, bool resetScreenBeforeMenu) {
  if (!block.launchMarker.empty()) return;
  if (launchGuard(con) == 1) {
    yellowOnBlueScreen(con);
    // end() has to leave the program here; if control came back, the code below would chain to the
    // menu after the user chose 1.
    con.end();
  }
  if (resetScreenBeforeMenu) yellowOnBlueScreen(con);
  con.chain(std::string(catalogue::kPrograms.front().name));  // the menu
}

}  // namespace frame
