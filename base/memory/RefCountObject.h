#pragma once
// Intrusive reference counting: holders call AddRef when they take a reference and
// Release when they drop it; the last Release deletes the object.

#include <cstdint>

namespace Qor {

class CRefCountObject {
 public:
  CRefCountObject() = default;
  CRefCountObject(const CRefCountObject&) = delete;
  CRefCountObject& operator=(const CRefCountObject&) = delete;
  virtual ~CRefCountObject() = default;

  void AddRef() { ++refCount; }
  void Release() {
    if (--refCount == 0) delete this;
  }
  std::int32_t GetRefCount() const { return refCount; }

 private:
  std::int32_t refCount = 0;
};

}  // namespace Qor
