#include "frontends/terminal/key_decoder.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/typed_key.h"

namespace terminal {
namespace {

using namespace console::keycode;

// Ctrl+@ (Ctrl+Space) sends byte 0; the PC gives that key as code 0, then 3,
// never as a lone 0, which would read as the first half of an extended key.
constexpr int kCtrlAt = 3;

// CSI sequences ending in a letter: ESC [ (params) X, and SS3: ESC O X.
constexpr std::array<std::pair<char, int>, 10> kLetterKeys = {{{'A', kUp},
                                                               {'B', kDown},
                                                               {'C', kRight},
                                                               {'D', kLeft},
                                                               {'H', kHome},
                                                               {'F', kEnd},
                                                               {'P', kF1},
                                                               {'Q', kF1 + 1},
                                                               {'R', kF1 + 2},
                                                               {'S', kF1 + 3}}};

// CSI n ~ sequences.
constexpr std::array<std::pair<int, int>, 20> kTildeKeys = {{{1, kHome},
                                                             {2, kInsert},
                                                             {3, kDelete},
                                                             {4, kEnd},
                                                             {5, kPageUp},
                                                             {6, kPageDown},
                                                             {7, kHome},
                                                             {8, kEnd},
                                                             {11, kF1},
                                                             {12, kF1 + 1},
                                                             {13, kF1 + 2},
                                                             {14, kF1 + 3},
                                                             {15, kF1 + 4},
                                                             {17, kF1 + 5},
                                                             {18, kF1 + 6},
                                                             {19, kF1 + 7},
                                                             {20, kF1 + 8},
                                                             {21, kF1 + 9},
                                                             {24, kF12}}};

bool isParameterByte(char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':' || (c >= '<' && c <= '?'); }

// The numbers of one parameter field, "97:65" -> {97, 65}; empty numbers are 0.
std::vector<long> numbersOf(std::string_view field) {
  std::vector<long> numbers{0};
  for (char c : field) {
    if (c == ':') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

std::vector<std::string_view> fieldsOf(std::string_view params) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i == params.size() || params[i] == ';') {
      fields.push_back(params.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// Kitty keyboard protocol modifiers: 1 + the sum of the bits.
constexpr long kShift = 1, kCtrl = 4, kCapsLockMod = 64, kNumLockMod = 128;

// Only the kitty keyboard protocol puts the locks among the modifiers.
void reportLocks(DecodedInput& out, long modifiers, bool protocolOn) {
  if (modifiers <= 0 || !protocolOn) return;
  const long bits = modifiers - 1;
  out.locksReported = true;
  out.capsLock = (bits & kCapsLockMod) != 0;
  out.numLock = (bits & kNumLockMod) != 0;
}

void typeCharacter(DecodedInput& out, char32_t cp) {
  const std::optional<char> key = console::keyForTypedCharacter(cp);
  if (!key) return;
  out.keys.emplace_back(1, *key);
}

// The protocol's event types (the third, 2, a repeat, types nothing here:
// the front end repeats held keys itself).
constexpr long kPress = 1, kRelease = 3;

// The event of a key's modifier field "modifiers:event" (a press when none is given).
long eventOf(std::string_view params) {
  const std::vector<std::string_view> fields = fieldsOf(params);
  if (fields.size() < 2) return kPress;
  const std::vector<long> field = numbersOf(fields[1]);
  return field.size() > 1 && field[1] != 0 ? field[1] : kPress;
}

// Notes a press or release of key `id` in the protocol; a press's keys are
// those typed since `keysBefore`.
void noteChange(DecodedInput& out, long id, long event, std::size_t keysBefore) {
  if (event == kRelease) {
    out.changes.push_back({id, false, {}});
  } else if (event == kPress) {
    out.changes.push_back({id, true, {out.keys.begin() + static_cast<std::ptrdiff_t>(keysBefore), out.keys.end()}});
  }
}

void kittyKeyPress(DecodedInput& out, const std::vector<std::string_view>& fields, long code, long modifiers);

// A key in the kitty keyboard protocol: CSI code[:alternates] ; modifiers[:event] ; text u
void kittyKey(DecodedInput& out, std::string_view params, bool protocolOn) {
  const std::vector<std::string_view> fields = fieldsOf(params);
  const long code = numbersOf(fields[0])[0];
  const std::vector<long> modifierField = fields.size() > 1 ? numbersOf(fields[1]) : std::vector<long>{1};
  const long modifiers = modifierField[0] == 0 ? 1 : modifierField[0];
  const long event = eventOf(params);
  reportLocks(out, modifiers, protocolOn);
  const std::size_t keysBefore = out.keys.size();
  if (event == kPress) kittyKeyPress(out, fields, code, modifiers);
  if (protocolOn) noteChange(out, code, event, keysBefore);
}

void kittyKeyPress(DecodedInput& out, const std::vector<std::string_view>& fields, long code, long modifiers) {
  const long held = modifiers - 1;
  if ((held & kCtrl) && (code == 'c' || code == 'C')) {
    out.interrupt = true;
    return;
  }
  switch (code) {
    case 13:
    case 57414: out.keys.emplace_back("\r"); return;  // Enter, keypad Enter
    case 27: out.keys.emplace_back("\x1b"); return;
    case 127:
    case 8: out.keys.emplace_back("\b"); return;
    case 9: out.keys.emplace_back("\t"); return;
    default: break;
  }
  if (fields.size() > 2 && !fields[2].empty()) {  // the text the key typed
    for (long cp : numbersOf(fields[2]))
      if (cp >= 32 && cp < 0x110000) typeCharacter(out, static_cast<char32_t>(cp));
    return;
  }
  if (code >= 57399 && code <= 57408) {  // keypad digits
    out.keys.emplace_back(1, static_cast<char>('0' + (code - 57399)));
    return;
  }
  if (code < 32 || code >= 57344 || (held & kCtrl)) return;  // locks, modifiers and the like type nothing
  char32_t cp = static_cast<char32_t>(code);
  const bool upper = ((held & kShift) != 0) != ((held & kCapsLockMod) != 0);
  if (upper && cp >= U'a' && cp <= U'z') cp -= 32;
  if (upper && (cp == U'å' || cp == U'ä' || cp == U'ö')) cp -= 32;
  typeCharacter(out, cp);
}

// No key's sequence has more parameter bytes than this; a longer one is
// dropped whole, never typed.
constexpr std::size_t kLongestParameters = 64;

// An X10 mouse report: ESC [ M and three bytes (button, column, row), sent
// when something left the terminal's mouse reporting on.
constexpr std::size_t kMouseReportBytes = 3;

// Length of a complete escape sequence at the start of `s` (which begins
// with ESC), 0 when more bytes are needed, and sets `code` (0: ignore it).
// Keys of the kitty keyboard protocol and the terminal's answers go to `out`.
// `cut`: the sequence was too long and its rest, still to come, is dropped.
// `lastBytes`: no more bytes will come for an incomplete mouse report.
std::size_t escapeSequence(std::string_view s, int& code, DecodedInput& out, bool protocolOn, bool& cut,
                           bool lastBytes) {
  code = 0;
  cut = false;
  if (s.size() < 2) return 0;
  if (s[1] == 'O') {  // SS3
    if (s.size() < 3) return 0;
    for (const auto& [letter, key] : kLetterKeys)
      if (s[2] == letter) code = key;
    return 3;
  }
  if (s[1] != '[') return 1;  // ESC then something else: a lone Esc, the rest follows
  std::size_t i = 2;
  // Linux console F1-F5: ESC [ [ A..E
  if (s.size() > 2 && s[2] == '[') {
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') code = kF1 + (s[3] - 'A');
    return 4;
  }
  while (i < s.size() && isParameterByte(s[i])) ++i;
  if (i - 2 > kLongestParameters) {
    cut = i >= s.size();
    return cut ? i : i + 1;
  }
  if (i >= s.size()) return 0;
  const char final = s[i];
  const std::string_view params = s.substr(2, i - 2);
  if (params.empty() && final == 'M') {  // a mouse report: dropped, its bytes never typed
    if (s.size() < i + 1 + kMouseReportBytes) return lastBytes ? s.size() : 0;
    return i + 1 + kMouseReportBytes;
  }
  if (params.empty() && final == 'O') out.focusLost = true;  // focus out (ESC [ I, focus in, is dropped)
  if (!params.empty() && params[0] == '?') {                 // the terminal answering a question
    if (final == 'u') out.keyboardProtocol = true;
    return i + 1;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > '9') && params[0] != ';') return i + 1;
  if (final == 'u') {
    kittyKey(out, params, protocolOn);
    return i + 1;
  }
  // Cursor and function keys may carry modifiers, and with them the locks,
  // and in the protocol the event.
  if (const auto semicolon = params.find(';'); semicolon != std::string_view::npos)
    reportLocks(out, numbersOf(fieldsOf(params)[1])[0], protocolOn);
  const long event = protocolOn ? eventOf(params) : kPress;
  if (final == '~') {
    int number = 0;
    for (char c : params) {
      if (c == ';') break;
      number = number * 10 + (c - '0');
      if (number > 1000) break;
    }
    for (const auto& [n, key] : kTildeKeys)
      if (number == n) code = key;
  } else {
    for (const auto& [letter, key] : kLetterKeys)
      if (final == letter) code = key;
  }
  if (protocolOn && code != 0) {
    // Typed here, so that its press is noted with it; a repeat types nothing.
    const std::size_t keysBefore = out.keys.size();
    if (event == kPress) out.keys.push_back(console::extendedKey(code));
    noteChange(out, 0x10000 + code, event, keysBefore);
    code = 0;
  }
  return i + 1;
}

}  // namespace

void KeyDecoder::decode(DecodedInput& out, bool final) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const auto byte = static_cast<unsigned char>(pending_[pos]);
    if (discarding_) {
      // The rest of a sequence cut for its length: parameter and
      // intermediate bytes, then its final byte. Anything else is not part
      // of it and is read as it is.
      if (byte >= 0x20 && byte <= 0x3F) {
        ++pos;
        continue;
      }
      discarding_ = false;
      if (byte >= 0x40 && byte <= 0x7E) {
        ++pos;
        continue;
      }
    }
    if (byte == 0x1B) {
      int code = 0;
      bool cut = false;
      const std::size_t length =
          escapeSequence(std::string_view(pending_).substr(pos), code, out, protocolOn_, cut, final);
      discarding_ = cut;
      if (length == 0) {
        if (!final) break;
        out.keys.emplace_back("\x1b");  // a lone Esc
        ++pos;
        continue;
      }
      if (length == 1) {
        out.keys.emplace_back("\x1b");
      } else if (code != 0) {
        out.keys.push_back(console::extendedKey(code));
      }
      pos += length;
      continue;
    }
    if (byte == 0x03) {
      out.interrupt = true;
      ++pos;
      continue;
    }
    if (byte == 0x00) {
      out.keys.push_back(console::extendedKey(kCtrlAt));
      ++pos;
      continue;
    }
    if (byte < 0x80) {
      char key = static_cast<char>(byte);
      if (byte == '\n') key = '\r';
      if (byte == 0x7F) key = '\b';
      out.keys.emplace_back(1, key);
      ++pos;
      continue;
    }
    std::size_t length = console::utf8SequenceLength(byte);
    // A stray byte that no continuation bytes follow stands alone, so an
    // escape sequence after it is still read whole.
    for (std::size_t i = 1; i < length && pos + i < pending_.size(); ++i) {
      if ((static_cast<unsigned char>(pending_[pos + i]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    if (pos + length > pending_.size() && !final) break;
    const std::string character = pending_.substr(pos, length);
    pos += character.size();
    if (console::decodeUtf8Character(character).length == character.size()) {
      if (const auto key = console::keyForTypedCharacter(character)) out.keys.emplace_back(1, *key);
    } else {
      // A broken character: each byte stands for itself as code page 437.
      for (char c : character) out.keys.emplace_back(1, c);
    }
  }
  pending_.erase(0, pos);
}

DecodedInput KeyDecoder::feed(std::string_view bytes, double now) {
  if (pending_.empty()) pendingSince_ = now;
  pending_.append(bytes);
  DecodedInput out;
  decode(out, false);
  if (!pending_.empty() && pending_.size() == bytes.size()) pendingSince_ = now;
  return out;
}

DecodedInput KeyDecoder::flush(double now) {
  DecodedInput out;
  if (!pending_.empty() && now >= deadline()) decode(out, true);
  return out;
}

}  // namespace terminal
