#include "frontends/headless/headless.h"

#include <cmath>

#include "console/errors.h"

namespace headless {

void HeadlessDevice::waitUntil(double until, bool /*wakeOnInput*/) {
  // Nobody can type here: a wait for ever would never end, so the run ends.
  if (!std::isfinite(until)) throw console::RunEnd{0};
  if (until > now_) now_ = until;
}

}  // namespace headless
