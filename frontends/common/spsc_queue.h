// A queue from one producer thread to one consumer thread that neither locks
// nor allocates once built: the program's thread hands the audio thread the
// speaker's changes through it, and the audio callback never waits.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace common {

template <class T, std::size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

 public:
  // Producer only. False when the queue is full: nothing was added.
  bool push(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail & (Capacity - 1)] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer only. False when the queue is empty.
  bool pop(T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = slots_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> slots_{};
  // Apart, so the two threads do not share a cache line for their counters.
  alignas(64) std::atomic<std::size_t> head_ = 0;  // next to read
  alignas(64) std::atomic<std::size_t> tail_ = 0;  // next to write
};

}  // namespace common
