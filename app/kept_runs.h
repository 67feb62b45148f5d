// The runs a window or a terminal keeps, so that a run that was killed or
// closed can be continued: each run's recording, written as it grows, in
// $XDG_STATE_HOME/kavaluna (~/.local/state/kavaluna). A run that finished
// (its program ended, or a console error ended it) leaves nothing there.
#pragma once

#include <optional>
#include <string>

#include "console/session_file.h"

namespace app {

// At most this many unfinished runs are kept; older ones go as a new run starts.
inline constexpr std::size_t kMostKeptRuns = 5;

// The folder of kept runs, made when missing; empty when there is no home
// to put it in or it cannot be made.
std::string keptRunsFolder();

// A file of its own for a new run in `folder`.
std::string newKeptRunPath(const std::string& folder);

struct KeptRun {
  std::string path;
  std::string text;  // what a continuing run's recording starts with
  console::Session session;
};

// The newest unfinished run in `folder` that no run is playing now; none
// when there is none. A file that is no session or a finished one is passed by.
std::optional<KeptRun> lastUnfinishedRun(const std::string& folder);

// The text a continued run goes on from: whole lines only (a run killed
// mid-line), without the last line when it says the run was stopped.
std::string textToContinue(std::string text);

// Whether a session's text holds a key, a lock change or a typed key.
bool somethingPlayed(const std::string& text);

// Leaves the newest `keep` kept runs that no run is playing now, and removes the rest.
void pruneKeptRuns(const std::string& folder, std::size_t keep);

}  // namespace app
