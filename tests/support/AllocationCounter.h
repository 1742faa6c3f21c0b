#pragma once

#include <cstddef>
#include <cstdint>

// Counts the calls of the global operator new in this process, so a benchmark can show that a
// piece of code allocates nothing.
namespace AllocationCounter {

std::uint64_t Count();

// The largest single request since the last ResetLargest(), to show that nothing large was asked
// for.
std::size_t Largest();
void ResetLargest();

// The requests of at least `bytes` since the last call, through operator new, through malloc and
// its kin, which Qt's pixels take their memory from, and through mmap, which shared memory for a
// display server takes: a picture's worth of memory taken again and again shows here. Where
// malloc cannot be counted (a sanitizer's own allocator runs), only operator new is.
std::uint64_t LargeRequests(std::size_t bytes);
// Whether malloc and its kin are counted.
bool CountsMalloc();

} // namespace AllocationCounter
