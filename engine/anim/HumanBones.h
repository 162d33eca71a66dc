#pragma once
#include <string_view>

namespace engine {

class GameObject;

// The few bones the game attaches things to. A unit template stands in for a skeleton with
// child objects named after them, anywhere below its model: "RightHand", "LeftHand", "Chest",
// "LeftFoot", "RightFoot".
enum class HumanBodyBones { RightHand, LeftHand, Chest, LeftFoot, RightFoot };
constexpr int kHumanBoneCount = 5;

std::string_view HumanBoneName(HumanBodyBones bone);
// The first object below `root` (depth first, itself excluded) named for the bone; null when none.
GameObject* FindHumanBone(const GameObject* root, HumanBodyBones bone);

}  // namespace engine
