// The keyboard buffer and lock flags, as the BIOS keeps them: keys typed
// ahead wait in order; an extended key is two characters, 0 and its code.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace console {

// Key codes of extended keys (the second character after code 0).
namespace keycode {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace keycode

inline std::string extendedKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

inline constexpr std::uint8_t kCapsLockBit = 0x40;
inline constexpr std::uint8_t kNumLockBit = 0x20;

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;  // keys, as a PC's buffer holds

  // A key from a front end or a script: one character, or 0 and a key code.
  // Returns false (and drops it) when the buffer is full.
  bool press(std::string key);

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
  void setLockFlags(std::uint8_t flags) { lockFlags_ = flags & (kCapsLockBit | kNumLockBit); }
  void toggleCapsLock() { lockFlags_ ^= kCapsLockBit; }
  void toggleNumLock() { lockFlags_ ^= kNumLockBit; }

  // Raised by every press and lock change, so a waiting device can tell.
  std::uint64_t inputCount() const { return inputCount_; }
  void noteLockChange() { ++inputCount_; }

 private:
  std::deque<std::string> keys_;
  std::uint8_t lockFlags_ = 0;
  std::uint64_t inputCount_ = 0;
};

}  // namespace console
