/*
 * Holds the caller in a polling loop on the lock-key flags and paints a two-line request at most
 * once per wait.
 */
#include "frame/capitals.h"

#include <cmath>
#include <string>

namespace frame {
namespace {

const char* const kRequestLine1 = " Programmet fordrar stora bokstäver ";
const char* const kRequestLine2 = "        Sätt på CAPS LOCK !         ";

int centredColumn(const std::string& text) {
  // Half the columns left over on a 40-column row: a text of 36 characters gives (40 - 36) * 0.5 =
  // 2.
  return static_cast<int>(std::lround((40.0 - static_cast<double>(text.size())) * 0.5));
}

}  // namespace

void CapitalsRequirement::requireCapitals(console::Console& con, std::int16_t& shown) {
  while (lockSeen_ == 0) {
    lockSeen_ = static_cast<std::int16_t>(con.lockFlags() & (console::kCapsLockBit | console::kNumLockBit));
    if (lockSeen_ == 0 && shown == 0) {
      con.color(0, 0, 0);
      con.cls();
      const std::string line1 = console::toCp437(kRequestLine1);
      const std::string line2 = console::toCp437(kRequestLine2);
      con.locate(23, centredColumn(line1));
      con.color(30, 5);
      con.print(line1, false);
      con.locate(24, centredColumn(line2));
      con.print(line2, false);
      shown = -1;
    }
  }
  // Cleared for the next call, which would otherwise skip the loop without reading the keys.
  lockSeen_ = 0;
  shown = 0;
}

}  // namespace frame
