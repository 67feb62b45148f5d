// Number lists built into a program, read in order; `restore` starts over.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "console/errors.h"

namespace console {

template <typename T>
class NumberList {
 public:
  NumberList(std::initializer_list<T> values) : values_(values) {}
  T read() {
    if (position_ >= values_.size()) throw ConsoleError("a number list was read past its end");
    return values_[position_++];
  }
  void restore() { position_ = 0; }
  std::size_t size() const { return values_.size(); }

 private:
  std::vector<T> values_;
  std::size_t position_ = 0;
};

}  // namespace console
