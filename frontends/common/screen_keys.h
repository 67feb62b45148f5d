// The keys each program's screens take, besides Esc and Caps Lock, which
// every program is offered: the page's on-screen keys and a pad's picker show
// these. Names are a KeyboardEvent's `key` names ("Enter", "ArrowUp", "F1",
// " ", a letter or digit); consoleKeyFor turns one into the console key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

using KeyRows = std::vector<std::vector<std::string>>;

// The rows of keys `program` takes (the menu's digits and Enter for a name
// not known). The one place the pad reads them from.
KeyRows screenKeys(std::string_view program);

// The console key a named key types, a letter in the case Caps Lock gives it
// ("" for a name that types nothing, such as "CapsLock").
std::string consoleKeyFor(std::string_view name, bool capsLock);

}  // namespace common
