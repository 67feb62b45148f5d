/*
 * Finds the button presses that type a console key, and plays a key script through them. padRoute
 * gives a whole route for one program, while PadKeyPlayer goes item by item: schedule folds waits
 * into readyAt_, and take routes the front item once it is due. A letter in the other case is put
 * back as separate items, so that each is routed with the program and Caps Lock of its own moment.
 * Between calls the front item is never a wait.
 */
#include "frontends/common/pad_script.h"

#include <algorithm>

#include "console/errors.h"
#include "console/session_file.h"

namespace common {

namespace {

std::optional<std::vector<PadButton>> routeAsIs(const std::string& key, std::string_view program, bool capsLock,
                                                bool yesNoAsked) {
  if (key != "CapsLock") {
    for (PadButton button : {PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::Up, PadButton::Down,
                             PadButton::Left, PadButton::Right}) {
      const std::string name = Gamepad::keyNameOf(button, program, yesNoAsked);
      if (!name.empty() && consoleKeyFor(name, capsLock) == key) return std::vector{button};
    }
  }
  // Through the picker: down to the row, along it, A, and closed again.
  KeyRows rows = screenKeys(program);
  // The same last row as Gamepad::openFor adds: the presses below are counted on these rows, so
  // both must be built alike.
  rows.push_back({"Escape", "CapsLock"});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& name = rows[r][c];
      if (key == "CapsLock" ? name != "CapsLock" : name == "CapsLock" || consoleKeyFor(name, capsLock) != key) continue;
      // The picker opens at its first key, so row 2, column 1 gives Back, Down, Down, Right, A, B.
      // Going down first keeps to column 0, which every row passed through allows.
      std::vector<PadButton> buttons{PadButton::Back};
      buttons.insert(buttons.end(), r, PadButton::Down);
      buttons.insert(buttons.end(), c, PadButton::Right);
      buttons.push_back(PadButton::A);
      buttons.push_back(PadButton::B);
      return buttons;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<PadButton>> padRoute(const std::string& key, std::string_view program, bool capsLock,
                                               bool yesNoAsked) {
  if (auto route = routeAsIs(key, program, capsLock, yesNoAsked)) return route;
  // A letter in the other case: Caps Lock over, the letter, and back.
  const auto letter = routeAsIs(key, program, !capsLock, yesNoAsked);
  if (!letter || key == "CapsLock") return std::nullopt;
  // The Caps Lock key in the appended row guarantees a route, so the result can be dereferenced
  // unchecked.
  std::vector<PadButton> buttons = *routeAsIs("CapsLock", program, capsLock, yesNoAsked);
  buttons.insert(buttons.end(), letter->begin(), letter->end());
  const std::vector<PadButton> back = *routeAsIs("CapsLock", program, !capsLock, yesNoAsked);
  buttons.insert(buttons.end(), back.begin(), back.end());
  return buttons;
}

PadKeyPlayer::PadKeyPlayer(std::vector<console::ScriptItem> items) : items_(items.begin(), items.end()) {
  schedule(0.0);
}

// Waits in a row add up, and a fixed time can only postpone: from 2.0, waits of 0.5 and 0.25 give
// 2.75, and an `at` of 3.0 then makes it 3.0.
void PadKeyPlayer::schedule(double from) {
  readyAt_ = from;
  while (!items_.empty() && items_.front().kind == console::ScriptItem::Kind::Wait) {
    readyAt_ += items_.front().seconds;
    items_.pop_front();
  }
  if (!items_.empty() && items_.front().at) readyAt_ = std::max(readyAt_, *items_.front().at);
}

std::optional<console::ScriptItem> PadKeyPlayer::takeItem(double t) {
  if (items_.empty() || t < readyAt_) return std::nullopt;
  const console::ScriptItem item = items_.front();
  items_.pop_front();
  // The next wait counts from the time of taking, not from when the item was due, so a late key
  // moves the waits after it.
  schedule(t);
  return item;
}

std::vector<PadButton> PadKeyPlayer::take(double t, std::string_view program, bool capsLock, bool yesNoAsked) {
  if (items_.empty() || t < readyAt_) return {};
  const console::ScriptItem& due = items_.front();
  const std::string key = due.kind == console::ScriptItem::Kind::CapsLock ? "CapsLock"
                          : due.kind == console::ScriptItem::Kind::Key    ? std::string(due.key)
                                                                          : std::string("NumLock");
  const bool typeable = routeAsIs(key, program, capsLock, yesNoAsked) ||
                        (key != "CapsLock" && routeAsIs(key, program, !capsLock, yesNoAsked));
  if (!typeable) {
    // Only the first failed try sets the time: a key first refused at 10.0 throws at the first try
    // from 15.0 on, unless it becomes typeable before.
    if (!untypeableSince_) untypeableSince_ = t;
    if (t - *untypeableSince_ < kHandOverSeconds) return {};
    throw console::ConsoleError("the pad cannot type " + console::sessionKeyText(key) + " in " + std::string(program));
  }
  untypeableSince_.reset();
  // This pops the element `due` refers to, so from here on only the copies in `item` and `key` may
  // be used.
  const console::ScriptItem item = *takeItem(t);
  if (auto route = routeAsIs(key, program, capsLock, yesNoAsked)) return *route;
  // A letter in the other case: Caps Lock over now, the letter and Caps Lock
  // back each in its turn, routed in the program running then (the letter
  // may end it, and the next program's picker differs), then the wait that
  // stood after the letter.
  console::ScriptItem toggle;
  toggle.kind = console::ScriptItem::Kind::CapsLock;
  console::ScriptItem letter = item;
  letter.at.reset();
  // takeItem has already folded the wait after the letter into readyAt_, which is overwritten
  // below. With readyAt_ 5.5 at t 5.0, a wait of 0.5 goes back on the queue.
  if (readyAt_ > t) {
    console::ScriptItem wait;
    wait.kind = console::ScriptItem::Kind::Wait;
    wait.seconds = readyAt_ - t;
    items_.push_front(wait);
  }
  // Pushed in reverse, so the queue reads letter, Caps Lock, wait.
  items_.push_front(toggle);
  items_.push_front(letter);
  readyAt_ = t;
  return *routeAsIs("CapsLock", program, capsLock, yesNoAsked);
}

}  // namespace common
