/*
 * Runs coroutines on behalf of components, moving each one forward from wait to wait. StartRoutine
 * wraps the frame in a shared RoutineState, lists it with both the owner and the world, and runs
 * it to its first wait. An awaiter's Suspend records in that state what is awaited; ResumeRoutines
 * later tests it and calls Resume when it is met. Stopping marks the state and destroys the frame,
 * at once if it is suspended or after control returns to Resume if it is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

namespace {
// The allocator of routine states: the count and the state share one block of a size only the
// library knows, so it can report the size it is asked for (to stock blocks of it ahead).
template <class T>
struct StateAllocator {
    using value_type = T;
    static inline std::size_t* asked = nullptr;
    StateAllocator() = default;
    template <class U>
    StateAllocator(const StateAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        // allocate_shared rebinds the allocator to its own block type, so the size is reported
        // through the RoutineState instantiation whatever T is.
        if (StateAllocator<RoutineState>::asked) *StateAllocator<RoutineState>::asked = n * sizeof(T);
        return static_cast<T*>(recycled::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { recycled::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const StateAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || owner->IsDestroyed() || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner && owner->gameObject_ ? owner->gameObject_->name() : std::string("?")) +
                        "' is inactive");
        return {};
    }
    auto h = routine.Release();
    auto s = std::allocate_shared<RoutineState>(StateAllocator<RoutineState>{});
    s->handle = h;
    s->owner = owner;
    // Must be set before the first Resume: waits and nested routines reach the state through the
    // promise.
    h.promise().state = s.get();
    std::erase_if(owner->routines_, [](const std::shared_ptr<RoutineState>& r) { return r->Finished(); });
    owner->routines_.push_back(s);
    routines_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
    if (!s->handle || s->Finished()) return;
    s->running = true;
    s->wait = WaitKind::None;
    // What the finished wait captured is let go now, not when the component goes.
    s->condition = nullptr;
    s->child.reset();
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopped) {
        if (s->handle.done()) s->done = true;
        // Emptied before destroy, so a destructor in the frame that stops this routine again finds
        // nothing to destroy twice.
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->Finished()) return;
    s->stopped = true;
    // A running frame cannot be destroyed under itself; the mark is enough, and Resume destroys it
    // once control returns.
    if (!s->running && s->handle) {
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}

void World::StopRoutinesOf(Component* c) {
    if (c->routines_.empty()) return;
    // Taken out while they stop (a stop may start another), then the buffer goes back, so a
    // pooled object's next life starts its routines without growing a new one.
    std::vector<std::shared_ptr<RoutineState>> list;
    list.swap(c->routines_);
    for (auto& s : list) StopRoutine(s);
    list.clear();
    if (c->routines_.empty()) c->routines_.swap(list);
}

void World::ReserveRoutines(Component& owner, std::size_t more) {
    if (owner.routines_.capacity() < owner.routines_.size() + more) owner.routines_.reserve(owner.routines_.size() + more);
    ReserveRoutines(more);
}

void World::ReserveRoutines(std::size_t more) {
    // The room asked for adds up over calls. With 10 listed, capacity 16 and no earlier room,
    // asking for 20 needs 30 and reserves 32; asking for 20 more needs 50 and reserves 64.
    routineRoom_ += more;
    if (routines_.capacity() < routines_.size() + routineRoom_)
        routines_.reserve(std::max(2 * routines_.capacity(), routines_.size() + routineRoom_));
    // Measured once, by a throwaway state whose block goes back to the recycled lists.
    static const std::size_t stateBytes = [] {
        std::size_t asked = 0;
        StateAllocator<RoutineState>::asked = &asked;
        { auto probe = std::allocate_shared<RoutineState>(StateAllocator<RoutineState>{}); }
        StateAllocator<RoutineState>::asked = nullptr;
        return asked;
    }();
    recycled::Stock(stateBytes, more);
}

void World::ResumeRoutines(bool endOfFrame) {
    bool any = false;
    // The count is fixed here, so routines started during the pass wait for a later one; indexing
    // and the copied pointer survive the list growing.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->Finished()) {
            any = true;
            continue;
        }
        if (s->running) continue;
        bool ready = false;
        if (endOfFrame) {
            ready = s->wait == WaitKind::EndOfFrame;
        } else if (s->wait != WaitKind::EndOfFrame && time_.frameCount > s->suspendFrame) {
            // Only reached in a later frame than the one the wait began in: a zero-second wait
            // from frame 10 ends in frame 11 at the earliest.
            switch (s->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Seconds: ready = time_.time >= s->until - kTimeEpsilon; break;
            case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup >= s->until - kTimeEpsilon; break;
            case WaitKind::Until: {
                // Cleared only if the condition returns; otherwise the routine is stopped rather
                // than tested again.
                bool failed = true;
                Guard("routine condition", s->owner, [&] {
                    ready = s->condition && s->condition();
                    failed = false;
                });
                if (failed) {
                    StopRoutine(s);
                    continue;
                }
                break;
            }
            case WaitKind::Routine: {
                auto child = s->child.lock();
                ready = !child || child->Finished();
                break;
            }
            case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) Resume(s);
        if (s->Finished()) any = true;
    }
    if (any) std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->Finished(); });
}

void detail::WaitAwaiter::Suspend(RoutineState* state) {
    if (!state) return;
    World& w = World::Current();
    state->wait = kind;
    state->suspendFrame = w.time_.frameCount;
    state->condition = std::move(condition);
    state->child = child;
    switch (kind) {
    case WaitKind::Seconds: state->until = w.time_.time + amount; break;
    case WaitKind::RealSeconds: state->until = w.time_.realtimeSinceStartup + amount; break;
    default: break;
    }
}

// Starts the child under the same owner and runs it to its first wait before the parent suspends,
// so StopRoutinesOf reaches both.
detail::WaitAwaiter Routine::promise_type::await_transform(Routine&& child) {
    detail::WaitAwaiter a(WaitKind::Routine);
    if (state && state->owner) a.child = World::Current().StartRoutine(state->owner, std::move(child)).State();
    return a;
}

// Rethrows only to learn the type. Returning normally ends the coroutine, so a failed child looks
// finished to its parent and the parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed") +
                        (state && state->owner && state->owner->gameObject() ? " on " + state->owner->gameObject()->name() : ""));
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Routine failed with an unknown exception");
    }
}

}  // namespace engine
