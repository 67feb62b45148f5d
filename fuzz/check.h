// The fuzz targets' checks of what the code under test promises. A broken
// promise aborts, so that libFuzzer reports it and keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

inline void check(bool ok, const char* promise) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

// The input cut at every `separator` byte: several strings in one input, so
// that state carried from one to the next is fuzzed too.
inline std::vector<std::string_view> pieces(std::string_view input, char separator) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find(separator, start);
    out.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace fuzz
