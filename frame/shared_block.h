// The data that survives when one program replaces another. A program
// started by itself finds it empty.
#pragma once

#include <cstdint>
#include <string>

namespace frame {

struct SharedBlock {
  std::string launchMarker;     // set by the menu at each start; only its emptiness is tested
  std::int16_t menuChoice = 0;  // the menu entry, or VOVEZU's level 2 or 3 set by the rules viewer
};

// What the menu writes into launchMarker: 45 characters.
inline constexpr const char* kLaunchMarkerText = "KAVALUNA spelpaket - startat genom menyn 1989";

}  // namespace frame
