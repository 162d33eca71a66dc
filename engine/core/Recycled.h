#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Memory for small objects that are made and let go of all the time (a routine's frame and its
// state, with every death, hit and effect): a block given back waits in a list of its size for
// the next one, so once the lists are warm these stop reaching the heap. Blocks are in steps
// of 16 bytes up to 1 KiB; larger ones go straight to the heap.
namespace recycled {
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;
// Puts `count` new blocks of that size in its list, for a burst known to come.
void Stock(std::size_t bytes, std::size_t count);
}  // namespace recycled

// An allocator over those blocks, for std::allocate_shared.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(recycled::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycled::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
