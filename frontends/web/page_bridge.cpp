/*
 * Joins the module to the page's script: thin C++ functions turn their arguments into plain
 * numbers and pointers and pass them to small JavaScript bodies, which call the page's objects. In
 * the other direction, attach gives the page closures that call back through the function table
 * with the front end's own pointer. Text from the page travels beside those calls, in a shared key
 * buffer or a file, because the entries take only numbers and pointers.
 */
#include "frontends/web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "frontends/web/web_front_end.h"

// The page's script is the global KavalunaPage (page.js); these run inside
// the module, where the memory and the table of functions are at hand.

EM_JS(void, kavaluna_page_attach, (void* self, void* inputFn, void* shotFn, void* recordingFn,
                                   void* watchFn, void* startFn, char* keyBuffer, int keyBufferSize), {
  KavalunaPage.attach({
    input: function(kind, key, flags) {
      // The key's name goes into the shared buffer before the call, cut to fit with its closing
      // zero. Starting a program uses the same buffer, so the text holds only until the next key
      // or start.
      stringToUTF8(key, keyBuffer, keyBufferSize);
      return wasmTable.get(inputFn)(self, kind, flags);
    },
    screenshot: function() {
  wasmTable.get(shotFn)(self); },
    saveRecording: function() {
  wasmTable.get(recordingFn)(self); },
    watch: function(text, speed) {
  // The recording is written before the call, so it can be read from the file as soon as the entry
  // runs.
  FS.writeFile("/watch.session", text);
  return wasmTable.get(watchFn)(self, speed);
    },
    start: function(program) {
  stringToUTF8(program, keyBuffer, keyBufferSize);
  return wasmTable.get(startFn)(self);
    }
});
});

EM_JS(double, kavaluna_page_now_ms, (), { return performance.now(); });

// The C++ caller is suspended until the promise settles, while the browser goes on handling
// events. The page's calls can therefore enter the module during a wait.
EM_ASYNC_JS(void, kavaluna_page_wait, (double ms, int wakeOnInput, int lookingForKey),
            { await KavalunaPage.sleep(ms, wakeOnInput != 0, lookingForKey != 0); });

// subarray is a view of the module's memory, not a copy, so it shows these pixels only as long as
// the buffer is left alone. At four bytes a pixel, a 320 by 200 picture spans 256000 bytes.
EM_JS(void, kavaluna_page_present, (const void* rgba, int width, int height, int border),
      { KavalunaPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, border); });

// slice copies the pixels, so the page may hold on to them after the C++ buffer is gone.
EM_JS(void, kavaluna_page_screenshot, (const void* rgba, int width, int height),
      { KavalunaPage.savePicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });

EM_JS(void, kavaluna_page_save_recording, (const void* text, int size),
      { KavalunaPage.saveRecording(HEAPU8.slice(text, text + size)); });

EM_JS(void, kavaluna_page_ended, (int ended), { KavalunaPage.ended(ended != 0); });

EM_JS(void, kavaluna_page_error, (const char* text), { KavalunaPage.error(UTF8ToString(text)); });

EM_JS(void, kavaluna_page_sounding, (int busy), { KavalunaPage.sounding(busy != 0); });

EM_JS(void, kavaluna_page_speaker, (int kind, double start, double seconds, double sounding, int hz, double now),
      { KavalunaSpeakerTimeline.change(kind, start, seconds, sounding, hz, now); });

EM_JS(void, kavaluna_page_speaker_sync, (double now), { KavalunaSpeakerTimeline.sync(now); });

EM_JS(void, kavaluna_page_watching, (int watching), { KavalunaPage.watching(watching != 0); });

EM_JS(void, kavaluna_page_clear_messages, (), { KavalunaPage.clearMessages(); });

EM_JS(void, kavaluna_page_program, (const char* name), { KavalunaPage.program(UTF8ToString(name)); });

EM_JS(void, kavaluna_page_locks, (int capsLock, int numLock), { KavalunaPage.locks(capsLock != 0, numLock != 0); });

// The size counts UTF-8 bytes plus the closing zero: "?a=1" takes 5. The memory comes from malloc
// and belongs to the caller, who must free it.
EM_JS(char*, kavaluna_page_query, (), {
  var text = location.search || "";
  var size = lengthBytesUTF8(text) + 1;
  var p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});

EM_JS(double, kavaluna_page_time_of_day, (), {
  var d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});

namespace web::page {

namespace {
// These plain functions exist to have addresses for the function table. Their parameters must
// match, in order and type, what the closures above pass.
int inputEntry(WebFrontEnd* self, int kind, int flags) { return WebFrontEnd::onInput(self, kind, flags); }
void shotEntry(WebFrontEnd* self) { WebFrontEnd::onScreenshot(self); }
void recordingEntry(WebFrontEnd* self) { WebFrontEnd::onSaveRecording(self); }
int watchEntry(WebFrontEnd* self, double speed) { return WebFrontEnd::onWatch(self, speed); }
int startEntry(WebFrontEnd* self) { return WebFrontEnd::onStart(self); }
}  // namespace

// The closures keep both pointers, so the front end and its key buffer must live as long as the
// page can call in.
void attach(WebFrontEnd* self, char* keyBuffer, int keyBufferSize) {
  kavaluna_page_attach(self, reinterpret_cast<void*>(&inputEntry), reinterpret_cast<void*>(&shotEntry),
                       reinterpret_cast<void*>(&recordingEntry), reinterpret_cast<void*>(&watchEntry),
                       reinterpret_cast<void*>(&startEntry), keyBuffer, keyBufferSize);
}

double nowMs() { return kavaluna_page_now_ms(); }

void wait(double ms, bool wakeOnInput, bool lookingForKey) {
  kavaluna_page_wait(ms, wakeOnInput ? 1 : 0, lookingForKey ? 1 : 0);
}

void present(const std::uint8_t* rgba, int width, int height, std::uint32_t borderRgb) {
  kavaluna_page_present(rgba, width, height, static_cast<int>(borderRgb));
}

void screenshot(const std::uint8_t* rgba, int width, int height) { kavaluna_page_screenshot(rgba, width, height); }

void saveRecording(const std::string& text) {
  kavaluna_page_save_recording(text.data(), static_cast<int>(text.size()));
}

void ended(bool isEnded) { kavaluna_page_ended(isEnded ? 1 : 0); }

void error(const std::string& text) { kavaluna_page_error(text.c_str()); }

void clearMessages() { kavaluna_page_clear_messages(); }

void sounding(bool busy) { kavaluna_page_sounding(busy ? 1 : 0); }

void speakerScheduled(double start, double seconds, double soundingSeconds, int frequencyHz, double now) {
  kavaluna_page_speaker(0, start, seconds, soundingSeconds, frequencyHz, now);
}

// Kind 1 marks a stop: its moment takes the place of the start, and the lengths and the frequency
// are filled with zeros.
void speakerStopped(double at, double now) { kavaluna_page_speaker(1, at, 0.0, 0.0, 0, now); }

void speakerSync(double now) { kavaluna_page_speaker_sync(now); }

void watching(bool isWatching) { kavaluna_page_watching(isWatching ? 1 : 0); }

void program(const std::string& name) { kavaluna_page_program(name.c_str()); }

void locks(bool capsLock, bool numLock) { kavaluna_page_locks(capsLock ? 1 : 0, numLock ? 1 : 0); }

std::string query() {
  // The pointer frees the page's malloc block on return, after the text has been copied into the
  // string.
  const std::unique_ptr<char, decltype(&std::free)> text(kavaluna_page_query(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

double localTimeOfDay() { return kavaluna_page_time_of_day(); }

}  // namespace web::page
