// The calls between the web front end and its page (page.js): small
// functions of the page's script, compiled in beside the front end.
#pragma once

#include <cstdint>
#include <string>

namespace web {

class WebFrontEnd;

// What the page reports: a key going down or up, a click, the page hidden
// (console time stops) or a key after it came back (time goes on), the
// first screen up (time stands, but keys of the address are typed); `flags`
// hold the modifiers and the locks as kFlag... below.
inline constexpr int kInputKeyDown = 0, kInputKeyUp = 1, kInputClick = 2, kInputHidden = 3, kInputGoOn = 4,
                     kInputHold = 5;
// A pad's button (its name, as common::padButtonNamed reads it) going down or up.
inline constexpr int kInputPadDown = 6, kInputPadUp = 7;
inline constexpr int kFlagCtrl = 1, kFlagAlt = 2, kFlagMeta = 4, kFlagCapsLock = 8, kFlagNumLock = 16,
                     kFlagLocksKnown = 32,
                     // A repeat the browser made of a held key; a press whose release will follow.
    kFlagRepeat = 64, kFlagHeld = 128,
                     // A key of the on-screen keyboard: held until its release, which surely comes, so
                     // it repeats from its press; a letter takes its case from the console's Caps Lock,
                     // and "CapsLock" turns the console's lock over.
    kFlagTouch = 256;
// What the page does with a key down (the value onInput returns).
inline constexpr int kKeyToBrowser = 0, kKeyKept = 1, kKeyFullscreen = 2, kKeyMute = 3;
inline constexpr int kWake = 16;  // or'd in: input a waiting program should see has come

inline constexpr const char* kWatchPath = "/watch.session";

namespace page {

// Hands the page the front end, the functions it calls back and the buffer
// it writes KeyboardEvent.key into. A recording the page is given to play
// goes into the module's file kWatchPath.
void attach(WebFrontEnd* self, char* keyBuffer, int keyBufferSize);
double nowMs();
// Lets the browser run until `ms` from now (infinite: until input) or, with
// `wakeOnInput`, until a key or a click comes first. `lookingForKey`: the
// program looked for a key and found none (tests type the next key then).
void wait(double ms, bool wakeOnInput, bool lookingForKey);
void present(const std::uint8_t* rgba, int width, int height, std::uint32_t borderRgb);
void screenshot(const std::uint8_t* rgba, int width, int height);
// Offers the text of a recorded session as the download kavaluna.session.
void saveRecording(const std::string& text);
void ended(bool ended);
void error(const std::string& text);
// A new run: the messages of the one before go.
void clearMessages();
// The program running (the on-screen keys follow it) and the lock state the
// console keeps (the on-screen Caps Lock shows it); told when they change.
void program(const std::string& name);
void locks(bool capsLock, bool numLock);
// A sound plays or is to come (the page's audio path runs), or the speaker
// is idle (the page may let its audio path rest).
void sounding(bool busy);
// The speaker's timeline for the page's audio thread, each change with the
// console time it is told at; and that time alone when it went on after a pause.
void speakerScheduled(double start, double seconds, double soundingSeconds, int frequencyHz, double now);
void speakerStopped(double at, double now);
void speakerSync(double now);
// A recording plays (the page offers to stop it and says so), or no longer.
void watching(bool watching);
std::string query();
double localTimeOfDay();

}  // namespace page
}  // namespace web
