// The page's address (location.search) as anyone may write a link: read into
// a run, or refused with a message a person reads, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "frontends/web/web_query.h"
#include "fuzz/check.h"
#include "program_catalogue.h"

namespace {

// A message shows a stranger's text only quoted: no control byte reaches it.
bool noControls(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool known(const std::string& program) { return catalogue::programNamed(program) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  try {
    const web::PageStart start = web::pageStartFromQuery(query);
    fuzz::check(known(start.program), "the program is one of the seven");
    int keys = 0;
    for (const std::string& option : start.options) {
      fuzz::check((option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) || option == "--caps",
                  "every option is in the command line's form");
      if (option.rfind("--keys=", 0) == 0) ++keys;
    }
    fuzz::check(keys <= 1, "the keys are handed over once");
  } catch (const console::ConsoleError& error) {
    fuzz::check(noControls(error.what()), "a message shows the address's text quoted");
  }
  return 0;
}
