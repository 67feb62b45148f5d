// Writing an output file so that a failure (a full disk, a missing folder)
// is always noticed and never leaves a half-written file behind that looks
// whole.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Writes `bytes` as the file `path`: into a temporary file beside it, then
// renamed over it, so a reader sees the old file or the whole new one. A
// path that names a device or a pipe (/dev/stdout, /dev/full) is written
// directly, every write still checked. Throws ConsoleError "cannot write
// `what` PATH: reason", and removes the temporary file.
void writeWholeFile(const std::string& path, std::string_view bytes, const std::string& what);

// Writes all of `bytes` to `fd`, retrying short writes; false with errno set
// on a failure.
bool writeAll(int fd, std::string_view bytes);

}  // namespace console
