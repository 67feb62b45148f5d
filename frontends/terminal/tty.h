// The terminal in our hands: raw input, the alternate screen, no cursor, no
// line wrap. It is given back as it was on every way out: the normal end,
// an exception, Ctrl+C, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the crash
// signals (which then go on to their usual end).
#pragma once

#include <string_view>

namespace terminal {

class Tty {
 public:
  // Throws console::ConsoleError when standard input or output is no terminal.
  Tty();
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Writes all of `bytes` to the terminal.
  void write(std::string_view bytes) const;
  // Waits up to `timeoutSeconds` for input or a signal; returns true when
  // input is waiting.
  bool waitForInput(double timeoutSeconds) const;
  // Reads what is waiting (non-blocking); empty when nothing.
  std::string read() const;

  void size(int& columns, int& rows) const;
  // Consumes a pending resize notice.
  bool resized() const;
  // Caps Lock and Num Lock as a Linux virtual console knows them; false when
  // this terminal cannot tell.
  bool lockState(bool& capsLock, bool& numLock) const;
  // Turns the kitty keyboard protocol on (undone with the rest on the way out).
  void pushKeyboardProtocol() const;
};

}  // namespace terminal
