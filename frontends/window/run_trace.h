// A trace of what the window does, for measurements: with the environment
// variable KAVALUNA_WINDOW_TRACE naming a file, one line for every frame
// presented and every key delivered (or lost to a full keyboard buffer), stamped with the wall clock in
// microseconds, so that a script can set them against its own clock.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace window {

class RunTrace {
 public:
  RunTrace() {
    if (const char* path = std::getenv("KAVALUNA_WINDOW_TRACE"); path && *path) file_.reset(std::fopen(path, "a"));
  }

  // "what <microseconds since the epoch>"
  void stamp(const char* what) {
    if (!file_) return;
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::fprintf(file_.get(), "%s %lld\n", what, static_cast<long long>(micros));
    std::fflush(file_.get());
  }

  void note(const std::string& line) {
    if (!file_) return;
    std::fprintf(file_.get(), "%s\n", line.c_str());
    std::fflush(file_.get());
  }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace window
