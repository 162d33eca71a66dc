#include "engine/core/Recycled.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine::recycled {
namespace {
constexpr std::size_t kStep = 16, kLargest = 1024;
// blocks kept waiting of each size at most; past it they go back to the heap
constexpr std::size_t kKeep = 4096;

struct Lists {
    std::mutex lock;  // routines live on the main thread, but nothing here depends on it
    std::vector<void*> free[kLargest / kStep];
};
// Never destroyed: blocks may come back while the program's statics are being torn down.
Lists& All() {
    static Lists* lists = new Lists;
    return *lists;
}
std::size_t ClassOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }
}  // namespace

void* Take(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    {
        Lists& l = All();
        std::lock_guard<std::mutex> g(l.lock);
        if (!l.free[c].empty()) {
            void* p = l.free[c].back();
            l.free[c].pop_back();
            return p;
        }
    }
    return ::operator new((c + 1) * kStep);
}

void Stock(std::size_t bytes, std::size_t count) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) return;
    const std::size_t c = ClassOf(bytes);
    Lists& l = All();
    std::lock_guard<std::mutex> g(l.lock);
    std::vector<void*>& list = l.free[c];
    count = std::min(count, kKeep - std::min(kKeep, list.size()));
    if (list.capacity() < list.size() + count) list.reserve(std::max(2 * list.capacity(), list.size() + count));
    for (std::size_t i = 0; i < count; ++i) list.push_back(::operator new((c + 1) * kStep));
}

void Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    Lists& l = All();
    std::lock_guard<std::mutex> g(l.lock);
    std::vector<void*>& list = l.free[ClassOf(bytes)];
    if (list.size() < kKeep) {
        try {
            list.push_back(block);
            return;
        } catch (...) {
        }
    }
    ::operator delete(block);
}

}  // namespace engine::recycled
