#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class AnimatorMoveReceiver;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    std::string_view name;      // lives as long as the controller
    float normalizedTime = 0.0f;  // goes on past 1 once the state has played through
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const;
};

struct AnimatorTransitionInfo {
    bool anyState = false;  // started by one of the controller's any-state transitions
    float duration = 0.0f;  // seconds
    float normalizedTime = 0.0f;
};

// Plays a controller's states on the object's logic (no skeleton is posed). Once a frame, after
// Update, it advances by the frame's game time times `speed` (0 freezes it): states' normalized
// times move on, cross-fades run their fixed time, the controller's transitions are taken, the
// clip events that playback passed are handed to the AnimationEventReceiver components of this
// object in time order (once per pass of a loop, every one of them when a frame steps past
// several), and the step's root motion goes to its AnimatorMoveReceiver components. During a
// cross-fade the current state is the one faded from and both states' events fire.
// A state without a clip stands for one still second. One layer: layer -1 or 0.
class Animator : public Component {
    HELLAS_COMPONENT(Animator)
public:
    std::string controller;  // resource path of the controller loaded when the object wakes
    float speed = 1.0f;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    }

    static int StringToHash(std::string_view name);

    // Replaces what is played; the animator starts over in the default state with default parameters.
    void SetController(std::shared_ptr<RuntimeAnimatorController> runtime);
    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return runtime_; }
    bool HasState(std::string_view stateName) const;

    // Jumps to the state at once. Without a time it restarts only a state that is not playing.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Fades into the state over `duration` seconds, the state starting `fixedTimeOffset` seconds
    // in; a fade already heading for that state goes on. An unknown state is logged once and
    // playback stays where it is.
    void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1, float fixedTimeOffset = 0.0f);
    // Advances by `deltaTime` seconds (times speed) now; 0 applies fades and transitions only.
    void Update(float deltaTime);

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    // Length of the clip the slot plays now, 0 for none.
    float GetClipLength(std::string_view slot) const;

    // The object standing for the bone below this one (see HumanBones.h), or null.
    GameObject* GetBoneTransform(HumanBodyBones bone);

    // Root motion of the last step, in world space.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }

protected:
    using Component::Update;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Playing {
        int state = -1;
        double normalizedTime = 0.0;
        bool fresh = true;  // not advanced since it began: an event at its start time still fires
    };
    struct Pending {
        std::shared_ptr<AnimationClip> clip;
        int index;
    };

    void Step(float deltaTime);
    void Rebind();
    void Advance(Playing& p, double seconds, float weight, Vector3& move, float& turn);
    void Collect(int slot, const AnimationClip& clip, double nt0, double nt1, bool fresh);
    void EvaluateTransitions();
    bool ConditionsHold(const AnimatorTransition& t);
    void Begin(int state, float duration, float offsetSeconds, bool fromAnyState);
    float StateLength(const AnimatorState& s) const;
    // The slot whose clip speaks for a state: its own, or the heaviest of its blend; -1 for none.
    int LeadSlot(const AnimatorState& s) const;
    // The clip the runtime plays in a slot, or null.
    const AnimationClip* SlotClip(int slot) const {
        if (clipsSeen_ != RuntimeAnimatorController::ClipsRevision()) ResolveClips();
        return slot >= 0 && static_cast<std::size_t>(slot) < clips_.size() ? clips_[static_cast<std::size_t>(slot)] : nullptr;
    }
    void ResolveClips() const;
    AnimatorStateInfo Info(const Playing& p) const;
    int Parameter(std::string_view name) const;
    bool CheckLayer(int layer) const;
    std::string Who() const;
    void Deliver();

    std::shared_ptr<RuntimeAnimatorController> runtime_;
    const AnimatorController* ctrl_ = nullptr;
    std::vector<float> params_;
    Playing current_, next_;
    bool inTransition_ = false;
    bool transitionFromAny_ = false;
    float transitionElapsed_ = 0.0f, transitionDuration_ = 0.0f;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity;
    bool moved_ = false;
    std::vector<Pending> pending_;
    // The runtime's clip of each slot, read once per change of any controller's clips rather
    // than through the runtime at every look: each state's length and lead clip are asked for
    // several times a frame.
    mutable std::vector<const AnimationClip*> clips_;
    mutable std::uint64_t clipsSeen_ = 0;
    struct MoveReceiver {
        Handle<Component> component;
        AnimatorMoveReceiver* receiver = nullptr;  // the same object, read while the handle holds
    };
    std::vector<MoveReceiver> moveReceivers_;
    std::size_t receiversSeenFor_ = SIZE_MAX;  // component count the receiver list was made for
    Handle<GameObject> bones_[kHumanBoneCount];
    int systemSlot_ = -1;
    mutable bool warnedLayer_ = false;
};

}  // namespace engine
