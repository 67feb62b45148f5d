#include "frontends/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <string>

#include "console/errors.h"
#include "frontends/terminal/key_decoder.h"

namespace terminal {
namespace {

// What a signal handler needs to give the terminal back. Signal handlers
// cannot reach an object, so this is the one piece of file-wide state here.
struct Saved {
  termios attributes{};
  termios raw{};
  volatile std::sig_atomic_t active = 0;  // read and cleared by the signal handlers
  int wakeWrite = -1;                     // self-pipe: signals wake the waiting loop
  int wakeRead = -1;
  std::atomic<bool> keyboardProtocolPushed{false};
  std::atomic<bool> titlePushed{false};
  char title[256] = {};  // the title set last, set again after a stop
  std::atomic<std::size_t> titleLength{0};
  bool lines = false;  // lines one after the other in the normal screen: no full-screen set-up
};
Saved saved;
std::atomic<bool> resizePending{false};
// Signal handlers may only touch atomics that need no lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2J";
constexpr char kPushTitle[] = "\x1b[22;0t";
constexpr char kPopTitle[] = "\x1b[23;0t";
constexpr char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kLeaveLines[] = "\x1b[0m";

// Signals that end the run: the terminal is given back, then the signal
// takes its usual course (exit status and core included).
constexpr int kEndSignals[] = {SIGTERM, SIGHUP,  SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT};

// Only async-signal-safe calls from here to onContinue: write and tcsetattr.
void say(const char* bytes, std::size_t length) {
  [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, bytes, length);
}

// The terminal as it was: the modes pushed are popped, the screen and cursor back.
void leaveTerminal() {
  if (saved.keyboardProtocolPushed) say(kPopKeyboardProtocol, sizeof kPopKeyboardProtocol - 1);
  if (saved.titlePushed) say(kPopTitle, sizeof kPopTitle - 1);
  if (saved.lines) {
    say(kLeaveLines, sizeof kLeaveLines - 1);
  } else {
    say(kLeave, sizeof kLeave - 1);
  }
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.attributes);
}

// The terminal in our hands again after a stop, everything to be drawn anew.
void takeTerminal() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.raw);
  if (!saved.lines) say(kEnter, sizeof kEnter - 1);
  if (saved.keyboardProtocolPushed) say(kPushKeyboardProtocol, sizeof kPushKeyboardProtocol - 1);
  if (saved.titlePushed) {
    say(kPushTitle, sizeof kPushTitle - 1);
    say("\x1b]2;", 4);
    say(saved.title, saved.titleLength);
    say("\x07", 1);
  }
  resizePending = true;
  if (saved.wakeWrite >= 0) {
    [[maybe_unused]] ssize_t ignored = ::write(saved.wakeWrite, "w", 1);
  }
}

void restoreTerminal() {
  if (!saved.active) return;
  saved.active = 0;
  leaveTerminal();
  saved.keyboardProtocolPushed = false;
  saved.titlePushed = false;
}

void onEndSignal(int sig) {
  restoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);  // the usual end of this signal, exit status and core included
}

// Ctrl+Z from a shell's job control (kill -TSTP): the terminal is given back
// while the run is stopped, and taken again when it goes on.
void onStop(int sig) {
  const int savedErrno = errno;
  if (saved.active) leaveTerminal();
  signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(sig);  // stops here until SIGCONT
  signal(sig, onStop);
  if (saved.active) takeTerminal();
  errno = savedErrno;
}

void onResize(int) {
  resizePending = true;
  if (saved.wakeWrite >= 0) {
    const char byte = 'w';
    [[maybe_unused]] ssize_t ignored = ::write(saved.wakeWrite, &byte, 1);
  }
}

}  // namespace

