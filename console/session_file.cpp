/*
 * Writes a recorded session as text, piece by piece, and reads the whole text back into a Session.
 * The writing functions hold no state: one gives the header, another gives one line per event, and
 * both use the same helpers for times, keys and locks. Reading goes line by line through a reader
 * that keeps the line number, the header lines seen and the last time. It wants the format line
 * first, then the header, then events in time order, then at most one closing line. Bad input
 * raises ConsoleError with its line number. The words and key names on the two sides must stay in
 * step.
 */
#include "console/session_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "console/quoted.h"

namespace console {
namespace {

// Keys whose own character would not survive in a line. A bare space would be trimmed off the end
// of "key ", and a carriage return likewise; '{' opens a key name, so it is doubled.
const std::array<std::pair<char, std::string_view>, 6> kPlainNames = {
    {{'\r', "{Enter}"}, {'\x1b', "{Esc}"}, {'\b', "{Backspace}"}, {'\t', "{Tab}"}, {' ', "{Space}"}, {'{', "{{"}}};

// Looked up by the second byte of a two-byte key, the one after the zero.
const std::array<std::pair<int, std::string_view>, 10> kExtendedNames = {{{keycode::kUp, "{Up}"},
                                                                          {keycode::kDown, "{Down}"},
                                                                          {keycode::kLeft, "{Left}"},
                                                                          {keycode::kRight, "{Right}"},
                                                                          {keycode::kHome, "{Home}"},
                                                                          {keycode::kEnd, "{End}"},
                                                                          {keycode::kInsert, "{Insert}"},
                                                                          {keycode::kDelete, "{Delete}"},
                                                                          {keycode::kPageUp, "{PgUp}"},
                                                                          {keycode::kPageDown, "{PgDn}"}}};

[[noreturn]] void fail(int line, const std::string& what) {
  throw ConsoleError("line " + std::to_string(line) + ": " + what);
}

// Bits other than the two lock bits are ignored. Both set gives "caps num", in that order, which
// is the one order parseLocks accepts.
std::string locksText(std::uint8_t locks) {
  std::string text;
  if (locks & kCapsLockBit) text = "caps";
  if (locks & kNumLockBit) text += text.empty() ? "num" : " num";
  return text.empty() ? "none" : text;
}

// No value means the text is unreadable, while 0 means both locks are off, so callers must test
// the optional and not the number. "num caps" is refused.
std::optional<std::uint8_t> parseLocks(std::string_view text) {
  if (text == "none") return 0;
  if (text == "caps") return kCapsLockBit;
  if (text == "num") return kNumLockBit;
  if (text == "caps num") return kCapsLockBit | kNumLockBit;
  return std::nullopt;
}

// The whole text must be one finite number: "12x", "inf" and an empty text give none. readLine
// relies on this to tell an event line from a header line by its first word.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The bounds are inclusive. A number too large for an int gives none, as does anything left over
// after the digits.
std::optional<int> parseWhole(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// "{code N}" and "{ext N}", the keys no key-script name covers.
std::optional<std::string> parseCodedKey(std::string_view text) {
  // The length test asks for at least one character between prefix and brace, so "{code }" does
  // not match. "{code 7}" gives the single byte 7, while "{ext 7}" goes through extendedKey. Code
  // 0 is allowed for "ext" alone, since a zero byte marks an extended key.
  for (const auto& [prefix, extended] : {std::pair<std::string_view, bool>{"{code ", false}, {"{ext ", true}}) {
    if (text.size() <= prefix.size() + 1 || text.substr(0, prefix.size()) != prefix || text.back() != '}') continue;
    const auto code = parseWhole(text.substr(prefix.size(), text.size() - prefix.size() - 1), extended ? 0 : 1, 255);
    if (!code) return std::nullopt;
    return extended ? extendedKey(*code) : std::string(1, static_cast<char>(*code));
  }
  return std::nullopt;
}

ScriptItem parseItem(std::string_view text, int line) {
  // Coded keys are tried first; whatever is not one, including a code out of range, goes on to the
  // key-script parser.
  if (const auto coded = parseCodedKey(text)) return {ScriptItem::Kind::Key, *coded, 0.0};
  std::vector<ScriptItem> items;
  try {
    items = parseKeyScript(text);
  } catch (const ConsoleError& error) {
    // The script parser knows nothing of the session file, so its message is thrown again with the
    // line number in front.
    fail(line, error.what());
  }
  // One line holds one key or lock. A wait is refused because the time at the start of the line
  // already says when.
  if (items.size() != 1 || items.front().kind == ScriptItem::Kind::Wait) fail(line, inQuotes(text) + " is not one key");
  return items.front();
}

// Also drops the carriage return of a file with CRLF line ends. The result is a view into the
// caller's text.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// No value stands for "clock", so a bad seed cannot be told by an empty result and throws here
// instead.
std::optional<std::int64_t> parseSeed(std::string_view text, int line) {
  if (text == "clock") return std::nullopt;
  std::int64_t seed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    fail(line, "the seed is a whole number or clock");
  return seed;
}

// The cast matters: where char is signed, the bytes of a multi-byte UTF-8 letter are negative and
// would count as control characters without it.
bool hasControl(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return true;
  return false;
}

}  // namespace

// Takes exactly HH:MM:SS and gives seconds since midnight: "01:02:03" is 3600 + 120 + 3 = 3723.
// "24:00:00" and "23:59:60" give none.
std::optional<double> parseClockTime(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  // parseWhole alone would let a sign through: "-0" reads as 0, which is in range.
  for (const std::size_t digit : {0, 1, 3, 4, 6, 7})
    if (text[digit] < '0' || text[digit] > '9') return std::nullopt;
  const auto h = parseWhole(text.substr(0, 2), 0, 23);
  const auto m = parseWhole(text.substr(3, 2), 0, 59);
  const auto s = parseWhole(text.substr(6, 2), 0, 59);
  if (!h || !m || !s) return std::nullopt;
  return *h * 3600.0 + *m * 60.0 + *s;
}

// Cuts a time down to whole microseconds: 1.2345678 becomes 1234567.8 microseconds, is 0.2 from
// the nearest whole one, and so is floored to 1.234567.
double sessionTime(double seconds) {
  const double micro = seconds * 1e6;
  const double nearest = std::round(micro);
  // A time just below a whole microsecond is that microsecond, not the one before.
  const double whole = std::abs(micro - nearest) < 1e-3 ? nearest : std::floor(micro);
  return whole / 1e6;
}

// Without a precision, to_chars writes the fewest digits that read back as the same double, so
// parseNumber returns exactly the time written. Fixed notation keeps exponents out: a microsecond
// is "0.000001". Nothing is rounded here; that is sessionTime's part.
std::string sessionTimeText(double seconds) {
  std::array<char, 512> text{};  // room for the largest time in fixed notation
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  return ec == std::errc() ? std::string(text.data(), end) : std::to_string(seconds);
}

// Gives the text that parseItem turns back into a key. Names come before codes, so Enter is
// "{Enter}" and not "{code 13}".
std::string sessionKeyText(const std::string& key) {
  // Two bytes with a zero first are an extended key, and the second byte is its code.
  if (key.size() == 2 && key[0] == '\0') {
    const int code = static_cast<unsigned char>(key[1]);
    for (const auto& [c, name] : kExtendedNames)
      if (c == code) return std::string(name);
    // Ten codes in a row from kF1: kF1 + 9 gives "{F10}".
    if (code >= keycode::kF1 && code < keycode::kF1 + 10) return "{F" + std::to_string(code - keycode::kF1 + 1) + "}";
    return "{ext " + std::to_string(code) + "}";
  }
  if (key.size() != 1) return "{code 0}";  // never typed: reads back as an error
  for (const auto& [c, name] : kPlainNames)
    if (c == key[0]) return std::string(name);
  // Taken as unsigned so that characters from 128 up are not mistaken for control codes; they are
  // written as UTF-8 below.
  const auto code = static_cast<unsigned char>(key[0]);
  if (code < 32 || code == 127) return "{code " + std::to_string(code) + "}";
  return toUtf8(key);
}

std::string sessionHeaderText(const SessionStart& start) {
  // The fraction of a second is dropped and the hours wrap at 24: 3661.9 is written 01:01:01, and
  // 90000 is written 01:00:00.
  const auto whole = static_cast<long>(start.timeOfDay);
  char time[16];
  std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", whole / 3600 % 24, whole / 60 % 60, whole % 60);
  std::string text = std::string(kSessionFormat) + " " + std::to_string(kSessionVersion) + "\n";
  text += "program " + start.program + "\n";
  text += "seed " + (start.seed ? std::to_string(*start.seed) : std::string("clock")) + "\n";
  text += std::string("time ") + time + "\n";
  text += "locks " + locksText(start.locks) + "\n";
  text += "look " + sessionTimeText(start.lookSeconds) + "\n";
  text += "start " + sessionTimeText(start.startTime) + "\n";
  // The last two lines are left out when they would say nothing: no games file, or the language
  // Swedish. A reader must therefore take their absence as that default.
  if (!start.gamesFile.empty()) text += "games-file " + start.gamesFile + "\n";
  if (start.language != Language::Swedish) text += "language " + std::string(languageCode(start.language)) + "\n";
  return text;
}

// One whole line with its newline. The time is written as given, so a time meant to be in whole
// microseconds must have been through sessionTime already.
std::string sessionEventLine(const SessionEvent& event) {
  std::string line = sessionTimeText(event.time) + " ";
  switch (event.kind) {
    case SessionEvent::Kind::Key: return line + "key " + sessionKeyText(event.key) + "\n";
    case SessionEvent::Kind::Locks: return line + "locks " + locksText(event.locks) + "\n";
    // Locks are toggles here, named as keys, while a "locks" line holds the state of both locks.
    case SessionEvent::Kind::Typed:
      switch (event.item.kind) {
        case ScriptItem::Kind::CapsLock: return line + "typed {CapsLock}\n";
        case ScriptItem::Kind::NumLock: return line + "typed {NumLock}\n";
        default: return line + "typed " + sessionKeyText(event.item.key) + "\n";
      }
    case SessionEvent::Kind::End: return line + "end\n";
    case SessionEvent::Kind::Stop: return line + "stop\n";
    case SessionEvent::Kind::Error: return line + "error\n";
  }
  return line + "\n";
}

namespace {

// Reads a session line by line: the format line, the header, then the events.
class SessionReader {
 public:
  Session read(std::string_view text);

