#include "frontends/web/web_query.h"

#include "console/errors.h"
#include "console/quoted.h"

namespace web {
namespace {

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
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool onOff(const std::string& name, const std::string& value) {
  if (value.empty() || value == "1" || value == "true" || value == "on" || value == "yes") return true;
  if (value == "0" || value == "false" || value == "off" || value == "no") return false;
  throw console::ConsoleError(name + ": \"" + console::quoted(value) + "\" is not on or off");
}

}  // namespace

PageStart pageStartFromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  PageStart start;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string name = decoded(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1));
    if (name == "program") {
      if (value.empty()) throw console::ConsoleError("program: no program named");
      start.program = value;
    } else if (name == "keys" || name == "seed" || name == "time") {
      start.options.push_back("--" + name + "=" + value);
    } else if (name == "caps") {
      if (onOff(name, value)) start.options.push_back("--caps");
    } else if (name == "record") {
      start.record = onOff(name, value);
    } else if (name == "lang") {
      start.options.push_back("--language=" + value);
    }
  }
  return start;
}

}  // namespace web
