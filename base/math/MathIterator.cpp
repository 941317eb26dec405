/*
 * Computes values that run between two numbers over time, and plays chains of them. For a position
 * inside the chain an iterator's own time is only scratch: the caller's Cursor holds the real
 * position, and the iterator is reset and moved there on each use. Several readers can therefore
 * follow one chain independently.
 */
#include "base/math/MathIterator.h"

#include <cmath>

#include "base/math/MathConstants.h"

namespace Qor::math::Iterator {
float Linear::Value() { return start_ + (end_ - start_) * time / duration; }

float Linear::Advance(float dt) {
  time += dt;
  if (time > duration) time = duration;
  return Value();
}

float SlowingIterator::Value() {
  // Returns the exact end value and also keeps a zero duration from reaching the division below.
  if (time >= duration) return end_;
  if (time <= 0) return start_;
  // Maps the elapsed share to a quarter turn: halfway from 0 to 10 the sine of 45 degrees gives
  // about 7.07.
  const float angle = (time / duration) * kSinglePi * 0.5f;
  return start_ + (end_ - start_) * static_cast<float>(std::sin(static_cast<double>(angle)));
}

float SlowingIterator::Advance(float dt) {
  time += dt;
  return Value();
}

Chain::Entry& Chain::Entry::operator=(const Entry& other) {
  // Taking the new reference first keeps self-assignment from deleting a holder with a single
  // reference.
  other.holder_->AddRef();
  holder_->Release();
  holder_ = other.holder_;
  return *this;
}

bool Chain::Advance(float dt, Cursor& cursor) {
  const std::size_t n = entries.size();
  // Entries that took no time (zero durations, or a step too small to change dt) could
  // turn a looping chain forever; a whole round of them ends the advance.
  std::size_t stalled = 0;
  while (dt > 0) {
    if (cursor.index >= n) return false;
    IMathIterator<float>& iterator = entries[cursor.index].Iterator();
    const float remaining = dt;
    // With durations 2 and 4, a step of 5 from the start uses up 2 here and leaves the cursor at
    // index 1, time 3.
    if (iterator.duration <= cursor.time + dt) {
      dt -= iterator.duration - cursor.time;
      cursor.time = 0;
      // Without loop the index stays one past the end; time left over then makes this call return
      // false.
      if (++cursor.index >= n && loop) cursor.index = 0;
    } else {
      cursor.time += dt;
      dt = 0;
    }
    iterator.Reset();
    iterator.Advance(cursor.time);
    stalled = dt < remaining ? 0 : stalled + 1;
    if (stalled >= n) break;
  }
  return true;
}

float Chain::Value(const Cursor& cursor) {
  if (entries.empty()) return 0;
  if (cursor.index >= entries.size()) {
    IMathIterator<float>& last = entries.back().Iterator();
    // Ends on the final value even when the iterator still carries time from an earlier use.
    return last.Advance(last.duration);
  }
  IMathIterator<float>& iterator = entries[cursor.index].Iterator();
  iterator.Reset();
  return iterator.Advance(cursor.time);
}

void AddToChain(Chain& chain, IMathIterator<float>* iterator) {
  chain.entries.emplace_back(new Chain::tIteratorEntryImpl(iterator));
}

}  // namespace Qor::math::Iterator