Tty::Tty(bool lines) {
  saved.lines = lines;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw console::ConsoleError("the terminal front end needs a terminal on standard input and output");
  if (tcgetattr(STDIN_FILENO, &saved.attributes) != 0)
    throw console::ConsoleError(std::string("cannot read the terminal settings: ") + std::strerror(errno));
  int pipeEnds[2];
  if (pipe(pipeEnds) == 0) {
    saved.wakeRead = pipeEnds[0];
    saved.wakeWrite = pipeEnds[1];
    fcntl(saved.wakeRead, F_SETFL, O_NONBLOCK);
    fcntl(saved.wakeWrite, F_SETFL, O_NONBLOCK);
  }
  termios raw = saved.attributes;
  cfmakeraw(&raw);
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  saved.raw = raw;
  saved.active = 1;
  for (int sig : kEndSignals) signal(sig, onEndSignal);
  signal(SIGWINCH, onResize);
  signal(SIGTSTP, onStop);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  if (!lines) write(kEnter);
}

Tty::~Tty() {
  restoreTerminal();
  for (int sig : kEndSignals) signal(sig, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
  signal(SIGTSTP, SIG_DFL);
  if (saved.wakeRead >= 0) close(saved.wakeRead);
  if (saved.wakeWrite >= 0) close(saved.wakeWrite);
  saved.wakeRead = saved.wakeWrite = -1;
}

void Tty::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the terminal is gone; nothing more to show
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool Tty::waitForInput(double timeoutSeconds) const {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {saved.wakeRead, POLLIN, 0}};
  const int nfds = saved.wakeRead >= 0 ? 2 : 1;
  const int timeoutMs =
      timeoutSeconds <= 0.0 ? 0 : static_cast<int>(std::ceil(std::min(timeoutSeconds, 3600.0) * 1000.0));
  const int ready = poll(fds, nfds, timeoutMs);
  if (ready <= 0) return false;
  if (nfds == 2 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (::read(saved.wakeRead, drain, sizeof drain) > 0) {
    }
  }
  // A hang-up is no input: the run ends instead of reading nothing for ever.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
  return !hungUp_ && (fds[0].revents & POLLIN) != 0;
}

std::string Tty::read() const {
  std::string bytes;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Nothing where poll saw input is the end of the input; an error other
    // than a signal's is a terminal gone.
    if ((n == 0 && bytes.empty()) || (n < 0 && errno != EINTR && errno != EAGAIN)) hungUp_ = true;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (n < static_cast<ssize_t>(sizeof buffer)) break;
  }
  return bytes;
}

void Tty::size(int& columns, int& rows) const {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

void Tty::pushKeyboardProtocol() const {
  if (saved.keyboardProtocolPushed.exchange(true)) return;
  write(kPushKeyboardProtocol);
}

// The title with every control character left out (C0, DEL, and C1 as
// UTF-8): a BEL or ESC in it would end the title early and the rest would
// reach the terminal as commands.
static std::string titleText(std::string_view title) {
  std::string out;
  for (std::size_t i = 0; i < title.size(); ++i) {
    const auto byte = static_cast<unsigned char>(title[i]);
    if (byte < 0x20 || byte == 0x7F) continue;
    if (byte == 0xC2 && i + 1 < title.size() && static_cast<unsigned char>(title[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(title[i + 1]) <= 0x9F) {
      ++i;
      continue;
    }
    out += title[i];
  }
  return out;
}

void Tty::setTitle(std::string_view shown) const {
  const std::string title = titleText(shown);
  // Kept for the signal handler that sets it again after a stop.
  const std::size_t length = std::min(title.size(), sizeof saved.title);
  saved.titleLength = 0;
  std::copy_n(title.data(), length, saved.title);
  saved.titleLength = length;
  std::string bytes;
  if (!saved.titlePushed.exchange(true)) bytes += kPushTitle;
  bytes += "\x1b]2;";
  bytes += title;
  bytes += "\x07";
  write(bytes);
}

bool Tty::resized() const { return resizePending.exchange(false); }

bool Tty::lockState(bool& capsLock, bool& numLock) const {
#ifdef __linux__
  char leds = 0;
  if (ioctl(STDIN_FILENO, KDGKBLED, &leds) == 0) {
    capsLock = (leds & LED_CAP) != 0;
    numLock = (leds & LED_NUM) != 0;
    return true;
  }
#endif
  (void)capsLock;
  (void)numLock;
  return false;
}

}  // namespace terminal
