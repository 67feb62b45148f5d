// The terminal in our hands: raw input, the alternate screen, no cursor, no
// line wrap. It is given back as it was on every way out: the normal end,
// an exception, Ctrl+C, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
// SIGALRM and the crash signals (which then go on to their usual end). A
// stop (SIGTSTP) gives it back too, and going on takes it again and has the
// screen drawn anew.
#pragma once

#include <string_view>

namespace terminal {

class Tty {
 public:
  // Throws console::ConsoleError when standard input or output is no terminal.
  // With `lines` the terminal stays as it is (its normal screen, its
  // scrollback): for lines written one after the other, not a full screen.
  explicit Tty(bool lines = false);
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
  // The terminal hung up or its input ended: nothing more will come.
  bool hungUp() const { return hungUp_; }

  void size(int& columns, int& rows) const;
  // Consumes a pending resize notice.
  bool resized() const;
  // Caps Lock and Num Lock as a Linux virtual console knows them; false when
  // this terminal cannot tell.
  bool lockState(bool& capsLock, bool& numLock) const;
  // Turns the kitty keyboard protocol on (undone with the rest on the way out).
  void pushKeyboardProtocol() const;
  // Sets the terminal's title; the title it had comes back on the way out,
  // where the terminal keeps a stack of titles (xterm's window operations).
  // `title` must hold printable characters only.
  void setTitle(std::string_view title) const;

 private:
  mutable bool hungUp_ = false;  // found while waiting or reading
};

}  // namespace terminal
