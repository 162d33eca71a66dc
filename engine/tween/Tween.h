#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop runs from the start value again
    Yoyo,     // odd loops run backwards
    // Every loop starts where the last ended (a float from 0 to 1 in three loops: 0..1, 1..2,
    // 2..3). Kinds that cannot carry on past their end (sequences, absolute rotations, punches
    // and shakes) restart instead.
    Incremental,
};

struct TweenCore;

// A handle to a running tween. It is cheap to copy and safe to keep: once the tween is killed or
// has completed (and auto-kill is on, the default) the handle reads inactive and every call on
// it does nothing. Setters return the handle, so they chain right after creation:
//     Tweens::Scale(t, 1.2f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
//
// Defaults: ease OutQuad (sequences: Linear), one loop, no delay, game time (scaled, so it stands
// still at time scale 0; SetUpdate(true) runs it on real time), auto-kill on completion.
//
// The start value is read when the tween starts, after its delay. A tween with a target stops
// silently once the target is destroyed: no further step and no callback of it runs. Callbacks:
// OnStart when it starts, OnUpdate after every step, OnStepComplete at the end of every loop,
// OnComplete once at the end, OnKill whenever it dies (completed or killed). Kill(false) runs no
// OnComplete; Kill(true) jumps to the end value and runs it first.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Active, not paused and not yet complete (a delay still counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: real time, independent of the time scale.
    Tween& SetUpdate(bool independentOfTimeScale);
    // The object whose Kill(target) reaches this tween and whose death stops it.
    Tween& SetTarget(Object* target);
    // The end value is an offset added to the start value.
    Tween& SetRelative(bool relative = true);
    // False keeps a completed tween alive so it can be restarted.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    Tween& Pause();
    Tween& Play();
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop for endless loops) and completes.
    void Complete();
    // From the start again, delay included; keeps the first start value.
    void Restart();

    float Duration(bool includeLoops = true) const;
    // Seconds played, delay excluded.
    float Elapsed() const;
    int CompletedLoops() const;
    Object* target() const;

    bool operator==(const Tween& o) const {
        return runner_ == o.runner_ && index_ == o.index_ && generation_ == o.generation_;
    }

protected:
    friend class TweenRunner;
    friend class Sequence;
    TweenCore* Core() const;
    std::uint64_t runner_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Tweens laid out on one timeline. A sequence owns the tweens put into it: they no longer run on
// their own, their own ease, delay and loops still apply inside, and their OnComplete runs as the
// sequence passes their end. The sequence's own ease shapes its whole timeline. Tweens can only be
// added before the sequence starts (the frame it was created in). A sequence without a target of
// its own takes the target of the first tween put into it, so Kill(target) reaches it.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the last appended or joined tween.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Runs when the timeline passes the time going forward.
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenRunner;
};

}  // namespace engine
