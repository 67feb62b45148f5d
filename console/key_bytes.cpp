/*
 * Builds a key from its bytes, left empty when there are more than two, and prints it byte for
 * byte.
 */
#include "console/key_bytes.h"

#include <ostream>

namespace console {

KeyBytes::KeyBytes(std::string_view bytes) {
  if (bytes.size() > sizeof bytes_) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes_[i] = bytes[i];
  size_ = static_cast<std::uint8_t>(bytes.size());
}

std::ostream& operator<<(std::ostream& out, const KeyBytes& key) { return out << std::string(key); }

}  // namespace console
