// The page's address in place of a command line: ?program=TOWERS&keys=...
// &seed=N&time=HH:MM:SS&caps mean what the program name and --keys, --seed,
// --time and --caps mean; every run is recorded for "Spara inspelning"
// unless record=0; lang=en shows the programs' texts in English.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace web {

struct PageStart {
  std::string program = "KAVALUNA";
  std::vector<std::string> options;  // in the command line's form, for app::parseRunOptions
  bool record = true;                // record=0: the runs are not recorded, nothing to save
};

// `query` is location.search, with or without its "?". Decoded as a browser
// decodes a form ("+" is a space, %XX a byte). Parameters the page does not
// know are left alone (hosts and links add their own); a known one that
// is malformed throws console::ConsoleError naming it.
PageStart pageStartFromQuery(std::string_view query);

}  // namespace web
