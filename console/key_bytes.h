// The bytes one key puts into the keyboard buffer: a character, or 0 and a
// key code. Held in place, not on the heap: a key script or a session may
// hold millions of keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace console {

class KeyBytes {
 public:
  KeyBytes() = default;
  // More than two bytes are no key: they stay empty.
  KeyBytes(std::string_view bytes);  // NOLINT: a key is written as its bytes
  KeyBytes(const std::string& bytes) : KeyBytes(std::string_view(bytes)) {}
  KeyBytes(const char* bytes) : KeyBytes(std::string_view(bytes)) {}
  operator std::string() const { return std::string(bytes_, size_); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  bool operator==(const KeyBytes&) const = default;

 private:
  char bytes_[2] = {};
  std::uint8_t size_ = 0;
};

// For test failures: the bytes as they are.
std::ostream& operator<<(std::ostream& out, const KeyBytes& key);

}  // namespace console
