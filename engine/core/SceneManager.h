#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Progress of a scene load or unload; done at the end of the frame that asked for it.
struct AsyncOperation {
    bool isDone = false;
    bool succeeded = false;
    float progress = 0.0f;
    std::function<void(AsyncOperation&)> completed;
};

// Scenes by name or by build index. Scene files are "Scenes/<name>.scene" under the resources
// root; the build list is "BuildSettings.json" ({"scenes": ["Menu", ...]}).
class SceneManager {
public:
    // Requested loads happen at the end of the current frame.
    static std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
    // Loads at once; false (with the error logged) when the scene cannot be built, and then the
    // scenes loaded before stay.
    static bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static bool SetActiveScene(Scene* scene);

    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& name);
    static void ReloadBuildList();
    static std::string SceneFile(const std::string& name);
    // Why the last load failed; empty once a load succeeds.
    static const std::string& LastError();
};

}  // namespace engine
