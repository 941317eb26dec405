#pragma once
// A member-function callback: an object and one of its methods. Two delegates are
// equal when both parts are equal; a delegate is empty when both are null.

#include <cstring>
#include <functional>
#include <type_traits>

namespace Qor {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  template <class C>
  Delegate(C* object, R (C::*method)(Args...)) : object_(object), invoke_(&Invoke<C>) {
    static_assert(sizeof(method) <= sizeof(method_), "member-function pointer too large");
    std::memcpy(method_, &method, sizeof(method));
  }

  bool IsEmpty() const { return object_ == nullptr && invoke_ == nullptr; }
  void* Object() const { return object_; }

  R operator()(Args... args) const { return invoke_(object_, method_, args...); }

  bool operator==(const Delegate& other) const {
    return object_ == other.object_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
  }
  bool operator!=(const Delegate& other) const { return !(*this == other); }
  // Ordered by object, then by method.
  bool operator<(const Delegate& other) const {
    if (object_ != other.object_) return std::less<void*>()(object_, other.object_);
    return std::memcmp(method_, other.method_, sizeof(method_)) < 0;
  }

 private:
  using Thunk = R (*)(void*, const unsigned char*, Args...);

  template <class C>
  static R Invoke(void* object, const unsigned char* stored, Args... args) {
    R (C::*method)(Args...);
    std::memcpy(&method, stored, sizeof(method));
    return (static_cast<C*>(object)->*method)(args...);
  }

  void* object_ = nullptr;
  Thunk invoke_ = nullptr;
  unsigned char method_[2 * sizeof(void*)] = {};
};

template <class C, class R, class... Args>
Delegate<R(Args...)> MakeDelegate(C* object, R (C::*method)(Args...)) {
  return Delegate<R(Args...)>(object, method);
}

}  // namespace Qor
