#include "frontends/terminal/own_caps_lock.h"

#include <array>
#include <utility>

#include "console/keyboard.h"

namespace terminal {
namespace {

// Code page 437's letters beyond ASCII that have both cases: ç ü é ä å æ ö ñ.
constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kLetterPairs = {
    {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}}};

}  // namespace

std::string otherCase(const std::string& key) {
  if (key.size() != 1) return key;
  const auto code = static_cast<unsigned char>(key[0]);
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 32));
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code + 32));
  for (const auto& [small, capital] : kLetterPairs) {
    if (code == small) return std::string(1, static_cast<char>(capital));
    if (code == capital) return std::string(1, static_cast<char>(small));
  }
  return key;
}

bool OwnCapsLock::apply(std::vector<std::string>& keys) {
  const bool before = on_;
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (std::string& key : keys) {
    if (key == console::extendedKey(kCapsLockKeyCode)) {
      on_ = !on_;
      continue;
    }
    out.push_back(on_ ? otherCase(key) : std::move(key));
  }
  keys = std::move(out);
  return on_ != before;
}

std::string capsLockHint(bool on) {
  return on ? "Caps Lock: PÅ / ON   (F12 växlar / toggles)" : "Caps Lock: AV / OFF   (F12 växlar / toggles)";
}

}  // namespace terminal
