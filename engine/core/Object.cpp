/*
 * Numbers objects from 1 through an atomic counter, so ids stay distinct across threads.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : instanceId_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}
Object::~Object() = default;

}  // namespace engine
