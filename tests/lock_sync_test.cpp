// The one rule by which the console's lock flags follow the keyboard's real
// locks in every real-time front end.
#include "frontends/common/lock_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::kCapsLockBit;
using console::kNumLockBit;
constexpr std::uint8_t kBoth = kCapsLockBit | kNumLockBit;

enum class Act {
  Attach,         // a console meets the front end, no locks known at that moment
  AttachSeeing,   // ... the front end seeing `locks` at that moment
  See,            // the front end sees `locks`
  SeeUnattached,  // ... with no console attached
  ScriptToggle,   // a key script toggles `locks`
  TakeOver,       // the front end sets the flags to `locks` itself (an on-screen Caps Lock)
};

struct Step {
  Act act;
  std::uint8_t locks;
  std::uint8_t flagsAfter;
  bool noted;  // a lock change the waiting program wakes for
};

struct Case {
  std::string what;
  std::uint8_t startFlags;
  std::vector<Step> steps;
};

TEST(LockSync, TheRealLocksAddAtTheStartAndReplaceTheFlagsWhenTheyChange) {
  const std::vector<Case> cases = {
      {"a --caps stays on until the lock itself changes",
       kCapsLockBit,
       {{Act::AttachSeeing, 0, kCapsLockBit, false},
        {Act::See, 0, kCapsLockBit, false},
        {Act::See, kCapsLockBit, kCapsLockBit, false},  // the flags are as they were: no change
        {Act::See, 0, 0, true}}},
      {"locks on at the start add to the flags",
       0,
       {{Act::AttachSeeing, kNumLockBit, kNumLockBit, false}, {Act::See, kNumLockBit, kNumLockBit, false}}},
      {"each change replaces the flags",
       0,
       {{Act::AttachSeeing, 0, 0, false},
        {Act::See, kCapsLockBit, kCapsLockBit, true},
        {Act::See, kBoth, kBoth, true},
        {Act::See, kNumLockBit, kNumLockBit, true},
        {Act::See, 0, 0, true}}},
      {"a script's toggle stays until a real lock changes",
       0,
       {{Act::AttachSeeing, 0, 0, false},
        {Act::ScriptToggle, kCapsLockBit, kCapsLockBit, false},
        {Act::See, 0, kCapsLockBit, false},
        {Act::See, kNumLockBit, kNumLockBit, true}}},
      {"locks seen with no console attached add at the next attach",
       kCapsLockBit,
       {{Act::SeeUnattached, kNumLockBit, kCapsLockBit, false}, {Act::Attach, 0, kBoth, false}}},
      {"the first locks seen after the start add to the flags",
       kCapsLockBit,
       {{Act::Attach, 0, kCapsLockBit, false}, {Act::See, kNumLockBit, kBoth, true}, {Act::See, 0, 0, true}}},
      {"an on-screen lock turned off before any real lock is seen stays off",
       kCapsLockBit,
       {{Act::Attach, 0, kCapsLockBit, false},
        {Act::TakeOver, 0, 0, true},
        {Act::See, 0, 0, false},  // the real keyboard agrees: no change
        {Act::See, kCapsLockBit, kCapsLockBit, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::Keyboard keyboard;
    keyboard.applyLockFlags(c.startFlags);
    common::LockSync sync;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const std::uint64_t inputBefore = keyboard.inputCount();
      switch (step.act) {
        case Act::Attach: sync.attach(keyboard); break;
        case Act::AttachSeeing: sync.attach(keyboard, step.locks); break;
        case Act::See: sync.see(&keyboard, step.locks); break;
        case Act::SeeUnattached: sync.see(nullptr, step.locks); break;
        case Act::ScriptToggle: keyboard.toggleScripted(step.locks); break;
        case Act::TakeOver: sync.takeOver(keyboard, step.locks); break;
      }
      EXPECT_EQ(keyboard.lockFlags(), step.flagsAfter) << "step " << i;
      if (step.act != Act::ScriptToggle) {
        EXPECT_EQ(keyboard.inputCount() != inputBefore, step.noted) << "step " << i;
      }
    }
  }
}

}  // namespace
