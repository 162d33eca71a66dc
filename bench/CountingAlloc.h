#pragma once
// Counts the program's heap allocations, for benchmarks that promise none in a steady frame.
// Replaces the global allocation functions: include it in exactly one source file of a program.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<std::uint64_t> gAllocations{0};
// Allocations through operator new since the program started.
inline std::uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }

// While above 0, each allocation writes its call stack to standard error (symbols with
// -rdynamic) and counts this down: for finding what a frame that should not allocate does.
inline std::atomic<int> gTraceAllocations{0};

inline void TraceAllocation() {
    if (gTraceAllocations.load(std::memory_order_relaxed) <= 0) return;
    gTraceAllocations.fetch_sub(1, std::memory_order_relaxed);
    void* frames[24];
    const int n = backtrace(frames, 24);
    const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
}

inline void* CountedAlloc(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* CountedAlignedAlloc(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a whole multiple of the alignment
    std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
}  // namespace bench

void* operator new(std::size_t n) { return bench::CountedAlloc(n); }
void* operator new[](std::size_t n) { return bench::CountedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::CountedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::CountedAlignedAlloc(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
