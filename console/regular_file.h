// Reading a file someone else may have handed over: only a regular file, and
// only up to a size, so that /dev/zero, a FIFO or a huge file cannot hang or
// exhaust the run.
#pragma once

#include <cstddef>
#include <string>

namespace console {

// The size limits of the files a run reads.
inline constexpr std::size_t kLargestGamesFile = std::size_t{1} << 20;     // GAMES.FIL: 1 MB
inline constexpr std::size_t kLargestSessionFile = std::size_t{64} << 20;  // a recorded session: 64 MB
inline constexpr std::size_t kLargestKeysFile = std::size_t{64} << 20;     // a key script: 64 MB

// The whole file. Throws ConsoleError naming the file and what is wrong: it
// cannot be opened (the system's reason), it is a directory or no regular
// file, or it is larger than `limit` bytes. Never blocks on a FIFO.
std::string readRegularFile(const std::string& path, std::size_t limit);

// A limit as a person reads it ("1 MB").
std::string sizeText(std::size_t bytes);

}  // namespace console
