#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class GameObject;
class Scene;

// Builds objects from scene and template files. An object is
//   { "name": "Canvas", "active": true, "layer": 5, "static": false,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "$type": "Button", "$enabled": true, "interactable": true, ... } ],
//     "children": [ ... ] }
// or { "template": "UI/Row", ... } for a copy of a template, whose name, active flag, transform
// and component fields (matched by type) the entry may override.
// A scene file is { "objects": [ ... ] }; a template file is one object. A member left out keeps
// the component's default. Any error throws a DataError naming the file, the object path and
// the member. Objects nest at most kMaxDepth levels deep in a file, a template copy's own tree
// included; a deeper file is refused.
class SceneLoader {
public:
    static constexpr int kMaxDepth = 128;

    // A scene read and checked, not yet in the world: its objects built and asleep, their
    // references resolved. Nothing of the world is touched until it is added.
    struct Prepared {
        std::vector<std::shared_ptr<GameObject>> roots;
    };
    static Prepared PrepareSceneFile(const std::string& file);
    static Prepared PrepareScene(const Json& doc, const std::string& file);
    // Puts the prepared objects into `scene` and wakes them in file order.
    static void AddToScene(Prepared& prepared, Scene& scene);

    // Both steps at once.
    static void LoadSceneFile(const std::string& file, Scene& scene);
    static void LoadScene(const Json& doc, const std::string& file, Scene& scene);
    // A dormant tree that never wakes (a template asset).
    static std::shared_ptr<GameObject> LoadTemplateFile(const std::string& file, const std::string& assetPath);
    static std::shared_ptr<GameObject> LoadTemplate(const Json& doc, const std::string& file, const std::string& assetPath);

    // The JSON form of an object tree (for tools and inspectors).
    static Json Save(const GameObject& root);
};

}  // namespace engine
