/*
 * Turns the menu entry into a rules page and runs that page, which ends by starting its game.
 */
#include "programs/velmori/velmori.h"

#include <cmath>

#include "frame/launch_guard.h"
#include "programs/program_makers.h"

namespace velmori {

Page pageFor(int menuChoice) {
  // Halves go to the even number: 3, 4 and 5 give 2, only 6 gives 3, and 7, 8 and 9 give 4.
  switch (static_cast<int>(std::nearbyint(menuChoice * 0.5))) {
    case 2: return Page::Skorvate;
    case 3: return Page::Eight;
    case 4: return Page::Zudor;
    default: return Page::Vovezu;
  }
}

void Velmori::run() {
  frame::startCheck(con, shared);
  // No case needs a break, because the page methods are declared [[noreturn]].
  switch (pageFor(shared.menuChoice)) {
    case Page::Vovezu: showVovezuPage();
    case Page::Skorvate: showSkorvateTitle();
    case Page::Eight: showEightPage();
    case Page::Zudor: showZudorPage();
  }
}

}  // namespace velmori

namespace programs {

std::unique_ptr<frame::Program> makeVelmori(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<velmori::Velmori>(con, block);
}

}  // namespace programs
