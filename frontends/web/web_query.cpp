/*
 * Turns a page's query string into a program name, a list of command-line style options and a
 * recording flag. pageStartFromQuery walks the text once, cutting at each "&" and then at the
 * first "=", and decodes name and value after the cuts, so that an encoded %26 or %3D stays inside
 * its value. The checks for switches, seeds, times and program names throw console::ConsoleError
 * out of that walk, so a bad value never leaves a half-filled PageStart. The keys option is put
 * together after the walk, since it may need two parameters that can come in either order.
 */
#include "frontends/web/web_query.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "console/errors.h"
#include "console/quoted.h"
#include "frontends/common/words.h"
#include "program_catalogue.h"

namespace web {
namespace {

// -1 marks a character that is no hex digit; decoded relies on it to leave such a "%" as it
// stands.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As URLSearchParams decodes: a "%" not followed by two hex digits stays.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%41" is 4 * 16 + 1 = 65, "A". Each escape gives one byte, so a character of several UTF-8
      // bytes is built up over several escapes.
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// An empty value counts as on, which lets a bare "caps" work as a switch. The words are compared
// as written, so "ON" is refused.
bool onOff(const std::string& name, const std::string& value) {
  if (value.empty() || value == "1" || value == "true" || value == "on" || value == "yes") return true;
  if (value == "0" || value == "false" || value == "off" || value == "no") return false;
  throw console::ConsoleError(name + "=" + console::quoted(value) + ": " + common::everyWord("choose_on_off"));
}

// seed= and time= are checked here, so that a fault is said in the page's
// words rather than the command line's.
void checkSeed(const std::string& value) {
  std::int64_t seed = 0;
  // from_chars stops at the first character it can't use, so the end is compared too: "12x" would
  // otherwise pass as 12. A number too large for 64 bits comes back as an error in ec.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size())
    throw console::ConsoleError("seed=" + console::quoted(value) + ": " + common::everyWord("not_whole_number"));
}

void checkTime(const std::string& value) {
  // Reads the two characters from `at` as a number up to `most`. It does no bounds check of its
  // own.
  const auto digits = [&](std::size_t at, int most) {
    if (!std::isdigit(static_cast<unsigned char>(value[at])) ||
        !std::isdigit(static_cast<unsigned char>(value[at + 1])))
      return false;
    return (value[at] - '0') * 10 + (value[at + 1] - '0') <= most;
  };
  // The length is tested first, which keeps the reads that follow within the string. "23:59:59"
  // passes, "24:00:00" fails on 24 > 23, and "7:05:00" fails with its seven characters.
  if (value.size() != 8 || value[2] != ':' || value[5] != ':' || !digits(0, 23) || !digits(3, 59) || !digits(6, 59))
    throw console::ConsoleError("time=" + console::quoted(value) + ": " + common::everyWord("not_time_of_day"));
}

const catalogue::Program& programNamed(const std::string& name, const std::string& value) {
  if (value.empty()) throw console::ConsoleError(name + "=: " + common::everyWord("no_program_named"));
  std::string upper(value);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const catalogue::Program* program = catalogue::programNamed(upper)) return *program;
  std::string names;
  // The message lists the catalogue's names, so the person sees what could have been written.
  for (const catalogue::Program& program : catalogue::kPrograms) {
    if (!names.empty()) names += ' ';
    names += program.name;
  }
  throw console::ConsoleError(common::everyWord("unknown_program", {{"name", console::quoted(value)}}) + " (" + names +
                              ")");
}

}  // namespace

// The lookup is made in capitals, like programNamed's above, but an unknown name gives nullopt
// rather than an exception.
std::optional<std::string> knownProgram(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (catalogue::programNamed(upper) != nullptr) return upper;
  return std::nullopt;
}

PageStart pageStartFromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  PageStart start;
  std::optional<std::string> keys;
  int entry = 0;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string name = decoded(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1));
    if (name == "program" || name == "play") {
      // play= of a game types its menu digit into the menu (the catalogue's first).
      const catalogue::Program& program = programNamed(name, value);
      // A later program= sets the entry back to 0, so of several program= and play= parameters the
      // last one decides.
      entry = name == "play" ? program.menuDigit : 0;
      start.program = std::string(entry != 0 ? catalogue::kPrograms.front().name : program.name);
    } else if (name == "keys") {
      keys = value;
    } else if (name == "seed" || name == "time") {
      if (name == "seed") checkSeed(value);
      if (name == "time") checkTime(value);
      start.options.push_back("--" + name + "=" + value);
    } else if (name == "caps") {
      if (onOff(name, value)) start.options.push_back("--caps");
    } else if (name == "record") {
      start.record = onOff(name, value);
    } else if (name == "lang") {
      start.options.push_back("--language=" + value);
    }
  }
  // Joined here because keys= may stand before or after play=. With entry 3 and keys "AB" the
  // option is --keys=3AB.
  if (entry != 0) keys = std::to_string(entry) + keys.value_or("");
  if (keys) start.options.push_back("--keys=" + *keys);
  return start;
}

}  // namespace web
