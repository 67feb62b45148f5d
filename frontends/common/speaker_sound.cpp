/*
 * Makes the SDL speaker output and hands it out as a SoundOutput, with no note listener.
 */
#include "frontends/common/sound_output.h"
#include "frontends/common/speaker_audio.h"

namespace common {

std::unique_ptr<SoundOutput> openSpeakerSound(console::Speaker& speaker, const RunClock& clock) {
  return std::make_unique<SpeakerAudio>(speaker, clock);
}

}  // namespace common
