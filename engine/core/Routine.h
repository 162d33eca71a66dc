#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Recycled.h"

namespace engine {

class Component;
class Routine;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Routine };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> child;
    std::uint64_t suspendFrame = 0;
    bool running = false;
    bool done = false;
    bool stopped = false;

    ~RoutineState();
    bool Finished() const { return done || stopped; }
};

// A handle to a started routine: stop it or ask whether it is still going.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->Finished();
    }
    explicit operator bool() const { return !state_.expired(); }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Every wait suspends through here; it records what the routine waits for.
struct WaitAwaiter {
    explicit WaitAwaiter(WaitKind k, double a = 0.0, std::function<bool()> c = {}, std::shared_ptr<RoutineState> ch = {})
        : kind(k), amount(a), condition(std::move(c)), child(std::move(ch)) {}
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h.promise().state);
    }
    void Suspend(RoutineState* state);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Marks a routine that is a static or free function. Clang's function check writes the
// function's type before its code, as a distance from the function; the coroutine's resume and
// destroy parts get a copy of it that still measures from the function itself, and the fuzz
// build's coverage puts each part in a section of its own, where no such distance can be
// written ("Cannot represent a difference across sections"). Member routines carry no such
// type and need nothing.
#if defined(__clang__)
#define HELLAS_FREE_ROUTINE __attribute__((no_sanitize("function")))
#else
#define HELLAS_FREE_ROUTINE
#endif

// The return type of a routine: `Routine IEWait() { co_await WaitForSeconds(1); }`.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // every death, hit and effect starts one: their frames come back for the next
        static void* operator new(std::size_t bytes) { return recycled::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { recycled::Give(frame, bytes); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // `co_await OtherRoutine()` starts it on the same component and waits for its end.
        detail::WaitAwaiter await_transform(Routine&& child);
        template <class A>
        A await_transform(A a) {
            return a;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};


// Resumes at the next frame.
inline detail::WaitAwaiter NextFrame() { return detail::WaitAwaiter(WaitKind::NextFrame); }
// Resumes after `seconds` of scaled game time (at least one frame later, even for 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return detail::WaitAwaiter(WaitKind::Seconds, seconds); }
// Resumes after `seconds` of real time.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return detail::WaitAwaiter(WaitKind::RealSeconds, seconds); }
// Checked once per frame from the next frame on.
// GCC 12 destroys a temporary written inside a co_await expression twice. A condition whose
// captures own something (a shared_ptr, a string) must be a named variable, not a lambda written
// in the call:
//     std::function<bool()> done = [clip] { return !clip->playing; };
//     co_await WaitUntil(done);
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return detail::WaitAwaiter(WaitKind::Until, 0.0, std::move(condition));
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return detail::WaitAwaiter(WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); });
}
// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return detail::WaitAwaiter(WaitKind::EndOfFrame); }
// Waits for a routine started elsewhere.
inline detail::WaitAwaiter WaitForRoutine(const RoutineHandle& r) {
    return detail::WaitAwaiter(WaitKind::Routine, 0.0, {}, r.State());
}

}  // namespace engine
