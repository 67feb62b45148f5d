/*
 * Queues keys in typing order and hands them back whole or a character at a time.
 */
#include "console/keyboard.h"

namespace console {

bool Keyboard::press(std::string key) {
  // An empty key is refused because takeChar reads a key's first character unchecked.
  if (key.empty() || keys_.size() >= kCapacity) return false;
  keys_.push_back(std::move(key));
  ++inputCount_;
  return true;
}

std::string Keyboard::takeKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

char Keyboard::takeChar() {
  std::string& front = keys_.front();
  const char c = front.front();
  if (front.size() > 1) {
    // The code left behind stays in front as a one-character key, for takeKey too.
    front.erase(0, 1);
  } else {
    keys_.pop_front();
  }
  return c;
}

}  // namespace console
