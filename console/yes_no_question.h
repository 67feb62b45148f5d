// A program asks a yes-or-no question (answered with J or N) while one of
// these lives: the console says so to the front ends (Console::yesNoAsked),
// which may then put J and N at hand. An answer, a program ended or replaced
// from inside the wait, all end it as the scope goes.
#pragma once

#include "console/console.h"

namespace console {

class YesNoQuestion {
 public:
  explicit YesNoQuestion(Console& con) : con_(con), was_(con.yesNoAsked()) { con_.setYesNoAsked(true); }
  ~YesNoQuestion() { con_.setYesNoAsked(was_); }
  YesNoQuestion(const YesNoQuestion&) = delete;
  YesNoQuestion& operator=(const YesNoQuestion&) = delete;

 private:
  Console& con_;
  bool was_;
};

}  // namespace console
