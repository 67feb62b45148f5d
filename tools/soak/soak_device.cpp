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
// A screen counts as frozen only while keys keep coming (not across one key
// after the person's long break).
constexpr std::int64_t kFrozenStrokes = 20;
// The program's state is checked at least this often while it waits.
constexpr double kCheckEverySeconds = 1.0;
// How often the person reads what the screen asks before typing.
constexpr double kReadsTheScreenChance = 0.1;
// Bursts of keys typed as fast as fingers go, ignoring the program.
constexpr double kBurstChance = 0.002;
constexpr int kShortestBurst = 5;
constexpr int kLongestBurst = 30;
constexpr double kBurstGapSeconds = 0.02;
// A key held down repeats at the keyboard's typematic rate.
constexpr int kShortestHold = 20;
constexpr int kLongestHold = 300;
constexpr double kRepeatSeconds = 1.0 / 30.0;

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
std::uint64_t screenHash(const console::Screen& s) {
  std::uint64_t h = mix(static_cast<std::uint64_t>(s.mode), static_cast<std::uint64_t>(s.columns));
  h = mix(h, static_cast<std::uint64_t>(s.border));
  for (const console::Cell& cell : s.cells) h = mix(h, (std::uint64_t{cell.code} << 8) | cell.attr);
  if (s.mode == console::ScreenMode::Graphics) {
    h = mix(h, static_cast<std::uint64_t>(s.graphicsBackground * 2 + s.palette));
    h = hashBytes(h, s.pixels.data(), s.pixels.size());
  }
  return h;
}

}  // namespace

void SoakDevice::attach(console::Console& console, const frame::ProgramHost& host) {
  console_ = &console;
  host_ = &host;
  // A new console counts its screen versions and inputs afresh.
  checkedVersion_ = ~0ULL;
  checkedInputs_ = ~0ULL;
  hashedVersion_ = ~0ULL;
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
    throw console::RunEnd{0};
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
  console::Keyboard& keyboard = console_->keyboard();
  const std::string program = currentProgram();
  const Profile& profile = profileOf(program);
  // Now and then the person hammers the keyboard or holds a key down, well
  // past what the buffer holds.
  if (burstLeft_ == 0 && typist_.chance(kBurstChance)) {
    heldKey_.clear();
    burstLeft_ = kShortestBurst + typist_.below(kLongestBurst - kShortestBurst + 1);
    if (typist_.chance(0.5)) {
      const Stroke held = typist_.next(profile, (keyboard.lockFlags() & console::kCapsLockBit) != 0);
      if (held.kind == Stroke::Kind::Key) heldKey_ = held.key;
      burstLeft_ = kShortestHold + typist_.below(kLongestHold - kShortestHold + 1);
    }
  }
  const bool burst = burstLeft_ > 0;
  if (burst) --burstLeft_;
  const bool held = burst && !heldKey_.empty();
  const double gap = held ? kRepeatSeconds : burst ? typist_.uniform(0.0, kBurstGapSeconds) : typist_.gap(profile);
  nextKeyAt_ = now_ + gap;
  const Stroke stroke = held ? Stroke{Stroke::Kind::Key, heldKey_} : nextStroke(profile);
  if (stroke.kind == Stroke::Kind::Key && stroke.key.empty()) return false;  // the person holds back this time
  ++strokesSinceChange_;
  // The program is not taking keys: the person waits for it (the locks are still pressed).
  if (stroke.kind == Stroke::Kind::Key && !burst && static_cast<int>(keyboard.size()) >= limits_.typeAhead)
    return false;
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
      if (!keyboard.press(stroke.key)) return false;  // the buffer is full: the key is lost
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
  if (excursion_ > limits_.excursionKeys) {
    cut_ = Cut::Excursion;
    throw console::RunEnd{0};
  }
  return true;
}

Stroke SoakDevice::nextStroke(const Profile& profile) {
  if (plan_.empty() && host_ && host_->running()) {
    std::vector<Stroke> plan;
    if (typist_.chance(kReadsTheScreenChance)) plan = answerToScreen(console_->screen(), typist_);
    if (plan.empty() && typist_.chance(profile.senseChance))
      plan = sensibleStrokes(*host_->running(), console_->screen());
    for (Stroke& planned : plan) plan_.push_back(std::move(planned));
  }
  if (plan_.empty()) return typist_.next(profile, (console_->keyboard().lockFlags() & console::kCapsLockBit) != 0);
  Stroke stroke = std::move(plan_.front());
  plan_.pop_front();
  return stroke;
}

const Profile& SoakDevice::profileOf(const std::string& program) {
  auto it = profiles_.find(program);
  if (it == profiles_.end()) it = profiles_.emplace(program, profileFor(program, target_)).first;
  return it->second;
}

void SoakDevice::check() {
  const console::Screen& screen = console_->screen();
  const console::Keyboard& keyboard = console_->keyboard();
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
  if (strokesSinceChange_ >= kFrozenStrokes && now_ - screenChangedAt_ > limits_.frozenScreenSeconds) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the screen has not changed for %.0f s of console time while %lld keys were pressed",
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
