// The page's address in place of a command line: ?program=TOWERS&keys=...
// &seed=N&time=HH:MM:SS&caps mean what the program name and --keys, --seed,
// --time and --caps mean; play=EIGHT starts a game as its menu entry does;
// every run is recorded for "Spara inspelning" unless record=0; lang=en
// shows the programs' texts in English.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_catalogue.h"

namespace web {

struct PageStart {
  std::string program = std::string(catalogue::kPrograms.front().name);  // in capitals, whatever case the address used
  std::vector<std::string> options;  // in the command line's form, for app::parseRunOptions
  bool record = true;                // record=0: the runs are not recorded, nothing to save
};

// `query` is location.search, with or without its "?". Decoded as a browser
// decodes a form ("+" is a space, %XX a byte). program= and play= take a
// name in any case. play= starts the menu with its entry for the game typed
// first (ahead of keys=), so the game starts as from the menu, with no
// launch guard, and a recording of the run replays as it ran; play= of a
// program no entry starts (the menu itself, TOWERS) is program=. Parameters
// the page does not know are left alone (hosts and links add their own); a
// known one that is malformed throws console::ConsoleError with a message
// for a person, in Swedish and English.
PageStart pageStartFromQuery(std::string_view query);

// The program named `name` in any case, in capitals; none for a name that is
// not one of the seven.
std::optional<std::string> knownProgram(std::string_view name);

}  // namespace web
