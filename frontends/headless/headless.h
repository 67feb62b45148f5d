// The headless front end: console time passes only when the program waits,
// so a scripted run takes no wall time and one script gives one run.
#pragma once

#include "console/front_end.h"

namespace headless {

class HeadlessDevice final : public console::Device {
 public:
  double now() override { return now_; }
  void waitUntil(double until, bool wakeOnInput) override;
  bool endsWhenScriptIsDone() const override { return true; }
  void resumeAt(double t) override { now_ = t; }

 private:
  double now_ = 0.0;
};

class HeadlessFrontEnd final : public console::FrontEnd {
 public:
  console::Device& device() override { return device_; }
  void attach(console::Console&) override {}

 private:
  HeadlessDevice device_;
};

}  // namespace headless
