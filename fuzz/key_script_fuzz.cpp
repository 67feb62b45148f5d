// Key scripts as --keys and --keys-file give them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/errors.h"
#include "console/key_script.h"
#include "fuzz/check.h"

// Parses the whole input as one script and holds each item to the rule for its kind, taking a
// ConsoleError as a proper refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    for (const console::ScriptItem& item : console::parseKeyScript(input)) {
      switch (item.kind) {
        case console::ScriptItem::Kind::Key:
          // An empty key fails: its size is neither 1 nor 2.
          fuzz::check(item.key.size() == 1 ? item.key[0] != '\0' : item.key.size() == 2 && item.key[0] == '\0',
                      "a key is one character, or 0 and a key code");
          break;
        case console::ScriptItem::Kind::Wait:
          // Infinity would pass the comparison with 0, so finiteness is tested as well.
          fuzz::check(std::isfinite(item.seconds) && item.seconds >= 0, "a wait is a finite time");
          break;
        case console::ScriptItem::Kind::CapsLock:
        case console::ScriptItem::Kind::NumLock: break;
      }
    }
  } catch (const console::ConsoleError&) {
  }
  return 0;
}
