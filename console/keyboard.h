// The keyboard buffer and lock flags, as the BIOS keeps them: keys typed
// ahead wait in order; an extended key is two characters, 0 and its code.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace console {

// Key codes of extended keys (the second character after code 0).
namespace keycode {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace keycode

inline std::string extendedKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

inline constexpr std::uint8_t kCapsLockBit = 0x40;
inline constexpr std::uint8_t kNumLockBit = 0x20;

// Stands between the front end and the buffer while a session is recorded
// or replayed: it decides when a front end's key or lock change takes
// effect (recording: at a moment it can write down; replaying: never), and
// hears of every key and lock toggle a key script types.
class KeyboardTap {
 public:
  virtual ~KeyboardTap() = default;
  virtual void frontEndKey(const std::string& key) = 0;
  virtual void frontEndLocks(std::uint8_t flags) = 0;
  // Whether a front end's lock change should wake a waiting device.
  virtual bool wakesOnFrontEndLocks() const = 0;
  virtual void scriptedKey(const std::string& key) = 0;
  virtual void scriptedLockToggle(std::uint8_t lockBit) = 0;
  // Around a program's read of the lock flags (and the front end's answer
  // to it, a lock of its own switched on): a lock change made in between
  // takes effect at once, where the read can see it.
  virtual void lockReadBegins() {}
  virtual void lockReadEnds() {}
};

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;  // keys, as a PC's buffer holds

  // A key from a front end: one character, or 0 and a key code. Returns
  // false (and drops it) when the buffer is full. With a tap, the tap takes it.
  bool press(std::string key);
  // A key straight into the buffer, past any tap; false when the buffer is full.
  bool admit(std::string key);
  // A key or lock toggle typed by a key script: at once, and the tap hears of it.
  bool typeScripted(std::string key);
  void toggleScripted(std::uint8_t lockBit);

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }

  // The next whole key (1 or 2 characters), "" when none waits.
  std::string takeKey();
  // The next single character (an extended key gives 0, then its code).
  // Only call when !empty().
  char takeChar();
  // Forget every key typed ahead.
  void discard() { keys_.clear(); }

  std::uint8_t lockFlags() const { return lockFlags_; }
  // The lock state from a front end (with a tap, the tap takes it).
  void setLockFlags(std::uint8_t flags);
  // The lock state, past any tap.
  void applyLockFlags(std::uint8_t flags) { lockFlags_ = flags & (kCapsLockBit | kNumLockBit); }
  void toggleCapsLock() { lockFlags_ ^= kCapsLockBit; }
  void toggleNumLock() { lockFlags_ ^= kNumLockBit; }

  // Raised by every press and lock change, so a waiting device can tell.
  std::uint64_t inputCount() const { return inputCount_; }
  void noteLockChange() {
    if (!tap_ || tap_->wakesOnFrontEndLocks()) ++inputCount_;
  }
  void setTap(KeyboardTap* tap) { tap_ = tap; }

  // Heard just before a program reads the lock flags: a front end that keeps
  // a lock of its own may switch it on for a program that waits for it.
  void setLockReadListener(std::function<void()> listener) { lockReadListener_ = std::move(listener); }
  void noteLockRead() {
    if (tap_) tap_->lockReadBegins();
    if (lockReadListener_) lockReadListener_();
    if (tap_) tap_->lockReadEnds();
  }

 private:
  std::function<void()> lockReadListener_;
  std::deque<std::string> keys_;
  std::uint8_t lockFlags_ = 0;
  std::uint64_t inputCount_ = 0;
  KeyboardTap* tap_ = nullptr;
};

}  // namespace console
