/*
 * Turns the file name a program asks for into a host path. hostDataPlaces gathers the directories
 * once, and dataFileLocator binds them into a function that runs locateDataFile on each call.
 * Results are not cached, so a file that appears or goes during the run changes the next answer.
 */
#include "app/data_files.h"

#include <filesystem>

#include "console/errors.h"
#include "console/quoted.h"

namespace app {
namespace {

constexpr const char* kGamesFileName = "GAMES.FIL";

std::string executableDirectory() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.parent_path().string();
}

std::string dataDirectory(const std::string& executableDir) {
  std::error_code error;
  const auto relative = std::filesystem::path(executableDir) / KAVALUNA_DATA_FROM_BIN;
  // An empty executableDir would leave the relative part to be resolved against the current
  // directory, so it goes straight to the configured directory.
  if (!executableDir.empty() && std::filesystem::is_directory(relative, error))
    return std::filesystem::weakly_canonical(relative, error).string();
  return KAVALUNA_DATA_DIR;
}

}  // namespace

DataPlaces hostDataPlaces(std::string gamesFile) {
  DataPlaces places;
  places.gamesFile = std::move(gamesFile);
  places.executableDirectory = executableDirectory();
  places.dataDirectory = dataDirectory(places.executableDirectory);
  return places;
}

std::string locateDataFile(const DataPlaces& places, const std::string& name) {
  // Returned without asking whether it exists: a mistyped --games-file is not quietly replaced by
  // another GAMES.FIL from the search.
  if (name == kGamesFileName && !places.gamesFile.empty()) return places.gamesFile;
  const std::filesystem::path candidates[] = {
      std::filesystem::path(name),
      places.executableDirectory.empty() ? std::filesystem::path()
                                         : std::filesystem::path(places.executableDirectory) / name,
      places.dataDirectory.empty() ? std::filesystem::path() : std::filesystem::path(places.dataDirectory) / name,
  };
  // An empty path stands for a directory that is not known and is skipped. With the error_code
  // overload a failed lookup counts as not found and the search goes on.
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (!candidate.empty() && std::filesystem::exists(candidate, error)) return candidate.string();
  }
  std::string looked = "the current directory";
  if (!places.executableDirectory.empty()) looked += ", " + console::quoted(places.executableDirectory);
  if (!places.dataDirectory.empty()) looked += ", " + console::quoted(places.dataDirectory);
  std::string hint;
  if (name == kGamesFileName) hint = "; --games-file=PATH names one";
  throw console::ConsoleError(console::quoted(name) + " not found (looked in " + looked + hint + ")");
}

console::FileLocator dataFileLocator(DataPlaces places) {
  return [places = std::move(places)](const std::string& name) { return locateDataFile(places, name); };
}

}  // namespace app
