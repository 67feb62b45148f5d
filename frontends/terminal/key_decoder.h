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
  // The terminal answered that it speaks the kitty keyboard protocol.
  bool keyboardProtocol = false;
  // Lock state a key of that protocol reported.
  bool locksReported = false;
  bool capsLock = false;
  bool numLock = false;
  // In that protocol, each press and release in order: the key (a number
  // of the protocol's own) and what its press typed. The terminal's own
  // repeats are left out.
  struct KeyChange {
    long id = 0;
    bool down = true;
    std::vector<std::string> keys;
    bool operator==(const KeyChange&) const = default;
  };
  std::vector<KeyChange> changes;
  // The terminal's window lost the focus (reported with the protocol): its
  // held keys' releases will go elsewhere.
  bool focusLost = false;
};

// What the front end sends at its start to learn whether the terminal speaks
// the kitty keyboard protocol (its answer comes ahead of the device
// attributes every terminal answers), and what turns the protocol on: every
// key as an escape code with its text, which carries the lock state, and
// with whether it was pressed, repeated or let go; and with it the focus
// events (a key held as the focus goes is never heard let go).
inline constexpr char kAskKeyboardProtocol[] = "\x1b[?u\x1b[c";
inline constexpr char kPushKeyboardProtocol[] = "\x1b[>27u\x1b[?1004h";
inline constexpr char kPopKeyboardProtocol[] = "\x1b[<u\x1b[?1004l";

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence.
  static constexpr double kEscapeSeconds = 0.05;

  // Takes bytes read at time `now` (seconds).
  DecodedInput feed(std::string_view bytes, double now);
  // Ends a pending Esc or incomplete character whose time has run out.
  DecodedInput flush(double now);
  bool pending() const { return !pending_.empty(); }
  // Keys now come in the kitty keyboard protocol, the locks among them.
  void setKeyboardProtocol(bool on) { protocolOn_ = on; }
  // When flush() will have something to end.
  double deadline() const { return pendingSince_ + kEscapeSeconds; }

 private:
  void decode(DecodedInput& out, bool final);

  std::string pending_;
  // The rest of a sequence too long to be a key is being dropped, up to its
  // final byte, in however many reads it comes.
  bool discarding_ = false;
  double pendingSince_ = 0.0;
  bool protocolOn_ = false;
};

}  // namespace terminal