 private:
  void readLine(std::string_view line);
  void readFormat(std::string_view line);
  void readHeaderLine(std::string_view word, std::string_view rest, std::string_view line);
  void readEvent(double time, std::string_view word, std::string_view rest);
  SessionEvent eventOfKind(SessionEvent event, std::string_view kind, std::string_view value) const;
  // The four lines a session cannot do without. The others, look, start, games-file and language,
  // may be missing and then leave SessionStart's own values.
  bool headerComplete() const { return sawProgram_ && sawTime_ && sawLocks_ && sawSeed_; }

  Session session_;
  bool sawFormat_ = false;
  // Flags are needed because the values do not show whether they were given: a seed without a
  // value is also what "seed clock" leaves.
  bool sawProgram_ = false;
  bool sawTime_ = false;
  bool sawLocks_ = false;
  bool sawSeed_ = false;
  // Set by the first event and never cleared; from then on header lines are refused, so the start
  // time can no longer change under the order check.
  bool inEvents_ = false;
  double lastTime_ = 0.0;
  int lineNumber_ = 0;
};

// Room for every line, counted first: a long session held at no more than
// its lines' worth, not at what a growing vector doubles to.
void reserveLines(Session& session, std::string_view text) {
  // With 100 newlines and 40 " typed " this reserves 40 typed items and 61 events; the extra line
  // is a last one without a newline. The counts set capacity alone, so a " typed " inside a
  // comment line does no harm to the result.
  std::size_t lines = 0;
  std::size_t typed = 0;
  for (std::size_t pos = 0; (pos = text.find('\n', pos)) != std::string_view::npos; ++pos) ++lines;
  for (std::size_t pos = 0; (pos = text.find(" typed ", pos)) != std::string_view::npos; ++pos) ++typed;
  // The min keeps the subtraction below from wrapping around when one line holds " typed " several
  // times.
  session.typed.reserve(std::min(typed, lines + 1));
  session.events.reserve(lines + 1 - std::min(typed, lines + 1));
}

// Good for one call, since it moves the session out of the reader at the end.
Session SessionReader::read(std::string_view text) {
  reserveLines(session_, text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = trim(text.substr(pos, eol - pos));
    pos = eol + 1;
    // Counted before blank and comment lines are skipped, so that numbers in messages are those of
    // the file.
    ++lineNumber_;
    if (line.empty() || line.front() == '#') continue;
    readLine(line);
  }
  if (!sawFormat_) fail(lineNumber_ + 1, "an empty file is not a recorded session");
  if (!headerComplete()) fail(lineNumber_ + 1, "the header lacks program, seed, time or locks");
  // readEvent leaves lastLine alone for a closing line, so it is set here. lastTime stays at the
  // last key, lock or typed item, even when the session ends later.
  if (session_.end) session_.lastLine = session_.end->line;
  // A recording that holds no input stood at its start time, which need not be 0.
  if (session_.events.empty() && session_.typed.empty()) session_.lastTime = session_.start.startTime;
  return std::move(session_);
}

// The first word decides: a number makes the line an event, anything else a header line. The order
// of the checks matters, as the format line must be accepted before any other line is looked at.
void SessionReader::readLine(std::string_view line) {
  if (!isValidUtf8(line)) fail(lineNumber_, "not valid UTF-8");
  if (!sawFormat_) return readFormat(line);
  // Blank lines and comments may still follow the end; read() has skipped them before this.
  if (session_.end) fail(lineNumber_, "a line after the end of the session");
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space + 1));
  if (const auto time = parseNumber(word)) return readEvent(*time, word, rest);
  if (inEvents_) fail(lineNumber_, inQuotes(word) + " is not a console time");
  readHeaderLine(word, rest, line);
}

void SessionReader::readFormat(std::string_view line) {
  const std::string expected = std::string(kSessionFormat) + " " + std::to_string(kSessionVersion);
  if (line != expected) {
    // A line with the right name but another remainder gets a message about the version; any other
    // line is no session at all.
    if (line.substr(0, kSessionFormat.size()) == kSessionFormat)
      fail(lineNumber_, "a session of another version (\"" + quoted(line) + "\"); this one reads version " +
                            std::to_string(kSessionVersion));
    fail(lineNumber_, "not a recorded session (it starts \"" + expected + "\")");
  }
  sawFormat_ = true;
}

// The lines may come in any order, and a repeated one replaces the value before it. "program" or
// "games-file" without a value falls through to the error at the end.
void SessionReader::readHeaderLine(std::string_view word, std::string_view rest, std::string_view line) {
  SessionStart& start = session_.start;
  if (word == "program" && !rest.empty()) {
    start.program = std::string(rest);
    sawProgram_ = true;
  } else if (word == "seed") {
    start.seed = parseSeed(rest, lineNumber_);
    sawSeed_ = true;
  } else if (word == "time") {
    const auto time = parseClockTime(rest);
    if (!time) fail(lineNumber_, "the time is HH:MM:SS");
    start.timeOfDay = *time;
    sawTime_ = true;
  } else if (word == "locks") {
    const auto locks = parseLocks(rest);
    if (!locks) fail(lineNumber_, "locks are none, caps, num or caps num");
    start.locks = *locks;
    sawLocks_ = true;
  } else if (word == "look") {
    const auto look = parseNumber(rest);
    if (!look || *look < kShortestLook || *look > kLongestLook)
      fail(lineNumber_,
           "look is seconds from " + sessionTimeText(kShortestLook) + " to " + sessionTimeText(kLongestLook));
    start.lookSeconds = *look;
  } else if (word == "start") {
    const auto time = parseNumber(rest);
    if (!time || *time < 0.0 || *time > kLongestSession) fail(lineNumber_, "start is a console time in seconds");
    start.startTime = *time;
  } else if (word == "games-file" && !rest.empty() && !hasControl(rest)) {
    start.gamesFile = std::string(rest);
  } else if (word == "language") {
    const auto language = parseLanguage(rest);
    if (!language) fail(lineNumber_, "the language is sv or en");
    start.language = *language;
  } else {
    fail(lineNumber_, inQuotes(line) + " is not a header line or an event");
  }
}

void SessionReader::readEvent(double time, std::string_view word, std::string_view rest) {
  if (!headerComplete()) fail(lineNumber_, "an event before the header has named program, seed, time and locks");
  if (time > kLongestSession) fail(lineNumber_, "console time " + quoted(word) + " is beyond any session");
  // Equal times are allowed, as several keys may come at one moment. With a start of 12.5, an
  // event at 12.5 passes and one at 12.4 fails. A negative time fails too, because lastTime_
  // begins at 0.
  if (time < lastTime_ || time < session_.start.startTime)
    fail(lineNumber_, "console time " + quoted(word) + " goes back");
  inEvents_ = true;
  lastTime_ = time;
  SessionEvent event;
  event.time = time;
  event.line = lineNumber_;
  const std::size_t space = rest.find(' ');
  const std::string_view kind = rest.substr(0, space);
  const std::string_view value = space == std::string_view::npos ? std::string_view() : trim(rest.substr(space + 1));
  event = eventOfKind(std::move(event), kind, value);
  if (event.kind == SessionEvent::Kind::End || event.kind == SessionEvent::Kind::Stop ||
      event.kind == SessionEvent::Kind::Error) {
    // The closing line is kept apart from the events, and its presence is what makes readLine
    // refuse further lines.
    session_.end = std::move(event);
    return;
  }
  if (event.kind == SessionEvent::Kind::Typed) {
    // Typed items go to a list of their own, so their order against the other events is kept only
    // by the time and line stored in each item.
    session_.typed.push_back(event.item);
  } else {
    session_.events.push_back(event);
  }
  session_.lastLine = lineNumber_;
  session_.lastTime = time;
}

SessionEvent SessionReader::eventOfKind(SessionEvent event, std::string_view kind, std::string_view value) const {
  if (kind == "key") {
    event.kind = SessionEvent::Kind::Key;
    const ScriptItem item = parseItem(value, lineNumber_);
    // parseItem also accepts the lock keys, which are right under "typed" but not here.
    if (item.kind != ScriptItem::Kind::Key) fail(lineNumber_, "a lock is written as \"locks\", not as a key");
    event.key = item.key;
  } else if (kind == "typed") {
    event.kind = SessionEvent::Kind::Typed;
    event.item = parseItem(value, lineNumber_);
    // Replaces whatever time parseItem gave: the item is due at the console time of its line.
    event.item.at = event.time;
    event.item.line = lineNumber_;
  } else if (kind == "locks") {
    event.kind = SessionEvent::Kind::Locks;
    const auto locks = parseLocks(value);
    if (!locks) fail(lineNumber_, "locks are none, caps, num or caps num");
    // The state of both locks after the change, not which one was pressed.
    event.locks = *locks;
  } else if (kind == "end" && value.empty()) {
    event.kind = SessionEvent::Kind::End;
  } else if (kind == "stop" && value.empty()) {
    event.kind = SessionEvent::Kind::Stop;
  } else if (kind == "error" && value.empty()) {
    event.kind = SessionEvent::Kind::Error;
  } else {
    fail(lineNumber_, inQuotes(kind) + " is not key, typed, locks, end, stop or error");
  }
  return event;
}

}  // namespace

Session parseSession(std::string_view text) { return SessionReader().read(text); }

}  // namespace console
