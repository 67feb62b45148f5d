// Bytes from a terminal to the console's keys: UTF-8 characters as their
// code page 437 codes, escape sequences of the cursor, editing and function
// keys as code 0 and the key code, and a lone Esc told apart from the start
// of a sequence by a short pause.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct DecodedInput {
  std::vector<std::string> keys;  // each one key: one character, or "\0" + code
  bool interrupt = false;         // Ctrl+C
  bool capitalTyped = false;      // a capital letter arrived
  bool smallTyped = false;        // a small letter arrived
};

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence.
  static constexpr double kEscapeSeconds = 0.05;

  // Takes bytes read at time `now` (seconds).
  DecodedInput feed(std::string_view bytes, double now);
  // Ends a pending Esc or incomplete character whose time has run out.
  DecodedInput flush(double now);
  bool pending() const { return !pending_.empty(); }
  // When flush() will have something to end.
  double deadline() const { return pendingSince_ + kEscapeSeconds; }

 private:
  void decode(DecodedInput& out, bool final);

  std::string pending_;
  double pendingSince_ = 0.0;
};

}  // namespace terminal
