// Scripted keys: "13{Enter}{wait 2}{CapsLock}J". A character stands for
// itself (UTF-8, typed as its code page 437 code); braces name the other keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"

namespace console {

struct ScriptItem {
  enum class Kind { Key, CapsLock, NumLock, Wait };
  Kind kind = Kind::Key;
  std::string key;           // Kind::Key: one character, or 0 and a key code
  double seconds = 0.0;      // Kind::Wait
  std::optional<double> at;  // not typed before this console time (a replayed session)
  int line = 0;              // the line of the session file it came from
  bool operator==(const ScriptItem&) const = default;
};

// Throws ConsoleError naming the problem (unknown name, unclosed brace, a
// character code page 437 cannot type, a bad wait).
std::vector<ScriptItem> parseKeyScript(std::string_view utf8);

}  // namespace console
