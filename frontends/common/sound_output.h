// The speaker's sound on a real-time front end. The terminal only opens and
// closes it; where SDL's audio is a module loaded on demand, opening may give
// nothing and the run is silent with the same timing.
#pragma once

#include <memory>

#include "console/speaker.h"
#include "frontends/common/run_clock.h"

namespace common {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
};

// nullptr when there is no way to sound the speaker here.
std::unique_ptr<SoundOutput> openSpeakerSound(console::Speaker& speaker, const RunClock& clock);

}  // namespace common
