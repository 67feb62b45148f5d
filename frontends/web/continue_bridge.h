// The page's continuing and taking over (continue_share.js): the run going
// on kept in the browser's storage at every key, a kept run continued after
// a reload, a replay taken over by "Ta över / Take over".
#pragma once

#include <functional>
#include <string>

namespace web {

class WebFrontEnd;

namespace continuing {

// Where the page puts the kept run it asks to continue.
inline constexpr const char* kContinuePath = "/continue.session";

// Hands the page the calls of its continue and take-over buttons.
void attach(WebFrontEnd* page);
// The run going on, as its recording grows (`fromStart`: it begins again).
void keep(const std::string& text, bool fromStart);
// The run finished: the page keeps nothing to continue.
void forget();
// The page asked to continue its kept run (once).
bool continueWanted();
// What "Take over" does now; none while no replay plays.
void setTakeOver(std::function<void()> takeOver);

}  // namespace continuing
}  // namespace web
