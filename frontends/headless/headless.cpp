#include "frontends/headless/headless.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "frontends/common/announcer.h"

namespace headless {

void HeadlessDevice::waitUntil(double until, bool wakeOnInput) {
  if (waitListener_) {
    waitListener_(now_, wakeOnInput && !std::isfinite(until));
    // A listener hears a long pause as a real device's wait would go: a look
    // each time a still screen could be due.
    while (std::isfinite(until) && until > now_ + listenStepSeconds_) {
      now_ += listenStepSeconds_;
      waitListener_(now_, false);
    }
  }
  // Nobody can type here: a wait for ever would never end, so the run ends.
  if (!std::isfinite(until)) throw console::RunEnd{0};
  if (until > now_) now_ = until;
}

HeadlessFrontEnd::HeadlessFrontEnd() = default;
HeadlessFrontEnd::HeadlessFrontEnd(std::FILE* readerOut) : readerOut_(readerOut) {}
HeadlessFrontEnd::~HeadlessFrontEnd() = default;

void HeadlessFrontEnd::attach(console::Console& console) {
  if (!readerOut_) return;
  announcer_ = std::make_unique<common::Announcer>(console);
  device_.setWaitListener([this](double, bool forKey) { announce(forKey); }, common::Announcer::kQuietSeconds);
  console.setScriptKeyListener([this](const std::string& key) {
    announce(true);
    announcer_->keyTyped(key);
  });
}

// The last screen is announced as the run ends, however it ends.
void HeadlessFrontEnd::detach() {
  if (announcer_) announce(true);
  announcer_.reset();
}

void HeadlessFrontEnd::announce(bool forKey) {
  for (const std::string& line : announcer_->look(device_.now(), forKey))
    std::fprintf(readerOut_, "%s\n", line.c_str());
  std::fflush(readerOut_);
}

}  // namespace headless
