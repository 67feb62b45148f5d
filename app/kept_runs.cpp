/*
 * Names, finds and clears the session files that runs leave behind, with the folder itself as the
 * only index. keptFiles lists them newest first; lastUnfinishedRun and pruneKeptRuns both walk
 * that list and pass by what inUse reports as locked. The empty name keptRunsFolder gives on
 * failure makes both do nothing.
 */
#include "app/kept_runs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/errors.h"
#include "console/regular_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "run-";
constexpr const char* kSuffix = ".session";

struct Candidate {
  fs::path path;
  fs::file_time_type written;
};

// The kept runs in `folder`, newest first.
std::vector<Candidate> keptFiles(const std::string& folder) {
  std::vector<Candidate> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
    std::error_code statError;
    // A file that vanishes or cannot be examined during the listing is left out, without ending
    // the walk over the others.
    if (!it->is_regular_file(statError) || statError) continue;
    const fs::file_time_type written = fs::last_write_time(it->path(), statError);
    if (!statError) found.push_back({it->path(), written});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    // Equal write times fall back to the path, so the order does not depend on how the directory
    // lists its entries.
    return a.written != b.written ? a.written > b.written : a.path > b.path;
  });
  return found;
}

// A run playing now holds its file locked.
bool inUse(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // A file that cannot be opened, a symbolic link among them because of O_NOFOLLOW, counts as in
  // use, so it is neither continued nor removed.
  if (fd < 0) return true;
  // A shared lock is refused while another holder has an exclusive one, and LOCK_NB makes that an
  // answer instead of a wait.
  const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

}  // namespace

std::string keptRunsFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  fs::path folder;
  // A relative XDG_STATE_HOME is ignored as if unset, and HOME is tried next.
  if (state && *state == '/') {
    folder = fs::path(state) / "kavaluna";
  } else if (home && *home == '/') {
    folder = fs::path(home) / ".local" / "state" / "kavaluna";
  } else {
    return {};
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) return {};
  return folder.string();
}

// Only makes up the name and creates nothing. The process id keeps two runs started in the same
// microsecond apart.
std::string newKeptRunPath(const std::string& folder) {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return (fs::path(folder) / (kPrefix + std::to_string(micros) + "-" + std::to_string(::getpid()) + kSuffix)).string();
}

std::string textToContinue(std::string text) {
  const std::size_t lastBreak = text.rfind('\n');
  text.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);  // whole lines only
  // Starting at size - 2 steps over the final line break to find the one before the last line.
  // Thus "a\nb stop\nc" first becomes "a\nb stop\n", then lineStart is 2 and "a\n" remains. Texts
  // under two characters are kept from wrapping the subtraction.
  const std::size_t before = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
  const std::size_t lineStart = before == std::string::npos ? 0 : before + 1;
  std::string_view last(text.data() + lineStart, text.size() - lineStart);
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r' || last.back() == ' ')) last.remove_suffix(1);
  if (last.ends_with(" stop")) text.resize(lineStart);
  return text;
}

std::optional<KeptRun> lastUnfinishedRun(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  for (const Candidate& candidate : keptFiles(folder)) {
    if (inUse(candidate.path)) continue;
    KeptRun run;
    run.path = candidate.path.string();
    try {
      run.text = textToContinue(console::readRegularFile(run.path, console::kLargestSessionFile));
      // Parsed after the cut, so the session matches the text a continuing run starts from.
      run.session = console::parseSession(run.text);
    } catch (const console::ConsoleError&) {
      continue;
    }
    if (run.session.end) continue;  // finished: nothing to continue
    if (!somethingPlayed(run.text)) continue;
    return run;
  }
  return std::nullopt;
}

bool somethingPlayed(const std::string& text) {
  for (const std::string_view word : {" key ", " locks ", " typed "})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

void pruneKeptRuns(const std::string& folder, std::size_t keep) {
  if (folder.empty()) return;
  std::size_t kept = 0;
  for (const Candidate& candidate : keptFiles(folder)) {
    if (inUse(candidate.path)) continue;
    // Only unlocked files are counted: with keep at 5, the sixth unlocked one and those after it
    // are removed, however many are being played.
    if (kept++ < keep) continue;
    std::error_code error;
    fs::remove(candidate.path, error);
  }
}

}  // namespace app
