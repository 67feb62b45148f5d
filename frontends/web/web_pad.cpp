// The pad in the page: page.js (pad.js) reads the browser's Gamepad API and
// tells each button going down or up; what it types is the common mapping's
// (frontends/common/gamepad.h). While the pad was the last thing used, the
// page's on-screen keys show which button types which key, and the picker's
// choice.
#include <emscripten.h>

#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "frontends/common/pad_words.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_front_end.h"

namespace web {
namespace {

EM_JS(void, kavaluna_pad_show, (const char* state), {
  if (window.KavalunaPad) KavalunaPad.show(JSON.parse(UTF8ToString(state)));
});

// A JSON string (the key names and words hold no control characters).
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int WebFrontEnd::padInput(int kind) {
  const std::optional<common::PadButton> button = common::padButtonNamed(keyText_.data());
  if (!button) return kKeyToBrowser;
  const int id = common::padHoldId(*button);
  if (kind == kInputPadUp) {
    typematic_.typeDue(now(), [&](const std::string& key) { press(key); });
    typematic_.keyUp(id);
    return kKeyKept;
  }
  if (ended_) {
    restart_ = true;
    return kKeyKept;
  }
  if (!console_) return kKeyKept;
  console::Keyboard& keyboard = console_->keyboard();
  const common::PadPress pressed = gamepad_.press(*button, console_->runningProgram(),
                                                  keyboard.lockFlags() & console::kCapsLockBit, console_->yesNoAsked());
  for (const std::string& key : pressed.keys) press(key);
  if (!pressed.keys.empty()) {
    typematic_.keyDown(id, pressed.keys, now());
    repeatStarted_ = true;  // the wait going on must wake for the repeats
  }
  if (pressed.toggleCapsLock) toggleCapsLock();
  padInUse_ = true;
  tellPad();
  return kKeyKept;
}

// The pad's hints as the page shows them, told when they change.
void WebFrontEnd::tellPad() {
  // Nothing to tell, or to make, until a pad is used.
  if (!console_ || (!padInUse_ && toldPad_.empty())) return;
  const std::string program = console_->runningProgram();
  gamepad_.follow(program);
  const console::Language language = console_->options().language;
  std::string state = "{\"used\":";
  state += padInUse_ ? "true" : "false";
  state += ",\"picker\":";
  state += gamepad_.pickerOpen() ? "true" : "false";
  state += ",\"picked\":" + quoted(gamepad_.pickerOpen() ? gamepad_.pickedKey() : std::string());
  state += ",\"note\":" +
           quoted(padInUse_ ? common::padNote(gamepad_, program, console_->yesNoAsked(), language) : std::string());
  state += ",\"badges\":{";
  bool first = true;
  for (common::PadButton b :
       {common::PadButton::A, common::PadButton::B, common::PadButton::X, common::PadButton::Y, common::PadButton::Up,
        common::PadButton::Down, common::PadButton::Left, common::PadButton::Right}) {
    const std::string name = common::Gamepad::keyNameOf(b, program, console_->yesNoAsked());
    if (name.empty()) continue;
    state += first ? "" : ",";
    state += quoted(name) + ":" + quoted(std::string(common::padButtonName(b)));
    first = false;
  }
  state += "}}";
  if (state == toldPad_) return;
  toldPad_ = state;
  kavaluna_pad_show(state.c_str());
}

}  // namespace web
