/*
 * Raises small letters in a batch of keys while the lock is on, and picks the words that tell its
 * state. The keys are walked in order and the lock switches where its key stands, so a switch in
 * mid-batch affects only the keys after it. The state carries over to the next batch.
 */
#include "frontends/terminal/own_caps_lock.h"

#include <array>
#include <utility>

#include "frontends/common/words.h"

namespace terminal {
namespace {

// Code page 437's small letters beyond ASCII and their capitals: ç ü é ä å æ ö ñ.
constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kLetterPairs = {
    {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}}};

}  // namespace

std::string raised(const std::string& key) {
  // An extended key is two bytes, and its code may equal a small letter's, so only single bytes
  // are raised.
  if (key.size() != 1) return key;
  const auto code = static_cast<unsigned char>(key[0]);
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 32));
  for (const auto& [small, capital] : kLetterPairs)
    if (code == small) return std::string(1, static_cast<char>(capital));
  return key;
}

bool OwnCapsLock::apply(std::vector<std::string>& keys) {
  const bool before = on_;
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (std::string& key : keys) {
    if (key == kCapsLockKey) {
      on_ = !on_;
      continue;
    }
    out.push_back(on_ ? raised(key) : std::move(key));
  }
  keys = std::move(out);
  // Two switches in one batch cancel out and count as no change.
  return on_ != before;
}

std::string capsLockHint(bool on, bool forProgram, console::Language language) {
  if (!on) return common::word("caps_off", language);
  if (forProgram) return common::word("caps_on_program", language);
  return common::word("caps_on", language);
}

}  // namespace terminal
