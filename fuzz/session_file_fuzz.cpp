// Recorded sessions as --replay reads them: whatever reads back is written out
// again and reads back the same, every key and console time exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/session_file.h"
#include "fuzz/check.h"

namespace {

std::string written(const console::Session& session) {
  std::string text = console::sessionHeaderText(session.start);
  for (const console::SessionEvent& event : session.events) text += console::sessionEventLine(event);
  if (session.end) text += console::sessionEventLine(*session.end);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  console::Session session;
  try {
    session = console::parseSession(input);
  } catch (const console::ConsoleError&) {
    return 0;
  }
  double last = session.start.startTime;
  for (const console::SessionEvent& event : session.events) {
    fuzz::check(event.time >= last, "event times never go back");
    last = event.time;
    if (event.kind == console::SessionEvent::Kind::Key)
      fuzz::check(event.key.size() == 1 ? event.key[0] != '\0' : event.key.size() == 2 && event.key[0] == '\0',
                  "a key is one character, or 0 and a key code");
  }
  console::Session again;
  try {
    again = console::parseSession(written(session));
  } catch (const console::ConsoleError& error) {
    fuzz::check(false, "a session written out reads back");
  }
  fuzz::check(again.events.size() == session.events.size() && again.end.has_value() == session.end.has_value(),
              "the same events read back");
  for (std::size_t i = 0; i < session.events.size(); ++i) {
    const console::SessionEvent& a = session.events[i];
    const console::SessionEvent& b = again.events[i];
    fuzz::check(a.kind == b.kind && a.time == b.time && a.key == b.key && a.locks == b.locks &&
                    a.item.kind == b.item.kind && a.item.key == b.item.key,
                "every event reads back exactly");
  }
  const console::SessionStart& a = session.start;
  const console::SessionStart& b = again.start;
  fuzz::check(a.program == b.program && a.seed == b.seed && a.timeOfDay == b.timeOfDay && a.locks == b.locks &&
                  a.lookSeconds == b.lookSeconds && a.startTime == b.startTime && a.gamesFile == b.gamesFile,
              "the header reads back exactly");
  return 0;
}
