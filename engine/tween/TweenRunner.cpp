/*
 * Advances a world's tweens once a step and answers the handles that refer to them. PostLateUpdate
 * adds the frame time to each running top-level tween and passes the total to GoTo, which turns it
 * into a loop and an eased progress, writes the value and runs the callbacks. For a sequence,
 * ApplySequence and SequenceTime turn the position into further GoTo calls on its children.
 * Killing only marks a tween: its slot is emptied at the end of the step, so pointers held across
 * a callback stay valid, and `killed` is tested after a callback before more work is done.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Each runner takes its own id, so Resolve refuses a handle made by another runner even when slot
// and generation happen to match.
std::uint64_t g_nextRunnerId = 1;
// Far below any real local time, so a new child counts as not yet begun in both directions of
// SequenceTime.
constexpr double kNotReached = -1e300;
}  // namespace

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double TweenCore::FullDuration() const {
    int n = loops < 0 ? 1 : std::max(1, loops);
    return static_cast<double>(delay) + static_cast<double>(duration) * n;
}

TweenRunner::TweenRunner() : id_(g_nextRunnerId++) {}
TweenRunner::~TweenRunner() = default;

// Slots own the tweens through pointers, so a TweenCore keeps its address when the vectors grow. A
// reused slot keeps the generation that Free raised.
void TweenRunner::Adopt(std::unique_ptr<TweenCore> core, Tween& handle) {
    std::uint32_t idx;
    if (!freeSlots_.empty()) {
        idx = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[idx] = std::move(core);
    } else {
        idx = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::move(core));
        generations_.push_back(1);
    }
    TweenCore* c = slots_[idx].get();
    c->index = idx;
    active_.push_back(c);
    handle.runner_ = id_;
    handle.index_ = idx;
    handle.generation_ = generations_[idx];
}

TweenCore* TweenRunner::Resolve(const Tween& h) const {
    if (h.runner_ != id_ || h.index_ >= slots_.size() || generations_[h.index_] != h.generation_) return nullptr;
    TweenCore* c = slots_[h.index_].get();
    return c && !c->killed ? c : nullptr;
}

void TweenRunner::Call(const std::function<void()>& fn) {
    if (!fn) return;
    // a copy, so a callback may replace itself
    std::function<void()> f = fn;
    World::Guard("tween callback", nullptr, f);
}

// Marks without running callbacks. Children go with their sequence, since nothing else would step
// or free them.
void TweenRunner::Drop(TweenCore& c) {
    if (c.killed) return;
    c.killed = true;
    pendingFree_.push_back(c.index);
    if (c.isSequence)
        for (auto& ch : static_cast<SequenceCore&>(c).children) Drop(*ch.core);
}

void TweenRunner::Free(std::uint32_t index) {
    slots_[index].reset();
    ++generations_[index];
    freeSlots_.push_back(index);
}

void TweenRunner::PostLateUpdate() {
    const TimeState& time = World::Current().time();
    // The count is taken first, so a tween made by a callback waits for the next step. Indexing
    // also survives `active_` growing meanwhile.
    for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
        TweenCore* c = active_[i];
        if (c->killed || c->parent || c->paused || c->complete) continue;
        if (c->TargetLost()) {
            Drop(*c);
            continue;
        }
        float dt = c->realTime ? time.unscaledDeltaTime : time.deltaTime;
        // With time stopped, a started tween stands still and gets no onUpdate. One not yet
        // started still goes on, so without a delay it reads its start value at once.
        if (dt <= 0.0f && c->started) continue;
        c->elapsed += dt;
        GoTo(*c, c->elapsed);
        // `complete` is read after the callbacks, so a tween that onComplete restarted is not
        // killed here.
        if (!c->killed && c->complete && c->autoKill) Kill(*c, false);
    }

    // killed tweens, and tweens that went into a sequence, leave the list
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](TweenCore* c) { return c->killed || c->parent; }),
                  active_.end());
    // Must come after the erase above, whose test still reads the killed tweens.
    for (std::uint32_t idx : pendingFree_) Free(idx);
    pendingFree_.clear();
}

void TweenRunner::GoTo(TweenCore& c, double t) {
    if (c.killed) return;
    if (c.TargetLost()) {
        // A child is only skipped, because its sequence owns its lifetime and plays on without it.
        if (!c.parent) Drop(c);
        return;
    }
    if (t < c.delay) {
        // rewound to before its start: a sequence playing backwards or a restart
        if (c.started) {
            c.complete = false;
            c.completedLoops = 0;
            if (c.isSequence) {
                auto& s = static_cast<SequenceCore&>(c);
                SequenceTime(s, 0.0);
                s.lastLoop = 0;
                s.lastTime = -1.0;
            } else {
                c.Apply(0.0f);
            }
        }
        return;
    }
    // Runs once in a tween's life, as rewinding leaves `started` set. The order matters:
    // MakeRelative adds to the value Capture has just read, and a second run would add the offset
    // again.
    if (!c.started) {
        c.started = true;
        c.Capture();
        if (c.relative) c.MakeRelative();
        Call(c.onStart);
        if (c.killed) return;
    }

    const double local = t - c.delay;
    const bool endless = c.loops < 0;
    const int loops = std::max(1, c.loops);
    long long loopIndex = 0;
    double pos = 0.0;
    bool atEnd = false;
    if (c.duration <= 0.0f) {
        atEnd = true;
        loopIndex = endless ? 0 : loops - 1;
    } else if (!endless && local >= static_cast<double>(c.duration) * loops) {
        atEnd = true;
        loopIndex = loops - 1;
        pos = c.duration;
    } else {
        // With duration 2 and 3 loops, local 2.5 is loop 1 at 0.5. On a yoyo that odd loop runs
        // backwards, so the position becomes 1.5 and the progress 0.75.
        loopIndex = static_cast<long long>(std::floor(local / c.duration));
        pos = local - static_cast<double>(loopIndex) * c.duration;
    }
    const bool forward = c.loopType != LoopType::Yoyo || loopIndex % 2 == 0;
    if (c.duration <= 0.0f) pos = c.duration;
    if (!forward) pos = c.duration - pos;

    if (c.isSequence) {
        ApplySequence(static_cast<SequenceCore&>(c), pos, static_cast<int>(loopIndex));
    } else {
        // an instant tween sits at its end, or at its start on a yoyo's way back
        const float p = c.duration > 0.0f ? static_cast<float>(pos / c.duration) : (forward ? 1.0f : 0.0f);
        float e = EvaluateEase(c.ease, p);
        // each incremental loop carries on from where the last one ended
        if (c.loopType == LoopType::Incremental && c.Extrapolates()) e += static_cast<float>(loopIndex);
        c.Apply(e);
    }
    if (c.killed) return;

    Call(c.onUpdate);
    if (c.killed) return;
    const int done = atEnd ? (endless ? 1 : loops) : static_cast<int>(loopIndex);
    // Going backwards lowers the count silently. Going forwards calls onStepComplete once per loop
    // passed, even when one long frame crosses several.
    if (done < c.completedLoops) c.completedLoops = done;
    while (c.completedLoops < done) {
        ++c.completedLoops;
        Call(c.onStepComplete);
        if (c.killed) return;
    }
    if (!atEnd) {
        c.complete = false;
    } else if (!c.complete) {
        c.complete = true;
        Call(c.onComplete);
    }
}

void TweenRunner::ApplySequence(SequenceCore& s, double position, int loopIndex) {
    const double len = s.duration;
    // A linear timeline keeps the exact position, so tweens and callbacks placed on a frame
    // boundary are met on that frame and not one float rounding early or late.
    double time = position;
    if (s.ease != Ease::Linear && len > 0.0)
        time = static_cast<double>(Mathf::Clamp01(EvaluateEase(s.ease, static_cast<float>(position / len)))) * len;
    time = std::clamp(time, 0.0, len);
    // A lastLoop of -1 means no pass has been made yet. A yoyo turns round where it stands, while
    // other loop types are rewound to 0, and lastTime -1 lets callbacks placed at 0 fire again.
    if (s.lastLoop >= 0 && loopIndex != s.lastLoop) {
        // finish the last loop's pass before turning round or starting over
        const bool lastForward = s.loopType != LoopType::Yoyo || s.lastLoop % 2 == 0;
        SequenceTime(s, lastForward ? len : 0.0);
        if (s.killed) return;
        if (s.loopType != LoopType::Yoyo) {
            SequenceTime(s, 0.0);
            if (s.killed) return;
            s.lastTime = -1.0;
        }
    }
    s.lastLoop = loopIndex;
    SequenceTime(s, time);
}

// Moves the children and callbacks from lastTime to `time`. Children wholly before or after both
// times are skipped, but one that was jumped over still gets a GoTo past its end and so lands on
// its end value.
void TweenRunner::SequenceTime(SequenceCore& s, double time) {
    const double prev = s.lastTime;
    if (time >= prev) {
        for (std::size_t i = 0; i < s.children.size(); ++i) {
            auto& ch = s.children[i];
            const double full = ch.core->FullDuration();
            const double local = time - ch.start;
            if (local < 0.0 && ch.lastLocal < 0.0) continue;
            if (local >= full && ch.lastLocal >= full) continue;
            ch.lastLocal = local;
            GoTo(*ch.core, local);
            if (s.killed) return;
        }
        for (std::size_t i = 0; i < s.callbacks.size(); ++i) {
            // Open at the earlier time and closed at the later, so a callback fires once per
            // forward pass. None fire going backwards.
            if (s.callbacks[i].at > prev && s.callbacks[i].at <= time) {
                Call(s.callbacks[i].fn);
                if (s.killed) return;
            }
        }
    } else {
        // Last child first, so when several drive the same value, the earliest one's start value
        // is written last and stands.
        for (std::size_t i = s.children.size(); i-- > 0;) {
            auto& ch = s.children[i];
            const double full = ch.core->FullDuration();
            const double local = time - ch.start;
            if (local <= 0.0 && ch.lastLocal <= 0.0) continue;
            if (local >= full && ch.lastLocal >= full) continue;
            ch.lastLocal = local;
            GoTo(*ch.core, local);
            if (s.killed) return;
        }
    }
    s.lastTime = time;
}

void TweenRunner::Kill(TweenCore& c, bool complete) {
    if (c.killed) return;
    if (c.parent) {
        Debug::LogWarning("[Tween] a tween inside a sequence is killed with its sequence");
        return;
    }
    // Complete may end in Kill itself when autoKill is on. The test below then keeps onKill from
    // running twice.
    if (complete && !c.complete && !c.TargetLost()) Complete(c);
    if (c.killed) return;
    const bool lost = c.TargetLost();
    Drop(c);
    if (!lost) Call(c.onKill);
}

void TweenRunner::Complete(TweenCore& c) {
    if (c.killed || c.complete || c.parent) return;
    if (c.TargetLost()) {
        Drop(c);
        return;
    }
    // An endless tween ends with the loop it is in: after 3 finished loops it gets 4.
    if (c.loops < 0) c.loops = c.completedLoops + 1;
    c.elapsed = c.FullDuration();
    GoTo(c, c.elapsed);
    if (!c.killed && c.complete && c.autoKill) Kill(c, false);
}

void TweenRunner::Restart(TweenCore& c) {
    if (c.killed || c.parent) return;
    c.paused = false;
    c.elapsed = 0.0;
    // The time is below the delay whatever the delay is (0 gives -1, 5 gives 0), so GoTo rewinds
    // the value. The captured start is kept and onStart does not run again.
    if (c.started) GoTo(c, std::min(0.0, static_cast<double>(c.delay) - 1.0));
    if (c.killed) return;
    c.complete = false;
    c.completedLoops = 0;
    if (c.isSequence) {
        auto& s = static_cast<SequenceCore&>(c);
        s.lastTime = -1.0;
        s.lastLoop = -1;
    }
}

bool TweenRunner::AddToSequence(SequenceCore& seq, TweenCore& child, double at) {
    if (seq.started || seq.killed) {
        Debug::LogError("[Tween] a sequence can only be filled before it starts");
        return false;
    }
    bool cycle = false;
    // Walks up from `seq`, so neither the sequence itself nor one that contains it can become its
    // child.
    for (TweenCore* p = &seq; p; p = p->parent) cycle |= p == &child;
    if (cycle || child.parent || child.started || child.killed) {
        Debug::LogError("[Tween] a tween that is already running or in a sequence cannot be put into one");
        return false;
    }
    if (child.loops < 0) {
        Debug::LogWarning("[Tween] an endless tween plays one loop inside a sequence");
        child.loops = 1;
    }
    if (at < 0.0) at = 0.0;
    child.parent = &seq;
    // upper_bound puts a child after those with the same start, which keeps insertion order for
    // ties.
    auto pos = std::upper_bound(seq.children.begin(), seq.children.end(), at,
                                [](double v, const SequenceCore::Child& ch) { return v < ch.start; });
    seq.children.insert(pos, SequenceCore::Child{&child, at, kNotReached});
    seq.duration = std::max(seq.duration, static_cast<float>(at + child.FullDuration()));
    // Takes over the first target offered, so the sequence can be found by that object and is
    // dropped when it is gone.
    if (!seq.hasTarget && child.hasTarget) {
        seq.hasTarget = true;
        seq.target = child.target;
    }
    return true;
}

std::size_t TweenRunner::ActiveCount() const {
    std::size_t n = 0;
    for (TweenCore* c : active_)
        if (!c->killed && !c->parent) ++n;
    return n;
}

// A tween still waiting out its delay counts as playing.
std::size_t TweenRunner::PlayingCount() const {
    std::size_t n = 0;
    for (TweenCore* c : active_)
        if (!c->killed && !c->parent && !c->paused && !c->complete) ++n;
    return n;
}

}  // namespace engine
