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

} // namespace AllocationCounter
