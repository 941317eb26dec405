#pragma once
// The heap allocations of a benchmark program, counted through the replaced global
// allocator (the program that links CountedAllocations.cpp).

namespace Bench {

// Allocations made so far through operator new in any form.
long long CountedAllocations();

}  // namespace Bench
