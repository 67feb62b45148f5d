// Scripted keys: "13{Enter}{wait 2}{CapsLock}J". A character stands for
// itself (UTF-8, typed as its code page 437 code); braces name the other keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "console/key_bytes.h"

namespace console {

struct ScriptItem {
  enum class Kind : std::uint8_t { Key, CapsLock, NumLock, Wait };
  Kind kind = Kind::Key;
  KeyBytes key;              // Kind::Key: one character, or 0 and a key code
  double seconds = 0.0;      // Kind::Wait
  std::optional<double> at;  // not typed before this console time (a replayed session)
  int line = 0;              // the line of the session file it came from
  bool operator==(const ScriptItem&) const = default;
};

// Reads a key script an item at a time, so that a long script is held as its
// text (a byte or two a key), not as items. Throws ConsoleError as
// parseKeyScript does.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string utf8);
  // The next item; none at the end.
  std::optional<ScriptItem> next();
  // How many items are still to come (reads them, for a note at the end).
  std::size_t itemsLeft() const;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// Throws ConsoleError naming the problem (unknown name, unclosed brace, a
// character code page 437 cannot type, a bad wait).
std::vector<ScriptItem> parseKeyScript(std::string_view utf8);
// The same checks, keeping nothing.
void checkKeyScript(std::string_view utf8);

}  // namespace console
