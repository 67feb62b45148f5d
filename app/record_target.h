// Where --record may write: a recording never overwrites what is not a
// recording, the menu's label file least of all.
#pragma once

#include <string>

#include "app/data_files.h"

namespace app {

// Throws console::ConsoleError when `path` is the label file the run reads
// (`gamesFile`, or the GAMES.FIL found in `places`), an existing file that
// is no recorded session, or a recording and `force` is not given; or when
// a session cannot hold the label file's path. An empty file, a new one and
// a device or pipe are written.
void checkRecordTarget(const std::string& path, bool force, const DataPlaces& places, const std::string& gamesFile);

}  // namespace app
