/*
 * Decides before a run whether its recording may go to the given path, and throws through refuse
 * when it may not. checkRecordTarget goes from the label file to what already stands at the path,
 * and reads the file's content only when it is a regular file that is not empty. It writes nothing
 * itself.
 */
#include "app/record_target.h"

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "console/errors.h"
#include "console/quoted.h"
#include "console/regular_file.h"
#include "console/session_file.h"

namespace app {
namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw console::ConsoleError("--record: " + console::quoted(path) + " " + why);
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // equivalent compares the files behind the paths, so links and different spellings match. A file
  // that does not exist gives an error and counts as different.
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

// The label file this run would read, empty when there is none.
std::string labelFileOfTheRun(const DataPlaces& places) {
  try {
    // Finding no label file is no failure here: there is then none to protect.
    return locateDataFile(places, "GAMES.FIL");
  } catch (const console::ConsoleError&) {
    return {};
  }
}

// Its first line that is not blank or a comment says whether it is a session.
bool isRecording(const std::string& path) {
  std::string text;
  try {
    text = console::readRegularFile(path, console::kLargestSessionFile);
  } catch (const console::ConsoleError&) {
    // A file that cannot be read is not taken for a recording, so it gets refused.
    return false;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line == "\r" || line.front() == '#') continue;
    // The space is part of the test, so a longer word that merely begins with the format's name
    // does not pass.
    return line.substr(0, console::kSessionFormat.size() + 1) == std::string(console::kSessionFormat) + " ";
  }
  return false;
}

// A session line is trimmed and ends at a line break: such a path would not read back.
bool sessionHolds(const std::string& path) {
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return false;
  return path.empty() || (path.front() != ' ' && path.back() != ' ');
}

}  // namespace

void checkRecordTarget(const std::string& path, bool force, const DataPlaces& places, const std::string& gamesFile) {
  if (!sessionHolds(gamesFile))
    throw console::ConsoleError("--record: a session cannot hold the label file's path \"" +
                                console::quoted(gamesFile) + "\" (a control character, or a blank at an end)");
  // Tested before the early return below, so that even an empty label file is refused.
  if (sameFile(path, gamesFile) || sameFile(path, labelFileOfTheRun(places)))
    refuse(path, "is the menu's label file; a recording would overwrite it");
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return;
  // Comes before the look at force: --force replaces a recording but never another kind of file.
  if (!isRecording(path)) refuse(path, "exists and is not a recorded session; it is left as it is");
  if (!force) refuse(path, "holds a recording already; --force replaces it");
}

}  // namespace app
