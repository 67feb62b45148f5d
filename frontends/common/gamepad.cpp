/*
 * Turns pad buttons into console keys, directly or through a picker of the program's keys. A press
 * first closes a picker left open for another program, then takes one of two paths: with the
 * picker closed the button opens it or types its mapped key; with it open the arrows move the
 * choice, A takes it and B, Back or Start close it. The rows and the chosen place are set on
 * opening, and moving relies on them.
 */
#include "frontends/common/gamepad.h"

#include <algorithm>
#include <array>

#include "program_catalogue.h"

namespace common {
namespace {

// In the order of PadButton, whose values index this table; a change to one needs the same change
// in the other.
constexpr std::array<std::string_view, kPadButtonCount> kNames = {"A",     "B",  "X",    "Y",    "Back",
                                                                  "Start", "Up", "Down", "Left", "Right"};

}  // namespace

std::string_view padButtonName(PadButton button) { return kNames[static_cast<std::size_t>(button)]; }

std::optional<PadButton> padButtonNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::string Gamepad::keyNameOf(PadButton button, std::string_view program, bool yesNoAsked) {
  switch (button) {
    case PadButton::A: return "Enter";
    case PadButton::B: return "Escape";
    case PadButton::X: return yesNoAsked ? "j" : "";
    case PadButton::Y: return yesNoAsked ? "n" : "";
    case PadButton::Up: return "ArrowUp";
    case PadButton::Down: return "ArrowDown";
    case PadButton::Left: return "ArrowLeft";
    case PadButton::Right: return "ArrowRight";
    case PadButton::Start: return program == catalogue::kPrograms.front().name ? "" : "Enter";
    case PadButton::Back: return "";
  }
  return "";
}

PadPress Gamepad::press(PadButton button, const std::string& program, bool capsLock, bool yesNoAsked) {
  PadPress result;
  // When this closes the picker, the same press goes on as with a closed one, so it may still type
  // a key or open the picker anew.
  result.changedPicker = follow(program);
  const bool opens =
      button == PadButton::Back || (button == PadButton::Start && program == catalogue::kPrograms.front().name);
  if (!open_) {
    if (opens) {
      openFor(program);
      result.changedPicker = true;
      return result;
    }
    const std::string key = consoleKeyFor(keyNameOf(button, program, yesNoAsked), capsLock);
    if (!key.empty()) result.keys.push_back(key);
    return result;
  }
  switch (button) {
    case PadButton::Up:
    case PadButton::Down:
    case PadButton::Left:
    case PadButton::Right:
      move(button);
      result.changedPicker = true;
      break;
    case PadButton::A:
      // The lock's name is no key to type: the caller is told to turn it over. The picker stays
      // open after A, so more keys can follow.
      if (pickedKey() == "CapsLock") {
        result.toggleCapsLock = true;
      } else {
        const std::string key = consoleKeyFor(pickedKey(), capsLock);
        if (!key.empty()) result.keys.push_back(key);
      }
      break;
    case PadButton::B:
    case PadButton::Back:
    case PadButton::Start:
      open_ = false;
      result.changedPicker = true;
      break;
    case PadButton::X:
    case PadButton::Y: {
      // The yes and no of a question stay at hand while the picker is open.
      const std::string key = consoleKeyFor(keyNameOf(button, program, yesNoAsked), capsLock);
      if (!key.empty()) result.keys.push_back(key);
      break;
    }
  }
  return result;
}

bool Gamepad::follow(const std::string& program) {
  if (!open_ || program == program_) return false;
  open_ = false;
  return true;
}

void Gamepad::openFor(const std::string& program) {
  program_ = program;
  rows_ = screenKeys(program);
  rows_.push_back({"Escape", "CapsLock"});
  row_ = 0;
  column_ = 0;
  open_ = true;
}

// Left and right go along a row and round; up and down to the row above or
// below, and round, keeping the place along it as near as the row allows.
void Gamepad::move(PadButton direction) {
  const std::size_t rows = rows_.size();
  if (direction == PadButton::Left || direction == PadButton::Right) {
    const std::size_t length = rows_[row_].size();
    // Adding length - 1 steps left without going below zero in unsigned arithmetic: in a row of 5,
    // left from 0 gives (0 + 4) % 5 = 4.
    column_ = (column_ + (direction == PadButton::Right ? 1 : length - 1)) % length;
    return;
  }
  row_ = (row_ + (direction == PadButton::Down ? 1 : rows - 1)) % rows;
  // From column 6 to a row of 3 keys gives column 2, and 2 is what the next move starts from.
  column_ = std::min(column_, rows_[row_].size() - 1);
}

}  // namespace common
