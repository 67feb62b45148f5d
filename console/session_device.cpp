#include "console/session_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "console/errors.h"
#include "console/output_file.h"
#include "console/quoted.h"
#include "console/regular_file.h"

namespace console {
namespace {

// Console times a recording writes are whole milliseconds where they can be.
double wholeMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// The first whole microsecond (the file's one precision) at or after `t`.
double microsecondFrom(double t) {
  double micro = std::round(t * 1e6);
  if (micro / 1e6 < t) micro += 1.0;
  return micro / 1e6;
}

// The first time after `t`: a whole millisecond where one fits before
// `limit`, else a whole microsecond.
double justAfter(double t, double limit) {
  const double milli = (std::floor(t * 1000.0) + 1.0) / 1000.0;
  if (milli > t && milli < limit) return milli;
  return microsecondFrom(std::nextafter(t, limit));
}

}  // namespace

// ---- The recorder ------------------------------------------------------------

SessionRecorder::SessionRecorder(const std::string& path) : path_(path) {
  // Non-blocking, so that a FIFO no one reads fails at once instead of hanging.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) throw ConsoleError("cannot write the recording " + quoted(path) + ": " + std::strerror(errno));
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  struct stat status {};
  regularFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

SessionRecorder::~SessionRecorder() {
  if (fd_ >= 0) ::close(fd_);
  if (keepFd_ >= 0) ::close(keepFd_);
}

void SessionRecorder::resume(const std::string& earlier) {
  text_.clear();
  if (onWrite_) onWrite_(earlier, true);
  auto call = std::exchange(onWrite_, nullptr);
  write(earlier);
  onWrite_ = std::move(call);
}

bool SessionRecorder::keepIn(const std::string& path) {
  stopKeeping();
  keepFd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (keepFd_ < 0) return false;
  keepPath_ = path;
  ::flock(keepFd_, LOCK_EX | LOCK_NB);
  if (!writeAll(keepFd_, text_)) stopKeeping();
  return keeping();
}

void SessionRecorder::stopKeeping() {
  if (keepFd_ < 0) return;
  ::close(keepFd_);
  keepFd_ = -1;
  ::unlink(keepPath_.c_str());
}

void SessionRecorder::forgetKept() { stopKeeping(); }

void SessionRecorder::fail(int error) {
  failure_ = "cannot write the recording " + quoted(path_) + ": " + std::strerror(error);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // What was written stops mid-line: no one should take it for a session.
  if (regularFile_) ::unlink(path_.c_str());
  throw ConsoleError(failure_);
}

void SessionRecorder::write(const std::string& text) {
  text_ += text;
  if (onWrite_) onWrite_(text, false);
  // A kept run longer than a session file may be is not kept (it could not
  // be read back to continue).
  if (keepFd_ >= 0 && (text_.size() > kLargestSessionFile || !writeAll(keepFd_, text))) stopKeeping();
  if (fd_ < 0) return;
  // Line by line, so that a run that is killed leaves what it played.
  if (!writeAll(fd_, text)) fail(errno);
}

void SessionRecorder::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
}

// ---- The device ------------------------------------------------------------------

SessionDevice::SessionDevice(Device& inner, SessionRecorder& recorder) : inner_(inner), recorder_(&recorder) {}

SessionDevice::SessionDevice(Device& inner, Session session, double speed, bool realTime)
    : inner_(inner), replaying_(true), session_(std::move(session)), speed_(speed), realTime_(realTime) {
  cutShortAt_ = session_.lastTime;
  // The console types the "typed" items as a key script; the keys and lock
  // changes that arrived while the program waited are this device's.
  session_.typed = {};
}

void SessionDevice::recordAlso(SessionRecorder& recorder, std::vector<double> typedTimes) {
  recorder_ = &recorder;
  typedTimes_ = std::move(typedTimes);
}

SessionDevice::SessionDevice(Device& inner, Session session, SessionRecorder& recorder)
    : SessionDevice(inner, std::move(session), 1.0, false) {
  continueInto_ = &recorder;
}

void SessionDevice::begin(Keyboard& keyboard, SessionStart start) {
  keyboard_ = &keyboard;
  if (continueInto_) {
    // The clock stands where the run will go on from, so that the sound of
    // the catching up is all in the past and none of it is heard.
    inner_.resumeAt(session_.end ? session_.end->time : cutShortAt_);
  }
  if (recording()) {
    now_ = wholeMilliseconds(inner_.now());
    lookSeconds_ = inner_.lookSeconds();
    start.locks = keyboard.lockFlags();
    start.lookSeconds = lookSeconds_;
    start.startTime = now_;
    recorder_->write(sessionHeaderText(start));
  } else {
    now_ = session_.start.startTime;
    lookSeconds_ = session_.start.lookSeconds;
    innerStart_ = inner_.now();
    keyboard.applyLockFlags(session_.start.locks);
    if (recorder_) {
      start.locks = session_.start.locks;
      start.lookSeconds = session_.start.lookSeconds;
      start.startTime = session_.start.startTime;
      recorder_->write(sessionHeaderText(start));
    }
  }
  keyboard.setTap(this);
}

double SessionDevice::lookSeconds() const { return keyboard_ ? lookSeconds_ : inner_.lookSeconds(); }

bool SessionDevice::endsWhenScriptIsDone() const { return recording() && inner_.endsWhenScriptIsDone(); }

void SessionDevice::waitUntil(double until, bool wakeOnInput) {
  if (recording()) {
    recordWait(until, wakeOnInput);
  } else {
    replayWait(until, wakeOnInput);
  }
}

std::string SessionDevice::timeText(double t) const { return sessionTimeText(t); }

// ---- Recording -------------------------------------------------------------------

std::optional<double> SessionDevice::stampFor(double until) {
  double t = wholeMilliseconds(inner_.now());
  if (t <= now_) t = justAfter(now_, until);
  t = std::min(t, until);
  // The times the recorder chooses are whole microseconds at least, short
  // to read: a moment finer than that enters in the next wait.
  if (microsecondFrom(t) != t) return std::nullopt;
  return t;
}

void SessionDevice::recordWait(double until, bool wakeOnInput) {
  if (deferredStop_) {
    const RunEnd end = *deferredStop_;
    deferredStop_.reset();
    throw end;
  }
  if (!(until > now_)) return;
  if (until > kLongestSession) {
    // A file holds no later time: the recording stops there, as a replay will.
    if (now_ < kLongestSession) recordWait(kLongestSession, wakeOnInput);
    if (now_ < kLongestSession) return;
    std::fprintf(stderr, "note: the recording stops at console time %s, the longest a session holds\n",
                 timeText(now_).c_str());
    throw RunEnd{0};
  }
  for (;;) {
    // Input that came while the program could not see it enters the buffer
    // as the wait ends, which the program cannot tell from any moment before.
    const bool over = inner_.now() >= until;
    // Input that finds no moment left in this wait enters in the next.
    for (std::optional<double> t; !pending_.empty() && (t = stampFor(until));) {
      const Pending input = std::move(pending_.front());
      pending_.erase(pending_.begin());
      SessionEvent event;
      event.time = *t;
      if (input.isKey) {
        // A key that finds the buffer full is lost, as on a PC, and nothing happened.
        if (!keyboard_->admit(input.key)) continue;
        event.kind = SessionEvent::Kind::Key;
        event.key = input.key;
      } else {
        if (input.locks == keyboard_->lockFlags()) continue;
        keyboard_->applyLockFlags(input.locks);
        event.kind = SessionEvent::Kind::Locks;
        event.locks = input.locks;
      }
      now_ = *t;
      recorder_->write(sessionEventLine(event));
      if (wakeOnInput) return;
    }
    if (over) {
      now_ = until;
      return;
    }
    try {
      inner_.waitUntil(until, wakeOnInput);
    } catch (const RunEnd& end) {
      // The run stops inside this wait, at a moment the replay can find:
      // before its end, else as the next wait begins.
      const std::optional<double> t = stampFor(until);
      if (t && *t < until) {
        now_ = *t;
        throw;
      }
      now_ = until;
      deferredStop_ = end;
      return;
    }
  }
}

void SessionDevice::frontEndKey(const std::string& key) {
  if (recording()) {
    pending_.push_back(Pending{true, key, 0});
  } else if (takeOverInto_ && key.size() == 1 && takeOverKey_ != 0 && (key[0] | 0x20) == (takeOverKey_ | 0x20)) {
    takeOverWanted_ = true;
  } else {
    stopRequested_ = true;
  }
}

void SessionDevice::lockReadBegins() {
  if (recording()) {
    inLockRead_ = true;
    return;
  }
  // A lock change the recording made during a read at this moment is seen by this read.
  while (keyboard_ && nextEvent_ < session_.events.size() &&
         session_.events[nextEvent_].kind == SessionEvent::Kind::Locks &&
         session_.events[nextEvent_].time <= sessionTime(now_))
    deliver(session_.events[nextEvent_++]);
}

void SessionDevice::frontEndLocks(std::uint8_t flags) {
  if (!recording()) return;  // a replay keeps the recorded locks
  if (inLockRead_ && keyboard_ && pending_.empty()) {
    // Switched on for the program that reads it: at once, and written down at this moment.
    if (flags == keyboard_->lockFlags()) return;
    keyboard_->applyLockFlags(flags);
    SessionEvent event;
    event.kind = SessionEvent::Kind::Locks;
    event.time = sessionTime(now_);
    event.locks = flags;
    recorder_->write(sessionEventLine(event));
    return;
  }
  std::uint8_t latest = keyboard_ ? keyboard_->lockFlags() : flags;
  for (const Pending& input : pending_)
    if (!input.isKey) latest = input.locks;
  if (flags != latest) pending_.push_back(Pending{false, {}, flags});
}

void SessionDevice::scriptedKey(const std::string& key) {
  if (!recorder_) return;
  SessionEvent event;
  event.kind = SessionEvent::Kind::Typed;
  event.time = now_;
  event.item = ScriptItem{ScriptItem::Kind::Key, key, 0.0};
  writeReplayed(std::move(event));
}

void SessionDevice::scriptedLockToggle(std::uint8_t lockBit) {
  if (!recorder_) return;
  SessionEvent event;
  event.kind = SessionEvent::Kind::Typed;
  event.time = now_;
  event.item.kind = lockBit == kCapsLockBit ? ScriptItem::Kind::CapsLock : ScriptItem::Kind::NumLock;
  writeReplayed(std::move(event));
}

void SessionDevice::writeReplayed(SessionEvent event) {
  // A replayed "typed" item is written at the time its recording holds.
  if (replaying_ && event.kind == SessionEvent::Kind::Typed && nextTyped_ < typedTimes_.size())
    event.time = typedTimes_[nextTyped_++];
  recorder_->write(sessionEventLine(event));
}

// ---- Replaying -------------------------------------------------------------------

double SessionDevice::innerTimeFor(double consoleTime) const {
  // At the recorded pace the front end's clock is console time, so its
  // sound plays in step; at other paces it is counted from the replay's start.
  if (speed_ == 1.0) return consoleTime;
  return innerStart_ + (consoleTime - session_.start.startTime) / speed_;
}

bool SessionDevice::passTo(double consoleTime) {
  if (continueInto_) {
    // Catching up: no wait, no frame, no input.
  } else if (realTime_) {
    const double target = innerTimeFor(consoleTime);
    while (inner_.now() < target) {
      if (takeOverWanted_ && takeOverInto_) {
        // The moment the player took the keys, as the file can hold it.
        const double at = session_.start.startTime + (inner_.now() - innerStart_) * speed_;
        now_ = std::clamp(sessionTime(at), now_, consoleTime);
        handOver();
        return false;
      }
      inner_.waitUntil(target, true);
      if (stopRequested_) {
        stoppedByKey_ = true;
        throw RunEnd{0};
      }
    }
  } else {
    inner_.waitUntil(consoleTime, false);
  }
  now_ = std::max(now_, consoleTime);
  return true;
}

void SessionDevice::handOver() {
  if (takeOverInto_ && !continueInto_) {
    // The replayed text up to the first line not played: what the run was until now.
    const int firstUnplayed = nextEvent_ < session_.events.size() ? session_.events[nextEvent_].line
                              : session_.end                      ? session_.end->line
                                                                  : 0;
    std::size_t cut = takeOverText_.size();
    if (firstUnplayed > 0) {
      cut = 0;
      for (int line = 1; line < firstUnplayed && cut != std::string::npos; ++line) {
        cut = takeOverText_.find('\n', cut);
        if (cut != std::string::npos) ++cut;
      }
      if (cut == std::string::npos) cut = takeOverText_.size();
    }
    takeOverText_.resize(cut);
    if (!takeOverText_.empty() && takeOverText_.back() != '\n') takeOverText_ += '\n';
    takeOverInto_->resume(takeOverText_);
    continueInto_ = takeOverInto_;
  }
  recorder_ = std::exchange(continueInto_, nullptr);
  replaying_ = false;
  takeOverInto_ = nullptr;
  handedOver_ = true;
  stopRequested_ = false;
  inner_.resumeAt(now_);
  if (onHandOver_) onHandOver_();
}

void SessionDevice::allowTakeOver(SessionRecorder& recorder, std::string text, char key) {
  takeOverInto_ = &recorder;
  takeOverText_ = std::move(text);
  takeOverKey_ = key;
}

void SessionDevice::failReplay(double at, int line, const std::string& what) {
  mismatch_ = "line " + std::to_string(line) + ", console time " + timeText(at) + ": " + what;
  throw RunEnd{kReplayMismatchExitCode};
}

void SessionDevice::deliver(const SessionEvent& event) {
  if (event.kind == SessionEvent::Kind::Key) {
    if (!keyboard_->admit(event.key))
      failReplay(now_, event.line, "the key " + sessionKeyText(event.key) + " finds the keyboard buffer full");
  } else {
    keyboard_->applyLockFlags(event.locks);
  }
}

void SessionDevice::replayWait(double until, bool wakeOnInput) {
  if (!(until > now_)) return;
  const std::optional<SessionEvent>& end = session_.end;
  for (;;) {
    if (nextEvent_ < session_.events.size() && session_.events[nextEvent_].time <= until) {
      const SessionEvent& event = session_.events[nextEvent_];
      if (!passTo(std::max(event.time, now_))) return recordWait(until, wakeOnInput);
      ++nextEvent_;
      deliver(event);
      if (recorder_) writeReplayed(event);
      if (wakeOnInput) return;
      continue;
    }
    const double endAt = end ? end->time : cutShortAt_;
    // The end is found as the file says it (in a recording written in whole
    // microseconds, to the microsecond).
    if (!sessionTimeReached(until, endAt) && sessionTime(until) > endAt) {
      if (!passTo(std::max(endAt, now_))) return recordWait(until, wakeOnInput);
      if (continueInto_ && (!end || end->kind == SessionEvent::Kind::Stop)) {
        handOver();
        return recordWait(until, wakeOnInput);
      }
      if (end && end->kind == SessionEvent::Kind::Stop) {
        endReached_ = true;
        throw RunEnd{0};
      }
      if (!end) failReplay(now_, session_.lastLine, "the recording ends here, cut short, while the program goes on");
      failReplay(now_, end->line, "the recording has the program end here, but it goes on");
    }
    if (!passTo(until)) return recordWait(until, wakeOnInput);
    return;
  }
}

SessionEvent SessionDevice::endingEvent(SessionEnding ending) const {
  SessionEvent event;
  event.time = now_;
  event.kind = ending == SessionEnding::ProgramEnded ? SessionEvent::Kind::End
               : ending == SessionEnding::Stopped    ? SessionEvent::Kind::Stop
                                                     : SessionEvent::Kind::Error;
  return event;
}

std::string SessionDevice::finish(SessionEnding ending, int firstUntypedLine) {
  if (recording()) {
    recorder_->write(sessionEventLine(endingEvent(ending)));
    return {};
  }
  const std::string mismatch = replayMismatch(ending, firstUntypedLine);
  if (recorder_) {
    // A replay that ended as recorded writes the recorded end; one that
    // parted or was stopped early writes how and when it ended.
    const bool stoppedEarly = ending == SessionEnding::Stopped && !endReached_;
    if (mismatch.empty() && session_.end && !stoppedEarly) {
      recorder_->write(sessionEventLine(*session_.end));
    } else {
      recorder_->write(sessionEventLine(endingEvent(ending)));
    }
  }
  return mismatch;
}

std::string SessionDevice::replayMismatch(SessionEnding ending, int firstUntypedLine) const {
  if (!mismatch_.empty()) return mismatch_;
  if (ending == SessionEnding::Stopped && !endReached_) return {};  // stopped early from outside
  const std::string at = "console time " + timeText(now_) + ": ";
  if (nextEvent_ < session_.events.size()) {
    const SessionEvent& event = session_.events[nextEvent_];
    return "line " + std::to_string(event.line) + ", " + at + "the run is over before this line (" +
           timeText(event.time) + ")";
  }
  if (firstUntypedLine > 0)
    return "line " + std::to_string(firstUntypedLine) + ", " + at + "the run is over before this key was typed";
  if (endReached_) return {};
  const std::optional<SessionEvent>& end = session_.end;
  const char* how = ending == SessionEnding::ProgramEnded ? "the program ended" : "a console error ended the run";
  if (!end) return "line " + std::to_string(session_.lastLine) + ", " + at + how + " after the recording was cut short";
  const bool sameKind = (end->kind == SessionEvent::Kind::End && ending == SessionEnding::ProgramEnded) ||
                        (end->kind == SessionEvent::Kind::Error && ending == SessionEnding::ConsoleError);
  const bool sameTime = std::abs(end->time - now_) <= kSessionTimeSlack || sessionTime(end->time) == sessionTime(now_);
  if (!sameKind || !sameTime)
    return "line " + std::to_string(end->line) + ", " + at + how + " here; the recording " +
           (end->kind == SessionEvent::Kind::Stop ? "goes on to " : "ends at ") + timeText(end->time);
  return {};
}

}  // namespace console
