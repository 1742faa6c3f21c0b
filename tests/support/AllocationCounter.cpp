/*
 * Counts every C++ allocation in the process, along with the largest size any request has asked
 * for. On plain glibc builds it also takes over malloc, its kin and mmap, so large requests made
 * by any library are counted too. Calling `LargeRequests(bytes)` sets the threshold and returns
 * how many requests met the one before it. Until the first call the threshold is the largest
 * size_t, so in practice nothing is counted. All the counters are relaxed atomics: totals from any
 * thread are right, but they give no ordering between threads.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <sys/mman.h>

// glibc's allocator under its exported internal names: this program's malloc and its kin count the
// large requests of every library in the process, then hand them on. A sanitizer brings an
// allocator of its own, which stays untouched.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define LUMATIP_COUNTS_MALLOC 1
#else
#define LUMATIP_COUNTS_MALLOC 0
#endif

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<std::size_t> largestRequest{0};
// Requests of at least largeBytes since the last LargeRequests().
std::atomic<std::size_t> largeBytes{~std::size_t{0}};
std::atomic<std::uint64_t> largeRequests{0};

// Counts the request only if it is at least the threshold set by the latest `LargeRequests` call.
void noteLarge(std::size_t size) {
    if (size >= largeBytes.load(std::memory_order_relaxed))
        largeRequests.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = largestRequest.load(std::memory_order_relaxed);
    // When the swap fails, `largest` is reloaded. If 100 is stored and two threads offer 200 and
    // 150, the 150 thread reloads 200 and stops, so the maximum never goes down.
    while (size > largest && !largestRequest.compare_exchange_weak(largest, size))
        ;
    // Where malloc is counted, it counts the request.
    if (!LUMATIP_COUNTS_MALLOC)
        noteLarge(size);
    // A zero-byte `new` asks malloc for 1 byte, so it still returns a distinct non-null pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    // `new` must throw rather than return null when the memory is not there.
    throw std::bad_alloc();
}

} // namespace

std::uint64_t AllocationCounter::Count() {
    return allocations.load(std::memory_order_relaxed);
}

std::size_t AllocationCounter::Largest() {
    return largestRequest.load(std::memory_order_relaxed);
}

void AllocationCounter::ResetLargest() {
    largestRequest.store(0, std::memory_order_relaxed);
}

// Returns the count since the previous call, made against the previous threshold, and zeroes it.
// After `LargeRequests(1 << 20)` and one 2 MiB request, the next call returns 1.
std::uint64_t AllocationCounter::LargeRequests(std::size_t bytes) {
    largeBytes.store(bytes, std::memory_order_relaxed);
    return largeRequests.exchange(0, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#if LUMATIP_COUNTS_MALLOC

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    noteLarge(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    noteLarge(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    noteLarge(size);
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    noteLarge(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    noteLarge(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    // Rejects an alignment below pointer size or not a power of two. For 24, 24 & 23 is 16, so the
    // result is EINVAL and `*result` is left untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    noteLarge(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void free(void* p) noexcept {
    __libc_free(p);
}

// Shared memory for pictures (a display server's, a Wayland buffer) is mapped, not allocated.
void* mmap(void* address, std::size_t length, int protection, int flags, int file,
           off_t offset) noexcept {
    using Map = void* (*)(void*, std::size_t, int, int, int, off_t);
    // Found on the first call, this is the mmap that would have run without this one, and every
    // call is passed on to it.
    static const auto next = reinterpret_cast<Map>(dlsym(RTLD_NEXT, "mmap"));
    noteLarge(length);
    return next(address, length, protection, flags, file, offset);
}
}

// Tells tests whether large requests from malloc and mmap reach `LargeRequests`, or only those
// from `new`.
bool AllocationCounter::CountsMalloc() {
    return true;
}

#else

bool AllocationCounter::CountsMalloc() {
    return false;
}

#endif
