// What the C++20 library of Debian's emscripten (libc++ 13) lacks and the
// console uses: std::bit_cast, floating-point to_chars and from_chars, and
// two range algorithms. Included ahead of every source of the web build only;
// each stands in for the standard one with the same results.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace kavaluna_compat {

inline to_chars_result printed(char* first, char* last, int length) {
  if (length < 0 || length >= last - first) return {last, errc::value_too_large};
  return {first + length, errc()};
}

}  // namespace kavaluna_compat

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  char buffer[512];
  const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
  const int length = snprintf(buffer, sizeof buffer, pattern, precision, value);
  const to_chars_result result = kavaluna_compat::printed(first, last, length);
  if (result.ec == errc()) memcpy(first, buffer, static_cast<size_t>(length));
  return result;
}

// The shortest text in the format that reads back as the same double (without
// this, a double would go to the float overload below and lose digits).
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  char buffer[512];
  const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
  int length = -1;
  for (int precision = 0; precision <= 400; ++precision) {
    length = snprintf(buffer, sizeof buffer, pattern, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof buffer) || strtod(buffer, nullptr) == value) break;
  }
  const to_chars_result result = kavaluna_compat::printed(first, last, length);
  if (result.ec == errc()) memcpy(first, buffer, static_cast<size_t>(length));
  return result;
}

// The shortest scientific text that reads back as the same float.
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  char buffer[64];
  int length = -1;
  for (int precision = 0; precision <= 9; ++precision) {
    length = snprintf(buffer, sizeof buffer, format == chars_format::scientific ? "%.*e" : "%.*g", precision,
                      static_cast<double>(value));
    if (strtof(buffer, nullptr) == value) break;
  }
  const to_chars_result result = kavaluna_compat::printed(first, last, length);
  if (result.ec == errc()) memcpy(first, buffer, static_cast<size_t>(length));
  return result;
}

// Decimal only, no sign "+" and no leading space, as from_chars reads.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  char buffer[128];
  const size_t size = static_cast<size_t>(last - first);
  if (size == 0 || size >= sizeof buffer || *first == '+' || *first == ' ' || *first == '\t')
    return {first, errc::invalid_argument};
  memcpy(buffer, first, size);
  buffer[size] = '\0';
  if (strpbrk(buffer, "xXpP") != nullptr) return {first, errc::invalid_argument};
  char* end = nullptr;
  const double parsed = strtod(buffer, &end);
  if (end == buffer) return {first, errc::invalid_argument};
  value = parsed;
  return {first + (end - buffer), errc()};
}

namespace ranges {

template <class Range, class Predicate>
auto count_if(Range&& range, Predicate predicate) {
  return std::count_if(std::begin(range), std::end(range), predicate);
}

template <class Range, class Iterator>
Iterator nth_element(Range&& range, Iterator nth) {
  std::nth_element(std::begin(range), nth, std::end(range));
  return std::end(range);
}

}  // namespace ranges
}  // namespace std

#endif
