#pragma once

#include <cstdint>

// Counts the calls of the global operator new in this process, so a benchmark can show that a
// piece of code allocates nothing.
namespace AllocationCounter {

std::uint64_t Count();

} // namespace AllocationCounter
