/*
 * Passes what the announcer says to the terminal as lines, and picks the reader's own keys out of
 * the typed ones. Until attach() has made an announcer, look() and takeKeys() return nothing and
 * the keys stay as they came.
 */
#include "frontends/terminal/reader_lines.h"

#include "frontends/common/reader_keys.h"

namespace terminal {

void ReaderLines::attach(const console::Console& console) { announcer_ = std::make_unique<common::Announcer>(console); }

void ReaderLines::detach() { announcer_.reset(); }

std::string ReaderLines::look(double now, bool waitsForKey) {
  if (!announcer_) return {};
  return asLines(announcer_->look(now, waitsForKey));
}

std::string ReaderLines::takeKeys(std::vector<std::string>& keys) {
  if (!announcer_) return {};
  std::string out;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Esc followed by a letter that is no reader key stays in the list, and the letter gets its
    // own turn next.
    if (keys[i] == "\x1b" && i + 1 < keys.size() && keys[i + 1].size() == 1) {
      if (const auto action = common::readerKeyOfLetter(keys[i + 1][0])) {
        out += asLines(common::runReaderKey(*announcer_, *action));
        ++i;
        continue;
      }
    }
    announcer_->keyTyped(keys[i]);
    kept.push_back(keys[i]);
  }
  keys = std::move(kept);
  return out;
}

std::string ReaderLines::asLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    // The unsigned cast lets UTF-8 bytes above 0x7F through.
    for (const char c : line)
      if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) out += c;
    out += "\r\n";
  }
  return out;
}

}  // namespace terminal
