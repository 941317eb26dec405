#pragma once
// Values that run from one number to another over a duration, and a chain that plays
// several of them one after another with a cursor kept by its user.

#include <cstdint>
#include <vector>

#include "base/memory/RefCountObject.h"

namespace Qor {

template <class T>
class IMathIterator {
 public:
  explicit IMathIterator(T duration) : duration(duration) {}
  virtual T Value() = 0;
  virtual T Advance(T dt) = 0;
  virtual void Reset() = 0;
  virtual bool IsDone() = 0;
  virtual ~IMathIterator() = default;

  T duration;   // seconds
  T time = 0;   // seconds since the start
};

namespace math::Iterator {

// From a start value to an end value over a duration.
class RangeIterator : public IMathIterator<float> {
 public:
  RangeIterator(float start, float end, float duration) : IMathIterator(duration), start_(start), end_(end) {}
  void Reset() override { time = 0; }
  bool IsDone() override { return time >= duration; }

 protected:
  float start_, end_;
};

// Straight from start to end; time stops at the duration.
class Linear : public RangeIterator {
 public:
  using RangeIterator::RangeIterator;
  float Value() override;
  float Advance(float dt) override;
};

// Fast at first and slowing towards the end (a quarter sine wave); time keeps running.
class SlowingIterator : public RangeIterator {
 public:
  using RangeIterator::RangeIterator;
  float Value() override;
  float Advance(float dt) override;
};

class Chain {
 public:
  // Owns one iterator; shared by the chains that hold it.
  class tIteratorEntryImpl : public CRefCountObject {
   public:
    explicit tIteratorEntryImpl(IMathIterator<float>* iterator) : iterator(iterator) {}
    ~tIteratorEntryImpl() override { delete iterator; }
    IMathIterator<float>* const iterator;
  };

  // A counted reference to a holder.
  class Entry {
   public:
    explicit Entry(tIteratorEntryImpl* holder) : holder_(holder) { holder_->AddRef(); }
    Entry(const Entry& other) : Entry(other.holder_) {}
    Entry& operator=(const Entry& other);
    ~Entry() { holder_->Release(); }
    IMathIterator<float>& Iterator() const { return *holder_->iterator; }
    tIteratorEntryImpl* Holder() const { return holder_; }

   private:
    tIteratorEntryImpl* holder_;
  };

  // A reader's position: the entry and the time spent in it.
  struct Cursor {
    std::uint32_t index = 0;
    float time = 0;
  };

  // Moves the cursor on by dt; false when it was already past the last entry.
  bool Advance(float dt, Cursor& cursor);
  // The value at the cursor; 0 for an empty chain.
  float Value(const Cursor& cursor);

  std::vector<Entry> entries;
  bool loop = false;
};

// Appends iterator to the chain, which takes ownership of it.
void AddToChain(Chain& chain, IMathIterator<float>* iterator);

}  // namespace math::Iterator
}  // namespace Qor
