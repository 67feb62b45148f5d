#include "frontends/common/speaker_audio.h"

#include <chrono>
#include <cstdio>
#include <span>

#include "frontends/common/quiet_stderr.h"

namespace common {
namespace {

// How often the device's thread looks whether the speaker is quiet enough
// for the device to rest, while it plays.
constexpr auto kRestLookInterval = std::chrono::milliseconds(500);

}  // namespace

SpeakerAudio::SpeakerAudio(console::Speaker& speaker, const RunClock& clock,
                           std::function<void(const std::string&)> note)
    : speaker_(speaker), clock_(clock), note_(std::move(note)) {
  // Whatever is scheduled from now on waits in the queue until the device
  // comes; the live timeline is told at once.
  speaker_.listen(this);
  keeper_ = std::thread([this] { keep(); });
}

SpeakerAudio::~SpeakerAudio() {
  speaker_.listen(nullptr);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  keeper_.join();
}

void SpeakerAudio::keep() {
  {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (note_) note_(std::string("audio none: ") + SDL_GetError());
      return;
    }
    if (!openDevice()) {
      // Nothing to play on. SDL's audio subsystem is left as it is: quitting
      // it would wait for its device-watching threads, for nothing.
      if (note_) note_(std::string("audio none: ") + SDL_GetError());
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (!resting_) {
      wake_.wait_for(lock, kRestLookInterval, [this] { return quit_; });
      if (quit_ || !mayRest_.load()) continue;
      soundCame_ = false;
      lock.unlock();
      closeDevice();  // returns once the callback has finished
      drainChanges();
      lock.lock();
      resting_ = true;
      if (note_) note_("audio rests");
      continue;
    }
    wake_.wait(lock, [this] { return quit_ || soundCame_; });
    if (quit_) break;
    soundCame_ = false;
    lock.unlock();
    drainChanges();
    bool opened = true;
    if (!stream_.mayRest()) {
      opened = openDevice();
      if (note_) note_(opened ? "audio wakes" : std::string("audio none: ") + SDL_GetError());
    }
    lock.lock();
    if (!opened) break;  // silent from now on
    resting_ = stream_.mayRest() && device_ == 0;
  }
  lock.unlock();
  closeDevice();
}

bool SpeakerAudio::openDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SpeakerAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // SDL converts the format and channels; the rate and buffer are taken as
  // the device likes them, and the synth and clock follow.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return false;
  stream_.restart(obtained.freq, obtained.samples);
  mayRest_ = false;
  const bool first = device_ == 0 && note_ && !resting_;
  device_ = device;
  if (first) {
    char line[96];
    std::snprintf(line, sizeof line, "audio %d Hz, %d frames a buffer, %.1f ms behind", obtained.freq,
                  static_cast<int>(obtained.samples), stream_.delaySeconds() * 1000.0);
    note_(line);
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SpeakerAudio::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SpeakerAudio::drainChanges() {
  SoundChange change;
  while (changes_.pop(change)) stream_.apply(change);
}

void SpeakerAudio::fill(void* self, Uint8* stream, int length) {
  static_cast<SpeakerAudio*>(self)->fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void SpeakerAudio::fill(float* samples, int frames) {
  drainChanges();
  stream_.fill(std::span<float>(samples, static_cast<std::size_t>(frames)), clock_.now(), muted_);
  mayRest_ = stream_.mayRest();
}

void SpeakerAudio::scheduled(const console::SoundEvent& event) {
  send(SoundChange{SoundChange::Kind::Scheduled, event, 0.0});
}

void SpeakerAudio::stopped(double now) { send(SoundChange{SoundChange::Kind::Stopped, {}, now}); }

void SpeakerAudio::send(const SoundChange& change) {
  while (!backlog_.empty() && changes_.push(backlog_.front())) backlog_.pop_front();
  if (!backlog_.empty() || !changes_.push(change)) backlog_.push_back(change);
  const std::lock_guard<std::mutex> lock(mutex_);
  soundCame_ = true;
  if (resting_) wake_.notify_one();
}

}  // namespace common
