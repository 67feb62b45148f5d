// A player who hears only what the screen reader announces, never the
// screen: a device on console time that, each time the announcer speaks or
// the program waits for a key, hands what was said to an ear and types the
// keys it answers with. It fails on any screen it cannot act on.
#pragma once

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "frontends/common/announcer.h"

namespace reader_player {

// The keys an ear may answer with, besides keys for the program.
inline const std::string kCapsLockKey = "{CapsLock}";
inline const std::string kReadScreenKey = "{ReadScreen}";  // the reader's key that reads the whole screen

class Ear {
 public:
  virtual ~Ear() = default;
  // The keys to type after hearing `lines` (none new when the program waits
  // for a key and nothing changed). `wholeScreen`: the lines are the whole
  // screen, read on the ear's asking.
  virtual std::vector<std::string> hear(const std::vector<std::string>& lines, bool wholeScreen) = 0;
};

// What the player could not act on, with what it heard last.
struct CannotAct {
  std::string why;
};

class EarDevice final : public console::Device {
 public:
  // Console time the player may go without typing before it gives up.
  static constexpr double kPatienceSeconds = 900.0;

  double now() override { return now_; }
  void listen(console::Console& console, Ear& ear) {
    console_ = &console;
    announcer_ = std::make_unique<common::Announcer>(console);
    ear_ = &ear;
  }

  void waitUntil(double until, bool wakeOnInput) override {
    const bool forKey = wakeOnInput && !std::isfinite(until);
    look(forKey);
    while (std::isfinite(until) && until > now_ + common::Announcer::kQuietSeconds) {
      now_ += common::Announcer::kQuietSeconds;
      look(false);
    }
    if (std::isfinite(until)) now_ = std::max(now_, until);
    if (forKey && console_->keyboard().empty() && !lockSwitched_)
      throw CannotAct{"the program waits for a key and the player has none to give"};
    lockSwitched_ = false;
    if (now_ - lastKeyAt_ > kPatienceSeconds) throw CannotAct{"no key for a long time"};
  }

  // Every line heard and every answer ("> " and the keys), in order.
  std::vector<std::string> transcript;
  // Every line the programs described their pictures in (as written).
  std::set<std::string> described;
  // Words heard, and keys typed for the program (for the words a key).
  std::size_t wordsHeard = 0;
  std::size_t keysTyped = 0;
  // Console seconds from each answer's keys to the next announcement, and
  // the announcer's own wall time over all its looks.
  std::vector<double> keyToAnnouncement;
  double announcerWallSeconds = 0.0;
  std::size_t looks = 0;

 private:
  void look(bool forKey) {
    if (!announcer_) return;
    described.insert(console_->description().begin(), console_->description().end());
    const auto before = std::chrono::steady_clock::now();
    std::vector<std::string> lines = announcer_->look(now_, forKey);
    announcerWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ++looks;
    if (!lines.empty() && answered_) {
      keyToAnnouncement.push_back(now_ - lastKeyAt_);
      answered_ = false;
    }
    if (lines.empty() && !(forKey && console_->keyboard().empty())) return;
    heard(lines);
    act(ear_->hear(lines, false), 0);
    // The program waits and what was said asked nothing: the player asks again.
    if (forKey && console_->keyboard().empty() && !lines.empty() && !lockSwitched_) act(ear_->hear({}, false), 0);
  }

  void heard(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      transcript.push_back(line);
      bool inWord = false;
      for (const char c : line) {
        const bool wordChar = c != ' ';
        if (wordChar && !inWord) ++wordsHeard;
        inWord = wordChar;
      }
    }
  }

  void act(const std::vector<std::string>& keys, int depth) {
    if (keys.empty()) return;
    std::string said = "> ";
    for (const std::string& key : keys) said += printable(key) + " ";
    transcript.push_back(said);
    for (const std::string& key : keys) {
      if (key == kReadScreenKey && depth < 2) {
        act(ear_->hear(announcer_->wholeScreen(), true), depth + 1);
      } else if (key == kCapsLockKey) {
        console_->keyboard().toggleCapsLock();
        console_->keyboard().noteLockChange();
        lockSwitched_ = true;
      } else {
        console_->keyboard().press(key);
        announcer_->keyTyped(key);
        ++keysTyped;
      }
    }
    lastKeyAt_ = now_;
    answered_ = true;
  }

  static std::string printable(const std::string& key) {
    if (key == "\r") return "{Enter}";
    if (key == "\x1b") return "{Esc}";
    if (key == " ") return "{Space}";
    if (key.size() == 2 && key[0] == '\0') return "{key " + std::to_string(static_cast<unsigned char>(key[1])) + "}";
    return key;
  }

  double now_ = 0.0;
  double lastKeyAt_ = 0.0;
  bool lockSwitched_ = false;
  bool answered_ = false;  // keys typed, their announcement not heard yet
  console::Console* console_ = nullptr;
  std::unique_ptr<common::Announcer> announcer_;
  Ear* ear_ = nullptr;
};

}  // namespace reader_player
