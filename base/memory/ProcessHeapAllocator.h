#pragma once
// Standard-library allocator on the process heap. Containers that the program and its
// plug-ins both reach through interfaces take their nodes from here, so that either
// module may free what the other allocated.

#include <cstddef>
#include <map>
#include <new>
#include <string>

#include "base/os/OS.h"

namespace Qor {

template <class T>
struct ProcessHeapAllocator {
  using value_type = T;

  ProcessHeapAllocator() noexcept = default;
  template <class U>
  ProcessHeapAllocator(const ProcessHeapAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = OS::ProcessHeapAlloc(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { OS::ProcessHeapFree(block); }

  template <class U>
  bool operator==(const ProcessHeapAllocator<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const ProcessHeapAllocator<U>&) const noexcept { return false; }
};

using HeapString = std::basic_string<char, std::char_traits<char>, ProcessHeapAllocator<char>>;

template <class Key, class Value, class Compare = std::less<Key>>
using HeapMap = std::map<Key, Value, Compare, ProcessHeapAllocator<std::pair<const Key, Value>>>;

}  // namespace Qor
