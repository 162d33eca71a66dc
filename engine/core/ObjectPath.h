#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// An object by path, "Canvas/Panel/Button": the first part names a root, the rest a path below
// it. Every root of that name is tried in turn, so a root that shares its name with another does
// not hide the other's children. Destroyed objects are never found.
GameObject* FindByPath(const std::vector<std::shared_ptr<GameObject>>& roots, std::string_view path);
// The same over every root of every loaded scene, in load order (the objects kept across loads
// come last).
GameObject* FindByPath(const World& world, std::string_view path);

}  // namespace engine
