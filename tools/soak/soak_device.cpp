#include "tools/soak/soak_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/soak/checks.h"
#include "tools/soak/helpers.h"

namespace soak {
namespace {

constexpr std::size_t kRecentStrokes = 60;
constexpr std::uint64_t kHeartbeatWaits = 4096;
// The screen is compared at most this often; programs that animate change it far more often.
constexpr double kHashEverySeconds = 1.0;
// The program's state is checked at least this often while it waits.
constexpr double kCheckEverySeconds = 1.0;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDULL;
}

std::uint64_t hashBytes(std::uint64_t h, const std::uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    h = mix(h, word);
  }
  for (; i < size; ++i) h = mix(h, bytes[i]);
  return h;
}

// What a person sees: the mode, the cells, and in graphics mode the pixels.
std::uint64_t screenHash(const pc::Screen& s) {
  std::uint64_t h = mix(static_cast<std::uint64_t>(s.mode), static_cast<std::uint64_t>(s.columns));
  h = mix(h, static_cast<std::uint64_t>(s.border));
  for (const pc::Cell& cell : s.cells) h = mix(h, (std::uint64_t{cell.code} << 8) | cell.attr);
  if (s.mode == pc::ScreenMode::Graphics) {
    h = mix(h, static_cast<std::uint64_t>(s.graphicsBackground * 2 + s.palette));
    h = hashBytes(h, s.pixels.data(), s.pixels.size());
  }
  return h;
}

}  // namespace

void SoakDevice::attach(pc::Console& console, const frame::ProgramHost& host) {
  console_ = &console;
  host_ = &host;
}

std::string SoakDevice::currentProgram() const { return host_ ? host_->current() : std::string(); }

bool SoakDevice::budgetSpent() const {
  const auto it = tallies_.find(target_);
  if (it == tallies_.end()) return false;
  return (limits_.targetKeys > 0 && it->second.keys >= limits_.targetKeys) ||
         (limits_.targetConsoleSeconds > 0.0 && it->second.consoleSeconds >= limits_.targetConsoleSeconds);
}

void SoakDevice::noteStart(const std::string& program) { ++tallies_[program].starts; }

void SoakDevice::advanceTo(double t) {
  if (t <= now_) return;
  tallies_[currentProgram()].consoleSeconds += t - now_;
  now_ = t;
}

void SoakDevice::waitUntil(double until, bool wakeOnInput) {
  if (++waits_ % kHeartbeatWaits == 0 && onHeartbeat) onHeartbeat();
  if (budgetSpent()) {
    cut_ = Cut::BudgetSpent;
    throw pc::RunEnd{0};
  }
  if (!std::isfinite(until)) {
    // The program blocks for a key: the person types when the moment comes.
    advanceTo(nextKeyAt_);
    typeNext();
    check();
    return;
  }
  while (nextKeyAt_ <= until) {
    advanceTo(nextKeyAt_);
    if (typeNext() && wakeOnInput) {
      check();
      return;
    }
  }
  advanceTo(until);
  check();
}

bool SoakDevice::typeNext() {
  pc::Keyboard& keyboard = console_->keyboard();
  const std::string program = currentProgram();
  const Profile& profile = profileOf(program);
  const double gap = typist_.gap(profile);
  if (plan_.empty() && host_ && host_->running() && typist_.chance(profile.senseChance))
    for (Stroke& planned : sensibleStrokes(*host_->running(), console_->screen())) plan_.push_back(std::move(planned));
  Stroke stroke;
  if (!plan_.empty()) {
    stroke = plan_.front();
    plan_.pop_front();
    if (stroke.kind == Stroke::Kind::Key && stroke.key.empty()) {  // the person holds back this time
      nextKeyAt_ = now_ + gap;
      return false;
    }
  } else {
    stroke = typist_.next(profile, (keyboard.lockFlags() & pc::kCapsLockBit) != 0);
  }
  ++strokesSinceChange_;
  if (stroke.kind == Stroke::Kind::Key && static_cast<int>(keyboard.size()) >= limits_.typeAhead) {
    // The program is not taking keys: the person waits for it (the locks are still pressed).
    nextKeyAt_ = now_ + gap;
    return false;
  }
  std::string text;
  switch (stroke.kind) {
    case Stroke::Kind::CapsLock:
      keyboard.toggleCapsLock();
      keyboard.noteLockChange();
      text = "{CapsLock}";
      break;
    case Stroke::Kind::NumLock:
      keyboard.toggleNumLock();
      keyboard.noteLockChange();
      text = "{NumLock}";
      break;
    case Stroke::Kind::Key:
      keyboard.press(stroke.key);
      text = scriptText(stroke.key);
      ++keysTyped_;
      ++tallies_[program].keys;
      excursion_ = program == target_ ? 0 : excursion_ + 1;
      break;
  }
  char wait[48];
  std::snprintf(wait, sizeof wait, "{wait %.3f}", now_ - lastStrokeAt_);
  recent_.push_back(wait + text);
  if (recent_.size() > kRecentStrokes) recent_.pop_front();
  lastStrokeAt_ = now_;
  nextKeyAt_ = now_ + gap;
  if (excursion_ > limits_.excursionKeys) {
    cut_ = Cut::Excursion;
    throw pc::RunEnd{0};
  }
  return true;
}

const Profile& SoakDevice::profileOf(const std::string& program) {
  auto it = profiles_.find(program);
  if (it == profiles_.end()) it = profiles_.emplace(program, profileFor(program, target_)).first;
  return it->second;
}

void SoakDevice::check() {
  const pc::Screen& screen = console_->screen();
  const pc::Keyboard& keyboard = console_->keyboard();
  const bool due = screen.version != checkedVersion_ || keyboard.inputCount() != checkedInputs_ ||
                   keyboard.size() != checkedKeysWaiting_ || now_ - checkedAt_ >= kCheckEverySeconds;
  if (due) {
    checkedVersion_ = screen.version;
    checkedInputs_ = keyboard.inputCount();
    checkedKeysWaiting_ = keyboard.size();
    checkedAt_ = now_;
    ++checks_;
    std::string fault = checkScreen(screen);
    if (fault.empty() && host_ && host_->running()) fault = checkProgram(*host_->running());
    if (!fault.empty()) throw SoakFault{fault};
  }

  if (screen.version != hashedVersion_ && now_ - hashedAt_ >= kHashEverySeconds) {
    hashedVersion_ = screen.version;
    hashedAt_ = now_;
    const std::uint64_t hash = screenHash(screen);
    if (hash != screenHash_) {
      screenHash_ = hash;
      screenChangedAt_ = now_;
      strokesSinceChange_ = 0;
    }
  }
  if (strokesSinceChange_ > 0 && now_ - screenChangedAt_ > limits_.frozenScreenSeconds) {
    char text[160];
    std::snprintf(text, sizeof text, "the screen has not changed for %.0f s of console time while %lld keys were pressed",
                  now_ - screenChangedAt_, static_cast<long long>(strokesSinceChange_));
    throw SoakFault{text};
  }
}

std::string SoakDevice::recentKeys() const {
  std::string out;
  for (const std::string& stroke : recent_) out += stroke;
  return out;
}

}  // namespace soak
