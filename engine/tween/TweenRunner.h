#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// The state behind a Tween handle. Value kinds override Capture and Apply.
struct TweenCore {
    virtual ~TweenCore() = default;
    // Reads the start value.
    virtual void Capture() {}
    // Writes the value at eased progress `e` (0 start, 1 end; may leave 0..1).
    virtual void Apply(float e) { (void)e; }
    // Turns the end value into start + end.
    virtual void MakeRelative() {}
    // Whether Apply goes on in a straight line past 1, which incremental loops need.
    virtual bool Extrapolates() const { return false; }

    bool isSequence = false;
    Ease ease = Ease::OutQuad;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;
    bool autoKill = true;
    bool relative = false;

    bool started = false;
    bool complete = false;
    bool killed = false;
    bool hasTarget = false;
    Handle<Object> target;
    struct SequenceCore* parent = nullptr;

    double elapsed = 0.0;  // delay included
    int completedLoops = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::uint32_t index = 0;

    bool TargetLost() const { return hasTarget && !target.Get(); }
    // Delay plus every loop; one loop counts for endless ones.
    double FullDuration() const;
};

struct SequenceCore : TweenCore {
    struct Child {
        TweenCore* core;
        double start;
        double lastLocal;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
    };
    std::vector<Child> children;  // by start time, ties in insertion order
    std::vector<Callback> callbacks;
    double lastAppendStart = 0.0;
    double lastTime = -1.0;
    int lastLoop = -1;
};

// Steps every tween of its world after LateUpdate. Killed tweens free their slot at the end of
// the step, so a handle never reaches a tween made later in the same slot.
class TweenRunner : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Tweens;
    TweenRunner();
    ~TweenRunner() override;

    void PostLateUpdate() override;

    template <class C>
    C& Create(Tween& handle) {
        auto core = std::make_unique<C>();
        C& ref = *core;
        Adopt(std::move(core), handle);
        return ref;
    }

    TweenCore* Resolve(const Tween& handle) const;
    void Kill(TweenCore& c, bool complete);
    void Complete(TweenCore& c);
    void Restart(TweenCore& c);
    bool AddToSequence(SequenceCore& seq, TweenCore& child, double at);

    std::size_t ActiveCount() const;
    std::size_t PlayingCount() const;
    template <class F>
    void ForEachTopLevel(F&& f) {
        for (std::size_t i = 0, n = active_.size(); i < n; ++i)
            if (TweenCore* c = active_[i]; c && !c->killed && !c->parent) f(*c);
    }

    std::uint64_t id() const { return id_; }

private:
    void Adopt(std::unique_ptr<TweenCore> core, Tween& handle);
    void GoTo(TweenCore& c, double t);
    void ApplySequence(SequenceCore& s, double position, int loopIndex);
    void SequenceTime(SequenceCore& s, double time);
    void Call(const std::function<void()>& fn);
    void Drop(TweenCore& c);
    void Free(std::uint32_t index);

    std::uint64_t id_;
    std::vector<std::unique_ptr<TweenCore>> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> pendingFree_;
    std::vector<TweenCore*> active_;
};

}  // namespace engine
