// Now and then the person plays with some sense, so that a soak reaches what
// chance alone seldom does: EIGHT's player going out, VOVEZU's player
// winning, SKORVATE's landings;
// and any person answers the questions that every program may put.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "frame/program.h"
#include "tools/soak/typist.h"

namespace soak {

// What a sensible player would do next in `program` as it stands and shows
// itself, or nothing when there is nothing sensible to add. A key stroke
// with an empty key stands for a moment in which the player types nothing.
std::vector<Stroke> sensibleStrokes(const frame::Program& program, const console::Screen& screen);

// The answer of anyone who reads what the screen asks of every program: a
// lock for the capitals request, 1 or 2 in the launch guard's box.
std::vector<Stroke> answerToScreen(const console::Screen& screen, Typist& typist);

}  // namespace soak
