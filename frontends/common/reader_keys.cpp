/*
 * Maps a letter to a reader action and the action to the announcer's lines.
 */
#include "frontends/common/reader_keys.h"

#include <cctype>

namespace common {

std::optional<ReaderKey> readerKeyOfLetter(char letter) {
  // The cast comes first because tolower is undefined for a negative char, which a byte above 127
  // can be.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'r': return ReaderKey::Repeat;
    case 's': return ReaderKey::WholeScreen;
    case 'b': return ReaderKey::Describe;
    case 'q': return ReaderKey::Silence;
    default: return std::nullopt;
  }
}

std::vector<std::string> runReaderKey(const Announcer& announcer, ReaderKey key) {
  switch (key) {
    case ReaderKey::Repeat: return announcer.repeatLast();
    case ReaderKey::WholeScreen: return announcer.wholeScreen();
    case ReaderKey::Describe: return announcer.describeBoard();
    case ReaderKey::Silence: return {};
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace common
