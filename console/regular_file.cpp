/*
 * Reads a file into a string after checking, on the open descriptor, that it is a regular file
 * within the limit. The size found then is only a first guess: the read loop goes on to the end of
 * the file and checks the limit again as bytes arrive.
 */
#include "console/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/errors.h"
#include "console/quoted.h"

namespace console {
namespace {

// Closes the descriptor when the reader returns or throws. Copying is barred because two owners
// would close it twice.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void cannotRead(const std::string& path, const std::string& why) {
  throw ConsoleError("cannot read " + quoted(path) + ": " + why);
}

}  // namespace

// Uses the largest unit that divides evenly: 2048 is "2 kB", but 1536 stays "1536 bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes % (std::size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " kB";
  return std::to_string(bytes) + " bytes";
}

std::string readRegularFile(const std::string& path, std::size_t limit) {
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.fd() < 0) cannotRead(path, std::strerror(errno));
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) cannotRead(path, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) cannotRead(path, "it is a directory");
  if (!S_ISREG(status.st_mode)) cannotRead(path, "it is not a regular file");
  if (static_cast<std::size_t>(status.st_size) > limit)
    cannotRead(path, "it is larger than " + sizeText(limit) + ", the most such a file may be");
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  // The file may grow while it is read: up to the limit and one byte more tells.
  for (;;) {
    // A full buffer must grow before the read, since a read of zero bytes returns 0 and would pass
    // for the end. got is at most limit here, so limit + 1 leaves room for at least one byte.
    if (got == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() + 65536));
    const ssize_t n = ::read(file.fd(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) cannotRead(path, std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > limit) cannotRead(path, "it is larger than " + sizeText(limit) + ", the most such a file may be");
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace console
