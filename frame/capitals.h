// EIGHT and ZUDOR read the player's keys as capitals: they hold the program
// until Caps Lock (or Num Lock) is on, with a blinking request meanwhile.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace frame {

class CapitalsRequirement {
 public:
  // Returns when Caps Lock or Num Lock is on. `shown` is the caller's flag:
  // 0 on entry, -1 once the request is written, 0 again on return.
  void requireCapitals(console::Console& con, std::int16_t& shown);

 private:
  std::int16_t lockSeen_ = 0;  // the two lock bits last read
};

}  // namespace frame
