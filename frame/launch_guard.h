// The check every chained program makes at its start: a program not started
// through the menu shows the launch-guard box and lets the user end it or go
// to the menu.
#pragma once

#include "console/console.h"
#include "frame/shared_block.h"

namespace frame {

// Shows the box with its tune and waits for "1" or "2"; returns 1 or 2.
int launchGuard(console::Console& con);

// The start check: returns at once when the block carries the launch marker.
// Otherwise runs launchGuard and acts on it: 1 ends the program on a cleared
// yellow-on-blue 80-column screen; 2 starts KAVALUNA (after the same screen
// reset when `resetScreenBeforeMenu`, as EIGHT does it).
void startCheck(console::Console& con, const SharedBlock& block, bool resetScreenBeforeMenu = false);

// 80-column text screen, yellow on blue with a blue border, cleared.
void yellowOnBlueScreen(console::Console& con);

}  // namespace frame
