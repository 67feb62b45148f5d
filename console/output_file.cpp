/*
 * Writes a whole file by one of two routes and turns a failure into a ConsoleError. Ordinary
 * paths, missing ones too, go through a temporary file and a rename; devices and pipes are opened
 * and written in place, since a rename would replace them. Both routes use writeAll, and keep the
 * first failure's errno before later calls can overwrite it.
 */
#include "console/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/errors.h"
#include "console/quoted.h"

namespace console {
namespace {

[[noreturn]] void cannotWrite(const std::string& what, const std::string& path, int error) {
  throw ConsoleError("cannot write " + what + " " + quoted(path) + ": " + std::strerror(error));
}

// mkstemp makes a file only its owner reads; the output gets the usual mode.
mode_t currentUmask() {
  // umask tells the mask only by replacing it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool isSpecialFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void writeDirectly(const std::string& path, std::string_view bytes, const std::string& what) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) cannotWrite(what, path, errno);
  const bool written = writeAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 && written) cannotWrite(what, path, errno);
  if (!written) cannotWrite(what, path, error);
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so the caller would report a stale reason.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void writeWholeFile(const std::string& path, std::string_view bytes, const std::string& what) {
  if (isSpecialFile(path)) return writeDirectly(path, bytes, what);
  // Beside the target, because rename does not work across file systems.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) cannotWrite(what, path, errno);
  // With a umask of 022 the mode becomes 0644.
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0666 & ~currentUmask()) == 0;
  int error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && !closed) error = errno;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written && closed) error = errno;
    ::unlink(temporary.c_str());
    cannotWrite(what, path, error);
  }
}

}  // namespace console
