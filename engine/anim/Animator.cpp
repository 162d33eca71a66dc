/*
 * Runs a controller's state machine: a step moves the playing states on, gathers the clip events
 * and root motion they passed, checks transitions and then calls the receivers. Step is the
 * centre; Advance, EvaluateTransitions and Deliver run in that order and share current_, next_,
 * pending_ and params_. Play and CrossFadeInFixedTime change the states directly, while the
 * parameter setters only store numbers for later steps to test. Without a controller nothing
 * plays, and setting one or enabling the component resets playback and parameters through Rebind.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Animator, engine::Component)

namespace {
constexpr float kEmptyStateLength = 1.0f;
// More passes than this in one step are not worth an event each (a clip of a millisecond).
constexpr double kMaxPassesPerStep = 100.0;

// Where the root of `clip` stands between normalized times a and b: the change, passes counted.
void RootChange(const AnimationClip& clip, double a, double b, Vector3& move, float& turn) {
    // A looping clip compares positions inside the pass and adds the travel of a full pass per
    // boundary crossed. From 0.75 to 2.25 of a 2 second clip moving 1 unit a second, passes is 2,
    // ta 1.5 and tb 0.5: -1 + 2 * 2 = 3 units, the travel of 1.5 passes.
    const float len = clip.length;
    double ta, tb, passes = 0.0;
    if (clip.loop) {
        passes = std::floor(b) - std::floor(a);
        ta = (a - std::floor(a)) * len;
        tb = (b - std::floor(b)) * len;
    } else {
        ta = std::min(a, 1.0) * len;
        tb = std::min(b, 1.0) * len;
    }
    Vector3 pa, pb, p0, p1;
    float ya, yb, y0, y1;
    clip.SampleRoot(static_cast<float>(ta), pa, ya);
    clip.SampleRoot(static_cast<float>(tb), pb, yb);
    move = pb - pa;
    turn = yb - ya;
    if (passes > 0.0) {
        clip.SampleRoot(0.0f, p0, y0);
        clip.SampleRoot(len, p1, y1);
        move += (p1 - p0) * static_cast<float>(passes);
        turn += (y1 - y0) * static_cast<float>(passes);
    }
}
}  // namespace

// 32-bit FNV-1a over the bytes, so names are case-sensitive. The unsigned type lets the
// multiplication wrap, and ids may come out negative after the cast.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    const int h = Animator::StringToHash(stateName);
    return h == shortNameHash || h == fullPathHash;
}

std::string Animator::Who() const { return "Animator of \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\""; }

void Animator::Awake() {
    if (!runtime_ && !controller.empty()) {
        auto c = AnimatorController::Load(controller);
        if (!c) Debug::LogError(Who() + ": no animation controller at \"" + controller + "\"");
        else SetController(std::move(c));
    }
}

void Animator::OnEnable() {
    World::Current().Module<AnimatorSystem>().Add(this);
    // Enabling starts over with the default state, default parameters and no fade, whatever was
    // playing before.
    Rebind();
}

void Animator::OnDisable() {
    if (auto* system = World::Current().FindModule<AnimatorSystem>()) system->Remove(this);
    pending_.clear();
}

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> runtime) {
    runtime_ = std::move(runtime);
    // clips_ still points at the old runtime's clips; the reset makes SlotClip read them anew,
    // which relies on ClipsRevision() not being 0.
    clipsSeen_ = 0;
    ctrl_ = runtime_ ? &runtime_->controller() : nullptr;
    // A controller without states counts as none, so the rest may index states without checking
    // for an empty list.
    if (ctrl_ && ctrl_->states.empty()) ctrl_ = nullptr;
    Rebind();
}

void Animator::Rebind() {
    params_.clear();
    inTransition_ = false;
    transitionFromAny_ = false;
    current_ = next_ = Playing{};
    deltaPosition_ = Vector3::zero;
    deltaRotation_ = Quaternion::identity;
    if (!ctrl_) return;
    // params_ runs parallel to ctrl_->parameters: an index from FindParameter is valid in both.
    for (const AnimatorParameter& p : ctrl_->parameters) params_.push_back(p.defaultValue);
    current_.state = std::clamp(ctrl_->defaultState, 0, static_cast<int>(ctrl_->states.size()) - 1);
}

bool Animator::CheckLayer(int layer) const {
    if (layer == -1 || layer == 0) return true;
    if (!warnedLayer_) {
        Debug::LogWarning(Who() + ": there is only layer 0, not layer " + std::to_string(layer));
        warnedLayer_ = true;
    }
    return false;
}

bool Animator::HasState(std::string_view stateName) const {
    return ctrl_ && ctrl_->FindState(StringToHash(stateName)) >= 0;
}

void Animator::ResolveClips() const {
    clips_.clear();
    if (ctrl_) {
        const std::size_t n = ctrl_->slots.size();
        clips_.reserve(n);
        // These are plain pointers that the runtime's shared pointers keep alive, so whoever
        // replaces a clip must raise the revision before the next look.
        for (std::size_t i = 0; i < n; ++i) clips_.push_back(runtime_->Clip(static_cast<int>(i)).get());
    }
    clipsSeen_ = RuntimeAnimatorController::ClipsRevision();
}

float Animator::StateLength(const AnimatorState& s) const {
    auto len = [&](int slot) {
        const AnimationClip* clip = SlotClip(slot);
        return clip ? clip->length : kEmptyStateLength;
    };
    if (s.slot >= 0) return len(s.slot);
    if (s.blend.empty()) return kEmptyStateLength;
    const float v = params_[s.blendParameter];
    if (v <= s.blend.front().threshold) return len(s.blend.front().slot);
    if (v >= s.blend.back().threshold) return len(s.blend.back().slot);
    for (std::size_t i = 0; i + 1 < s.blend.size(); ++i) {
        const BlendMotion& a = s.blend[i];
        const BlendMotion& b = s.blend[i + 1];
        if (v <= b.threshold) {
            // With thresholds 0 and 4, clips of 1 and 2 seconds and a parameter of 1, f is 0.25
            // and the length 1.25. The division needs rising thresholds.
            const float f = (v - a.threshold) / (b.threshold - a.threshold);
            return len(a.slot) * (1.0f - f) + len(b.slot) * f;
        }
    }
    return len(s.blend.back().slot);
}

int Animator::LeadSlot(const AnimatorState& s) const {
    if (s.slot >= 0) return s.slot;
    if (s.blend.empty()) return -1;
    const float v = params_[s.blendParameter];
    // The nearest threshold leads; the strict comparison leaves a tie with the lower index, so 2
    // between thresholds 0 and 4 picks the first.
    std::size_t best = 0;
    for (std::size_t i = 1; i < s.blend.size(); ++i)
        if (std::fabs(v - s.blend[i].threshold) < std::fabs(v - s.blend[best].threshold)) best = i;
    return s.blend[best].slot;
}

void Animator::Collect(int slot, const AnimationClip& clip, double nt0, double nt1, bool fresh) {
    const double len = clip.length;
    const auto& events = clip.events;
    // The range leaves out nt0 because the step before already included it as its nt1; only a
    // fresh state takes its start as well. A 2 second loop with an event at 0.5 seconds, played
    // from 0.9 to 2.3, reaches it at 1.25 and 2.25, so it fires twice.
    auto reached = [&](double at) { return (fresh ? at >= nt0 : at > nt0) && at <= nt1; };
    // The pending event keeps its clip alive: a handler may swap the slot's clip.
    auto add = [&](std::size_t i) { pending_.push_back({runtime_->Clip(slot), static_cast<int>(i)}); };
    if (!clip.loop) {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (reached(events[i].time / len)) add(i);
        return;
    }
    // Pass by pass, so the events of several passes stepped over come in time order.
    const double last = std::floor(nt1);
    // Beyond the limit the oldest passes are dropped: from 0 to 250.5 the loop starts at pass 150.
    const double first = std::max({0.0, std::floor(nt0), last - kMaxPassesPerStep});
    for (double pass = first; pass <= last; pass += 1.0)
        for (std::size_t i = 0; i < events.size(); ++i)
            if (reached(pass + events[i].time / len)) add(i);
}

void Animator::Advance(Playing& p, double seconds, float weight, Vector3& move, float& turn) {
    const AnimatorState& s = ctrl_->states[p.state];
    const double nt0 = p.normalizedTime;
    // Half a second at state speed 2 in a state of 4 seconds adds 0.25. A negative state speed
    // counts as 0, and a changed blend parameter alters the pace from here on without a jump in
    // normalized time.
    const double nt1 = nt0 + seconds * std::max(0.0f, s.speed) / StateLength(s);
    const int leadSlot = LeadSlot(s);
    const AnimationClip* lead = SlotClip(leadSlot);
    if (lead && nt1 > nt0) {
        // Events fire at any weight, even 0 at the start of a fade; only root motion is scaled, so
        // two fading states add up to one movement.
        if (!lead->events.empty()) Collect(leadSlot, *lead, nt0, nt1, p.fresh);
        if (lead->hasRootMotion() && weight > 0.0f) {
            Vector3 m;
            float t;
            RootChange(*lead, nt0, nt1, m, t);
            move += m * weight;
            turn += t * weight;
        }
    }
    p.normalizedTime = nt1;
    // A state held still stays fresh, so an event at its start fires once time does move.
    if (nt1 > nt0) p.fresh = false;
}

// An empty condition list holds. True also means the triggers are spent, so callers must begin the
// transition they asked about; on false no trigger has been touched.
bool Animator::ConditionsHold(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = params_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    // The transition is taken: the triggers it waited for are used up.
    for (const AnimatorCondition& c : t.conditions)
        if (ctrl_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter] = 0.0f;
    return true;
}

void Animator::EvaluateTransitions() {
    // Transitions do not interrupt a running fade; triggers set meanwhile stay set until it ends.
    if (inTransition_) return;
    for (const AnimatorTransition& t : ctrl_->anyStateTransitions) {
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            Begin(t.to, t.duration, t.offset, true);
            return;
        }
    }
    for (const AnimatorTransition& t : ctrl_->states[current_.state].transitions) {
        // Tested before ConditionsHold, which would spend the triggers. The time counts passes, so
        // exitTime 0.75 in a looping state is met from 0.75 on, not anew in each pass.
        if (t.hasExitTime && current_.normalizedTime < t.exitTime) continue;
        if (ConditionsHold(t)) {
            Begin(t.to, t.duration, t.offset, false);
            return;
        }
    }
}

void Animator::Begin(int state, float duration, float offsetSeconds, bool fromAnyState) {
    Playing p;
    p.state = state;
    // The offset is in seconds and ignores the state's speed: 0.5 into a state of 2 seconds starts
    // at 0.25.
    p.normalizedTime = std::max(0.0f, offsetSeconds) / StateLength(ctrl_->states[state]);
    // The negated test also catches NaN. It keeps transitionDuration_ above 0 in every fade, which
    // the divisions by it need.
    if (!(duration > 0.0f)) {
        current_ = p;
        inTransition_ = false;
        return;
    }
    next_ = p;
    inTransition_ = true;
    transitionFromAny_ = fromAnyState;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = duration;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!ctrl_ || !CheckLayer(layer)) return;
    const int s = ctrl_->FindState(StringToHash(stateName));
    if (s < 0) {
        ctrl_->ReportMissingState(stateName, Who());
        return;
    }
    // Minus infinity is the default that stands for no time given. A state that is fading out does
    // not count as playing, so Play on it cancels the fade and restarts it.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (s == current_.state && !inTransition_) return;
        normalizedTime = 0.0f;
    }
    current_ = Playing{s, std::max(0.0, static_cast<double>(normalizedTime)), true};
    inTransition_ = false;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer, float fixedTimeOffset) {
    if (!ctrl_ || !CheckLayer(layer)) return;
    const int s = ctrl_->FindState(StringToHash(stateName));
    if (s < 0) {
        ctrl_->ReportMissingState(stateName, Who());
        return;
    }
    // Starting again would set transitionElapsed_ back, and a caller asking for the state every
    // frame would never see the fade end.
    if (inTransition_ && next_.state == s) return;
    Begin(s, duration, fixedTimeOffset, false);
}

void Animator::Update(float deltaTime) { Step(deltaTime); }

void Animator::Step(float deltaTime) {
    if (!ctrl_) return;
    const double advance = static_cast<double>(std::max(0.0f, deltaTime)) * std::max(0.0f, speed);
    Vector3 move;
    float turn = 0.0f;
    pending_.clear();
    if (advance > 0.0) {
        // The weights are those at the start of the step, read before the elapsed time moves: 0.1
        // into a fade of 0.25 gives the next state 0.4 and the current one 0.6.
        const float toNext = inTransition_ ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 0.0f;
        Advance(current_, advance, 1.0f - toNext, move, turn);
        if (inTransition_) {
            Advance(next_, advance, toNext, move, turn);
            transitionElapsed_ += static_cast<float>(advance);
            if (transitionElapsed_ >= transitionDuration_) {
                current_ = next_;
                inTransition_ = false;
            }
        }
    }
    // Comes after the fade is settled, so a state that has just taken over can begin its own
    // transition in the same step.
    EvaluateTransitions();
    moved_ = advance > 0.0;
    // Root motion is gathered in the object's own space and turned by the rotation the object has
    // before any receiver moves it.
    deltaPosition_ = move.sqrMagnitude() > 0.0f ? transform().rotation() * move : Vector3::zero;
    deltaRotation_ = turn != 0.0f ? Quaternion::Euler(0.0f, turn, 0.0f) : Quaternion::identity;
    Deliver();
}

void Animator::Deliver() {
    GameObject* g = gameObject();
    if (!g) return;
    if (moved_) {
        if (receiversSeenFor_ != g->components().size()) {
            moveReceivers_.clear();
            for (const auto& c : g->components())
                if (auto* r = dynamic_cast<AnimatorMoveReceiver*>(c.get())) moveReceivers_.push_back({c.get(), r});
            receiversSeenFor_ = g->components().size();
        }
        // Goes by index, since a receiver that steps this animator may rebuild the list during the
        // loop.
        for (std::size_t i = 0; i < moveReceivers_.size(); ++i) {
            Component* c = moveReceivers_[i].component.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            AnimatorMoveReceiver* r = moveReceivers_[i].receiver;
            const Vector3 dp = deltaPosition_;
            const Quaternion dq = deltaRotation_;
            World::Guard("OnAnimatorMove", c, [&] { r->OnAnimatorMove(dp, dq); });
        }
    }
    if (pending_.empty()) return;
    // A handler may change this animator's state or switch it off: deliver from a copy.
    std::vector<Pending> events;
    events.swap(pending_);
    const Handle<Animator> self(this);
    for (const Pending& p : events) {
        // Checked before each event: once a handler destroys or disables the animator, the events
        // still to come are dropped.
        if (!self || !isActiveAndEnabled()) break;
        const AnimationEvent& e = p.clip->events[p.index];
        const auto& comps = g->components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c))
                World::Guard("animation event", c, [&] { r->OnAnimationEvent(e); });
        }
    }
    if (pending_.empty()) {
        events.clear();
        pending_.swap(events);  // keep the buffer
    }
}

// Gives the index into params_, or -1 after reporting the name; the getters then answer 0 or false
// and the setters do nothing.
int Animator::Parameter(std::string_view name) const {
    if (!ctrl_) return -1;
    const int i = ctrl_->FindParameter(StringToHash(name));
    if (i < 0) ctrl_->ReportMissingParameter(name, Who());
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name); i >= 0) params_[i] = value;
}

// The id is a hash from StringToHash, not an index. With no name to show, an unknown id is ignored
// without a message.
void Animator::SetFloat(int id, float value) {
    if (!ctrl_) return;
    if (int i = ctrl_->FindParameter(id); i >= 0) params_[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name);
    return i >= 0 ? params_[i] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name); i >= 0) params_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name);
    return i >= 0 && params_[i] != 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that tests it is taken, ResetTrigger clears it or Rebind
    // restores the defaults.
    if (int i = Parameter(name); i >= 0) params_[i] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name); i >= 0) params_[i] = 0.0f;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!ctrl_ || p.state < 0) return info;
    const AnimatorState& s = ctrl_->states[p.state];
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(p.normalizedTime);
    info.length = StateLength(s);
    info.speed = s.speed;
    const AnimationClip* lead = SlotClip(LeadSlot(s));
    info.loop = lead && lead->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) && inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && inTransition_; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!CheckLayer(layer) || !inTransition_) return info;
    info.anyState = transitionFromAny_;
    info.duration = transitionDuration_;
    info.normalizedTime = std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f);
    return info;
}

float Animator::GetClipLength(std::string_view slot) const { return runtime_ ? runtime_->GetClipLength(slot) : 0.0f; }

GameObject* Animator::GetBoneTransform(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount || !gameObject()) return nullptr;
    // The cached object counts only while it exists and is still below this one; a failed search
    // is not remembered and runs again on the next call.
    if (GameObject* cached = bones_[i].Get(); cached && cached->IsChildOf(gameObject())) return cached;
    GameObject* found = FindHumanBone(gameObject(), bone);
    bones_[i].Reset(found);
    return found;
}

}  // namespace engine
