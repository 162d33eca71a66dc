#pragma once
#include <cstddef>

namespace engine {

// Asks the processor to start loading the cache lines of [p, p + bytes) ahead of a step that
// will read them. It changes nothing and never faults, even on memory since freed.
inline void Prefetch(const void* p, std::size_t bytes = 1) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(c + k);
}

// The same for an object made by make_shared, with the reference count just before it that
// every handle reads.
inline void PrefetchShared(const void* p, std::size_t bytes) { Prefetch(static_cast<const char*>(p) - 16, bytes + 16); }

}  // namespace engine
