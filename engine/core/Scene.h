#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. The objects kept across loads live in a scene of
// their own named "DontDestroyOnLoad".
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class GameObject;
    friend class SceneLoader;
    friend class SceneLoaderImpl;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
