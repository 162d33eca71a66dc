#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController;

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers as 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalized time of the source state
    float duration = 0.0f;   // seconds
    float offset = 0.0f;     // seconds into the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

// One input of a 1D blend: the clip of `slot`, fully weighted when the parameter is `threshold`.
struct BlendMotion {
    int slot = -1;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;  // "Base Layer.<name>"
    int slot = -1;         // the clip slot it plays; -1 for a blend or an empty state
    int blendParameter = -1;
    std::vector<BlendMotion> blend;  // by rising threshold
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

// What an animator plays: a controller, or a controller with some of its clips swapped.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const AnimatorController& controller() const = 0;
    // The clip a slot plays (null for none).
    virtual const std::shared_ptr<AnimationClip>& Clip(int slot) const = 0;

    // The clip of a slot by name, none for an unknown slot or an empty one.
    std::shared_ptr<AnimationClip> GetClip(std::string_view slot) const;
    float GetClipLength(std::string_view slot) const;

    // Goes up whenever any runtime controller plays another clip in a slot: an animator keeps
    // the clips it resolved for as long as this stays.
    static std::uint64_t ClipsRevision() { return clipsRevision_; }

protected:
    static void ClipsChanged() { ++clipsRevision_; }

private:
    static inline std::uint64_t clipsRevision_ = 1;
};

// A state machine asset with one layer, loaded from "<path>.controller" (JSON):
//   {
//     "parameters": [{"name": "MovingBlendWeight", "type": "float", "default": 0},
//                    {"name": "Dead", "type": "bool"}, {"name": "Jump", "type": "trigger"}],
//     "clips": {"Idle": "Animations/Clips/Idle"},      optional clips of slots (else none)
//     "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "motion": "Idle"},            "motion" names the clip slot it plays
//       {"name": "WalkOrRun", "blend": {"parameter": "MovingBlendWeight",
//          "motions": [{"motion": "Walk", "threshold": 1}, {"motion": "Run", "threshold": 3}]}},
//       {"name": "Hit", "motion": "Hit", "speed": 1,
//        "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]},
//       {"name": "Empty"}                              no motion: a still second
//     ],
//     "anyStateTransitions": [{"to": "Death", "duration": 0.1, "offset": 0, "canTransitionToSelf": false,
//        "conditions": [{"parameter": "Dead", "mode": "If"}]}]
//   }
// Condition modes: "If", "IfNot" (bools and triggers), "Greater", "Less", "Equals", "NotEqual"
// (floats, against "threshold"). A transition takes its conditions, and with "exitTime" also
// waits for that normalized time. The slots are the motions the states name and the keys of
// "clips". Unknown members, a state or parameter named twice, a transition to a state that does
// not exist, an unknown parameter and a slot clip that cannot be loaded are errors naming the
// file and the entry.
class AnimatorController : public RuntimeAnimatorController {
public:
    std::string path;
    std::vector<AnimatorParameter> parameters;
    std::vector<std::string> slots;
    // Filled as the file is read and fixed from then on: animators keep the clips they found here.
    std::vector<std::shared_ptr<AnimationClip>> slotClips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;

    const AnimatorController& controller() const override { return *this; }
    const std::shared_ptr<AnimationClip>& Clip(int slot) const override;

    int FindState(int shortNameHash) const;
    int FindSlot(std::string_view name) const;
    int FindParameter(int hash) const;
    // Log once per controller and name that a state or parameter was asked for and is not there.
    void ReportMissingState(std::string_view name, const std::string& who) const;
    void ReportMissingParameter(std::string_view name, const std::string& who) const;

    static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& file);
    static std::shared_ptr<AnimatorController> Load(std::string_view path);

private:
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

// The clips of a controller's slots replaced per user (each troop has its own table). A slot
// given no clip plays the controller's own clip for it, if any.
class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<AnimatorController> base);

    const AnimatorController& controller() const override { return *base_; }
    const std::shared_ptr<AnimationClip>& Clip(int slot) const override;
    const std::shared_ptr<AnimatorController>& runtimeController() const { return base_; }

    // False, with an error naming the controller and slot logged once, for a slot the
    // controller does not have.
    bool SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip);
    // Only the replacement; none when the slot keeps the controller's clip.
    std::shared_ptr<AnimationClip> GetOverride(std::string_view slot) const;

private:
    std::shared_ptr<AnimatorController> base_;
    std::vector<std::shared_ptr<AnimationClip>> overrides_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace engine
