// The headless front end: console time passes only when the program waits,
// so a scripted run takes no wall time and one script gives one run.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "console/front_end.h"

namespace common {
class Announcer;
}

namespace headless {

class HeadlessDevice final : public console::Device {
 public:
  double now() override { return now_; }
  void waitUntil(double until, bool wakeOnInput) override;
  bool endsWhenScriptIsDone() const override { return true; }
  void resumeAt(double t) override { now_ = t; }
  // Hears every wait (a screen reader looks for what to announce), and a long
  // wait every `stepSeconds` of it.
  void setWaitListener(std::function<void(double now, bool forKey)> listener, double stepSeconds) {
    waitListener_ = std::move(listener);
    listenStepSeconds_ = stepSeconds;
  }

 private:
  double now_ = 0.0;
  std::function<void(double now, bool forKey)> waitListener_;
  double listenStepSeconds_ = 1.0;
};

class HeadlessFrontEnd final : public console::FrontEnd {
 public:
  HeadlessFrontEnd();
  // With a screen reader: its announcements are written to `readerOut` as
  // lines, the program's before each key the script types.
  explicit HeadlessFrontEnd(std::FILE* readerOut);
  ~HeadlessFrontEnd() override;
  console::Device& device() override { return device_; }
  void attach(console::Console& console) override;
  void detach() override;

 private:
  void announce(bool forKey);

  HeadlessDevice device_;
  std::FILE* readerOut_ = nullptr;
  std::unique_ptr<common::Announcer> announcer_;
};

}  // namespace headless
