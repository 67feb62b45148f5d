// Where the programs' data files (GAMES.FIL) lie on this host. The programs
// open a file by its name through the console; the run decides which host
// file that name means.
#pragma once

#include <string>

#include "console/console.h"

namespace app {

struct DataPlaces {
  std::string gamesFile;            // --games-file: GAMES.FIL is this file and no other
  std::string executableDirectory;  // where the running executable lies
  std::string dataDirectory;        // the installed data directory
};

// The places of this run: the executable's own directory and the installed
// data directory beside it (PREFIX/bin -> PREFIX/share/kavaluna, wherever the
// prefix was moved), else the one the build was configured for.
DataPlaces hostDataPlaces(std::string gamesFile);

// The host file for `name`: the named GAMES.FIL, else the first `name` found
// in the current directory, beside the executable, or in the data directory.
// Throws console::ConsoleError naming the places looked in when there is none.
std::string locateDataFile(const DataPlaces& places, const std::string& name);

// locateDataFile as the console's way of finding the files it opens.
console::FileLocator dataFileLocator(DataPlaces places);

}  // namespace app
