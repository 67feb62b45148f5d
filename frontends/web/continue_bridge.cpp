/*
 * Carries calls both ways between the module and the page's script for continuing a run and taking
 * over a replay. News for the page goes through one call as a kind, a text and a flag, while the
 * page calls in through two function pointers handed over by attach. A continue request is only
 * flagged here, and the flag is collected later by continueWanted.
 */
#include "frontends/web/continue_bridge.h"

#include <emscripten.h>

#include <utility>

#include "frontends/web/page_bridge.h"
#include "frontends/web/web_front_end.h"

// continue_share.js may come after the module has started (the module's
// script is fetched apart from it): what the module says before then waits
// in KavalunaContinueEarly, in order.
EM_JS(void, kavaluna_continue_tell, (const char* what, const char* text, int size, int fromStart), {
  var call = [ UTF8ToString(what), text ? UTF8ToString(text, size) : "", fromStart != 0 ];
  if (window.KavalunaContinue)
    KavalunaContinue.told(call);
  else
    (window.KavalunaContinueEarly = window.KavalunaContinueEarly || []).push(call);
});

EM_JS(void, kavaluna_continue_attach, (void* self, void* continueFn, void* takeOverFn), {
  window.KavalunaContinueCalls = {continueRun : function(text){FS.writeFile("/continue.session", text);
  // The kept run is in its file before the module hears of the request.
  return wasmTable.get(continueFn)(self);
    },
    takeOver: function() {
  return wasmTable.get(takeOverFn)(self); }
}
;
});

namespace web::continuing {
namespace {

bool wanted = false;
std::function<void()> takeOverNow;

int continueEntry(WebFrontEnd* self) {
  wanted = true;
  self->stopForNext();
  return kWake;
}

int takeOverEntry(WebFrontEnd* self) {
  // With nothing to take over, the page gets 0 and the wait goes on undisturbed.
  if (!takeOverNow) return 0;
  takeOverNow();
  self->interruptWait();
  return kWake;
}

}  // namespace

void attach(WebFrontEnd* page) {
  kavaluna_continue_attach(page, reinterpret_cast<void*>(&continueEntry), reinterpret_cast<void*>(&takeOverEntry));
  kavaluna_continue_tell("attach", nullptr, 0, 0);
}

void keep(const std::string& text, bool fromStart) {
  kavaluna_continue_tell("keep", text.data(), static_cast<int>(text.size()), fromStart ? 1 : 0);
}

void forget() { kavaluna_continue_tell("forget", nullptr, 0, 0); }

bool continueWanted() { return std::exchange(wanted, false); }

void setTakeOver(std::function<void()> takeOver) { takeOverNow = std::move(takeOver); }

}  // namespace web::continuing
