// The terminal's bytes through the key decoder. Byte 0xFF cuts the input into
// reads; the byte after it is the pause before that read in milliseconds,
// so that a lone Esc, a sequence split across reads and a character cut in
// two are all reached. Pending bytes are flushed as the front end does when
// their time runs out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/terminal/key_decoder.h"
#include "fuzz/check.h"

namespace {

void checkKeys(const terminal::DecodedInput& input, std::string& typed) {
  for (const std::string& key : input.keys) {
    fuzz::check(key.size() == 1 ? key[0] != '\0' : key.size() == 2 && key[0] == '\0',
                "a key is one character, or 0 and a key code");
    typed += key;
  }
}

// Plain ASCII without Esc or Ctrl+C arrives key for key, Enter and Delete
// (LF, DEL) as the PC's CR and Backspace.
bool plain(std::string_view bytes) {
  for (const char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0 || code == 0x03 || code == 0x1B || code >= 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto reads = fuzz::pieces(input, '\xFF');
  terminal::KeyDecoder decoder;
  // An odd first byte turns the kitty keyboard protocol on, as a terminal's
  // answer would.
  decoder.setKeyboardProtocol(!input.empty() && (static_cast<unsigned char>(input.front()) & 1));
  std::string sent;
  std::string typed;
  double now = 0.0;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    std::string_view bytes = reads[i];
    if (i > 0 && !bytes.empty()) {
      now += static_cast<unsigned char>(bytes.front()) / 1000.0;
      bytes.remove_prefix(1);
    }
    if (decoder.pending() && now >= decoder.deadline()) checkKeys(decoder.flush(now), typed);
    checkKeys(decoder.feed(bytes, now), typed);
    sent += bytes;
  }
  now += 1.0;
  checkKeys(decoder.flush(now), typed);
  fuzz::check(!decoder.pending(), "nothing stays pending once its time has run out");
  if (plain(sent)) {
    std::string expected(sent);
    for (char& c : expected) {
      if (c == '\n') c = '\r';
      if (c == '\x7F') c = '\b';
    }
    fuzz::check(typed == expected, "plain ASCII arrives as typed");
  }
  return 0;
}
