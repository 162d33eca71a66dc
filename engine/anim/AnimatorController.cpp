/*
 * Holds the data an Animator plays: Parse builds an AnimatorController from JSON text, and an
 * AnimatorOverrideController lays its own clips over a shared base. States, blends and transitions
 * refer to each other by index, so Parse fills the lists in an order where the names it looks up
 * are already there. Slots are numbered as they are first named and keep a clip beside them.
 * Animators ask for clips by slot through Clip, which lets an override swap one without touching
 * the states. Malformed entries go to the reader's Fail with their place in the file.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

using animdata::Index;
using animdata::Member;

namespace {
// Lets Clip return a reference even for a slot out of range.
const std::shared_ptr<AnimationClip> kNoClip;
// How the messages name a controller.
std::string Named(const AnimatorController& c) { return c.path.empty() ? "(controller made in code)" : c.path; }

// The bool exists only to make the registration run during static initialisation.
const bool kRegistered = [] {
    animdata::RegisterKind<AnimatorController>(".controller", "Animation controller");
    return true;
}();

// The parse state of one controller file.
struct ControllerReader {
    const animdata::Reader& r;
    AnimatorController& c;

    // Finds a slot by name or adds it, so the first mention decides its number. slots and
    // slotClips grow together, because one index has to fit both.
    int Slot(const std::string& name) {
        if (int i = c.FindSlot(name); i >= 0) return i;
        c.slots.push_back(name);
        c.slotClips.emplace_back();
        return static_cast<int>(c.slots.size()) - 1;
    }

    int Parameter(const nlohmann::json& obj, const std::string& entry) {
        const std::string name = r.RequiredText(obj, "parameter", entry);
        const int i = c.FindParameter(Animator::StringToHash(name));
        // The result is used as an index without another check, so reading must not go on after
        // Fail; the same holds for the state lookup in Transition.
        if (i < 0) r.Fail(Member(entry, "parameter"), "no parameter \"" + name + "\"");
        return i;
    }

    AnimatorTransition Transition(const nlohmann::json& t, const std::string& entry, bool anyState) {
        // An any-state transition takes no exitTime, and only it may carry canTransitionToSelf,
        // since EvaluateTransitions reads that flag for no other kind.
        if (anyState)
            r.OnlyKeys(t, {"to", "conditions", "duration", "offset", "canTransitionToSelf"}, entry);
        else
            r.OnlyKeys(t, {"to", "conditions", "exitTime", "duration", "offset"}, entry);
        AnimatorTransition out;
        const std::string to = r.RequiredText(t, "to", entry);
        out.to = c.FindState(Animator::StringToHash(to));
        if (out.to < 0) r.Fail(Member(entry, "to"), "no state \"" + to + "\"");
        // The presence of the key decides, not its value: exitTime 0 is still an exit time, one
        // met at once, and without the key the 1 below is never compared.
        out.hasExitTime = t.contains("exitTime");
        out.exitTime = r.Number(t, "exitTime", entry, 1.0f);
        out.duration = r.Number(t, "duration", entry, 0.0f);
        out.offset = r.Number(t, "offset", entry, 0.0f);
        if (out.duration < 0.0f) r.Fail(Member(entry, "duration"), "must not be negative");
        if (out.offset < 0.0f) r.Fail(Member(entry, "offset"), "must not be negative");
        out.canTransitionToSelf = r.Bool(t, "canTransitionToSelf", entry, false);
        if (const nlohmann::json* conds = r.List(t, "conditions", entry)) {
            for (std::size_t i = 0; i < conds->size(); ++i) {
                const std::string ce = Index(Member(entry, "conditions"), i);
                const nlohmann::json& cj = (*conds)[i];
                r.OnlyKeys(cj, {"parameter", "mode", "threshold"}, ce);
                AnimatorCondition cond;
                cond.parameter = Parameter(cj, ce);
                const std::string mode = r.RequiredText(cj, "mode", ce);
                static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
                    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
                    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
                bool known = false;
                for (const auto& [n, m] : kModes)
                    if (mode == n) {
                        cond.mode = m;
                        known = true;
                    }
                if (!known) r.Fail(Member(ce, "mode"), "unknown mode \"" + mode + "\"");
                const bool onOff = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                const bool isFloat = c.parameters[cond.parameter].type == AnimatorParameterType::Float;
                // The two flags must differ: If and IfNot go with bools and triggers, the other
                // four modes with floats. Greater on a bool has both false and is refused.
                if (onOff == isFloat)
                    r.Fail(Member(ce, "mode"), "\"" + mode + "\" does not fit the " +
                                                   (isFloat ? "float" : "bool or trigger") + " parameter");
                cond.threshold = r.Number(cj, "threshold", ce, 0.0f);
                out.conditions.push_back(cond);
            }
        }
        // ConditionsHold accepts an empty list, so without this rule such a transition would be
        // taken again and again from other states.
        if (anyState && out.conditions.empty()) r.Fail(Member(entry, "conditions"), "an any-state transition needs conditions");
        return out;
    }
};
}  // namespace

// The name is looked up among the controller's slots, but the clip comes from Clip, so an override
// is seen here too.
std::shared_ptr<AnimationClip> RuntimeAnimatorController::GetClip(std::string_view slot) const {
    const int i = controller().FindSlot(slot);
    return i < 0 ? nullptr : Clip(i);
}

float RuntimeAnimatorController::GetClipLength(std::string_view slot) const {
    auto clip = GetClip(slot);
    return clip ? clip->length : 0.0f;
}

const std::shared_ptr<AnimationClip>& AnimatorController::Clip(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slotClips.size()) ? slotClips[slot] : kNoClip;
}

// Takes either hash, the plain name's or the one with the "Base Layer." prefix. The first match
// wins and -1 means none.
int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::ReportMissingState(std::string_view name, const std::string& who) const {
    // The set belongs to the controller, so animators sharing it log a missing name once between
    // them. The prefix keeps a state and a parameter of the same name apart.
    if (!reportedMissing_.emplace("state " + std::string(name)).second) return;
    Debug::LogError(who + " asked for the state \"" + std::string(name) + "\", which \"" + Named(*this) +
                    "\" does not have; it stays in its current state");
}

void AnimatorController::ReportMissingParameter(std::string_view name, const std::string& who) const {
    if (!reportedMissing_.emplace("parameter " + std::string(name)).second) return;
    Debug::LogError(who + " set the parameter \"" + std::string(name) + "\", which \"" + Named(*this) +
                    "\" does not have");
}

// Reads in dependency order: parameters, state names, state bodies, any-state transitions, the
// default state and last the clips. Conditions need the parameters and transitions need the
// states, so moving a block up could turn valid names into errors.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& file) {
    (void)kRegistered;
    const animdata::Reader r(file);
    const nlohmann::json j = r.Parse(text);
    r.OnlyKeys(j, {"parameters", "clips", "defaultState", "states", "anyStateTransitions"}, "");
    auto c = std::make_shared<AnimatorController>();
    ControllerReader cr{r, *c};

    if (const nlohmann::json* params = r.List(j, "parameters", "")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string entry = Index("parameters", i);
            const nlohmann::json& pj = (*params)[i];
            r.OnlyKeys(pj, {"name", "type", "default"}, entry);
            AnimatorParameter p;
            p.name = r.RequiredText(pj, "name", entry);
            p.hash = Animator::StringToHash(p.name);
            // Compared by hash, since playback looks parameters up by nothing else: two names with
            // one hash could not be told apart.
            if (c->FindParameter(p.hash) >= 0) r.Fail(Member(entry, "name"), "\"" + p.name + "\" is named twice");
            const std::string type = r.RequiredText(pj, "type", entry);
            if (type == "float") {
                p.type = AnimatorParameterType::Float;
                p.defaultValue = r.Number(pj, "default", entry, 0.0f);
            } else if (type == "bool" || type == "trigger") {
                p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
                p.defaultValue = r.Bool(pj, "default", entry, false) ? 1.0f : 0.0f;
            } else {
                r.Fail(Member(entry, "type"), "expected \"float\", \"bool\" or \"trigger\", found \"" + type + "\"");
            }
            c->parameters.push_back(std::move(p));
        }
    }

    const nlohmann::json* states = r.List(j, "states", "");
    // An animator treats a controller without states as none at all, so an empty list is refused
    // here.
    if (!states || states->empty()) r.Fail("states", "a controller needs at least one state");
    // Names first, so transitions may point forward.
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string entry = Index("states", i);
        const nlohmann::json& sj = (*states)[i];
        r.OnlyKeys(sj, {"name", "motion", "blend", "speed", "transitions"}, entry);
        AnimatorState s;
        s.name = r.RequiredText(sj, "name", entry);
        s.shortNameHash = Animator::StringToHash(s.name);
        s.fullPathHash = Animator::StringToHash("Base Layer." + s.name);
        // FindState tries both hashes of the earlier states, so "Base Layer.Run" after "Run" is
        // refused as well.
        if (c->FindState(s.shortNameHash) >= 0) r.Fail(Member(entry, "name"), "state \"" + s.name + "\" is named twice");
        c->states.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const nlohmann::json& sj = (*states)[i];
        // This reference stays valid because the loop adds slots and transitions but no more
        // states.
        AnimatorState& s = c->states[i];
        const std::string entry = Index("states", i) + " \"" + s.name + "\"";
        s.speed = r.Number(sj, "speed", entry, 1.0f);
        const std::string motion = r.Text(sj, "motion", entry);
        // A state may do without a motion; only an empty string that was actually written is
        // refused.
        if (sj.contains("motion") && !sj["motion"].is_null() && motion.empty())
            r.Fail(Member(entry, "motion"), "an empty slot name");
        if (!motion.empty() && sj.contains("blend")) r.Fail(entry, "has both a motion and a blend");
        if (!motion.empty()) s.slot = cr.Slot(motion);
        if (sj.contains("blend")) {
            const std::string be = Member(entry, "blend");
            const nlohmann::json& bj = sj["blend"];
            r.OnlyKeys(bj, {"parameter", "motions"}, be);
            s.blendParameter = cr.Parameter(bj, be);
            if (c->parameters[s.blendParameter].type != AnimatorParameterType::Float)
                r.Fail(Member(be, "parameter"), "a blend needs a float parameter");
            const nlohmann::json* motions = r.List(bj, "motions", be);
            if (!motions || motions->empty()) r.Fail(Member(be, "motions"), "a blend needs at least one motion");
            for (std::size_t m = 0; m < motions->size(); ++m) {
                const std::string me = Index(Member(be, "motions"), m);
                r.OnlyKeys((*motions)[m], {"motion", "threshold"}, me);
                BlendMotion bm;
                bm.slot = cr.Slot(r.RequiredText((*motions)[m], "motion", me));
                bm.threshold = r.RequiredNumber((*motions)[m], "threshold", me);
                // StateLength divides by the gap between neighbours and takes the first and last
                // as the ends of the range, so equal thresholds such as 1 and 1 are refused too.
                if (!s.blend.empty() && bm.threshold <= s.blend.back().threshold)
                    r.Fail(Member(me, "threshold"), "thresholds must rise");
                s.blend.push_back(bm);
            }
        }
        if (const nlohmann::json* ts = r.List(sj, "transitions", entry))
            for (std::size_t t = 0; t < ts->size(); ++t)
                s.transitions.push_back(cr.Transition((*ts)[t], Index(Member(entry, "transitions"), t), false));
    }
    if (const nlohmann::json* ts = r.List(j, "anyStateTransitions", ""))
        for (std::size_t t = 0; t < ts->size(); ++t)
            c->anyStateTransitions.push_back(cr.Transition((*ts)[t], Index("anyStateTransitions", t), true));

    const std::string def = r.Text(j, "defaultState", "");
    // Without a name here the index keeps its initial value, and Rebind clamps it into the list.
    if (!def.empty()) {
        c->defaultState = c->FindState(Animator::StringToHash(def));
        if (c->defaultState < 0) r.Fail("defaultState", "no state \"" + def + "\"");
    }

    if (j.contains("clips")) {
        const nlohmann::json& cj = j["clips"];
        if (!cj.is_object()) r.Fail("clips", "expected an object of slot names and clip paths");
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string entry = "clips." + it.key();
            if (!it->is_string() && !it->is_null()) r.Fail(entry, "expected a clip path, found " + it->dump());
            // A slot may be named here alone, with no state using it; this makes it known to
            // FindSlot and so open to SetClip.
            const int slot = cr.Slot(it.key());
            // A null declares the slot but gives it no clip.
            if (it->is_null()) continue;
            auto clip = AnimationClip::Load(it->get<std::string>());
            if (!clip) r.Fail(entry, "no clip at \"" + it->get<std::string>() + "\"");
            c->slotClips[slot] = std::move(clip);
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path) {
    (void)kRegistered;
    return Resources::Load<AnimatorController>(path);
}

// ---------------------------------------------------------------- overrides

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<AnimatorController> base)
    : base_(std::move(base)) {
    if (!base_) {
        // Over nothing: one empty state, so the animator still has something to play.
        base_ = std::make_shared<AnimatorController>();
        AnimatorState empty;
        empty.name = "Empty";
        empty.shortNameHash = Animator::StringToHash(empty.name);
        empty.fullPathHash = Animator::StringToHash("Base Layer.Empty");
        base_->states.push_back(std::move(empty));
    }
    // One entry per base slot, sized once: SetClip and GetOverride index it with the base's slot
    // number, so the base must not gain slots later.
    overrides_.resize(base_->slots.size());
}

const std::shared_ptr<AnimationClip>& AnimatorOverrideController::Clip(int slot) const {
    // A null entry means no override and falls through to the base, so SetClip with null brings
    // the base clip back.
    if (slot >= 0 && slot < static_cast<int>(overrides_.size()) && overrides_[slot]) return overrides_[slot];
    return base_->Clip(slot);
}

bool AnimatorOverrideController::SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip) {
    const int i = base_->FindSlot(slot);
    if (i < 0) {
        // Logged once per name for this override controller; the caller still gets false each
        // time.
        if (reportedUnknown_.emplace(slot).second)
            Debug::LogError("Clip override: \"" + Named(*base_) + "\" has no slot \"" + std::string(slot) + "\"");
        return false;
    }
    // Dropping the old clip may free it while animators hold plain pointers to it, so ClipsChanged
    // has to follow before any of them looks again.
    overrides_[i] = std::move(clip);
    ClipsChanged();
    return true;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(std::string_view slot) const {
    const int i = base_->FindSlot(slot);
    // Null stands both for an unknown slot and for one that is not overridden; the base clip is
    // not given here.
    return i < 0 ? nullptr : overrides_[i];
}

}  // namespace engine
