/*
 * Looks a bone up by name, walking the child objects below a model recursively.
 */
#include "engine/anim/HumanBones.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string_view HumanBoneName(HumanBodyBones bone) {
    switch (bone) {
        case HumanBodyBones::RightHand: return "RightHand";
        case HumanBodyBones::LeftHand: return "LeftHand";
        case HumanBodyBones::Chest: return "Chest";
        case HumanBodyBones::LeftFoot: return "LeftFoot";
        case HumanBodyBones::RightFoot: return "RightFoot";
    }
    return {};
}

namespace {
GameObject* FindBelow(const GameObject* g, std::string_view name) {
    for (const auto& ch : g->children()) {
        // Skipping a destroyed child skips its whole subtree too.
        if (ch->IsDestroyed()) continue;
        if (ch->name() == name) return ch.get();
        // Descendants of an earlier child are searched before its later siblings, so a deep match
        // there wins over a shallow one further along.
        if (GameObject* found = FindBelow(ch.get(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* FindHumanBone(const GameObject* root, HumanBodyBones bone) {
    return root ? FindBelow(root, HumanBoneName(bone)) : nullptr;
}

}  // namespace engine
