/*
 * Carries the announcer's text to the page through small JavaScript calls. Lines that are due, or
 * that a reader key asks for, are joined and sent as one announcement, while mirror compares the
 * screen's spoken rows with those sent before and sends the ones that differ.
 */
#include "frontends/web/web_reader.h"

#include <emscripten.h>

// The page's side is KavalunaReader (reader.js).

// (No === or !== in these: the C++ layout would split them.)
EM_JS(int, kavaluna_reader_wanted, (), { return (window.KavalunaReader && KavalunaReader.on) ? 1 : 0; });

EM_JS(void, kavaluna_reader_announce, (const char* text, int silence),
      { KavalunaReader.announce(UTF8ToString(text), silence != 0); });

EM_JS(void, kavaluna_reader_row, (int row, const char* text), { KavalunaReader.row(row, UTF8ToString(text)); });

namespace web {
namespace {

// The lines as the page takes them: one a line.
void announce(const std::vector<std::string>& lines) {
  // With nothing due the call into the page is skipped altogether.
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  kavaluna_reader_announce(text.c_str(), 0);
}

}  // namespace

WebReader::WebReader(const console::Console& console) : announcer_(console) {}

bool WebReader::wanted() { return kavaluna_reader_wanted() != 0; }

void WebReader::look(double now, bool waitsForKey) { announce(announcer_.look(now, waitsForKey)); }

std::optional<common::ReaderKey> WebReader::keyOf(const std::string& keyText) {
  // Key names such as "Enter" and letters of more than one UTF-8 byte end here.
  if (keyText.size() != 1) return std::nullopt;
  return common::readerKeyOfLetter(keyText[0]);
}

void WebReader::run(common::ReaderKey key) {
  // Silence has no lines, and announce drops an empty list, so it calls the page directly with the
  // silence flag set.
  if (key == common::ReaderKey::Silence) {
    kavaluna_reader_announce("", 1);
    return;
  }
  announce(common::runReaderKey(announcer_, key));
}

void WebReader::mirror() {
  for (int r = 1; r <= console::kRows; ++r) {
    std::string spoken = announcer_.spokenRow(r);
    std::string& shown = mirrored_[static_cast<std::size_t>(r - 1)];
    // The stored rows start out empty, so without the flag a row spoken as "" would not be sent on
    // the first pass.
    if (mirroredOnce_ && spoken == shown) continue;
    shown = std::move(spoken);
    kavaluna_reader_row(r, shown.c_str());
  }
  mirroredOnce_ = true;
}

}  // namespace web
