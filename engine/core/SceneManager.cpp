/*
 * Turns load and unload calls into requests to the current World and reports their outcome through
 * a shared AsyncOperation. For a load the World is given Prepare, which reads and checks the whole
 * file and returns a function that fills the scene, or an empty one on failure. The reason for a
 * failure is kept in one static text that LastError returns. Build indices come from a list cached
 * for the current resources root.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <optional>

#include "engine/core/SceneLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}
// The root the list was read from; a new root reads it again.
std::optional<std::filesystem::path>& ListRoot() {
    // Empty until the first read and after ReloadBuildList, which is distinct from a root whose
    // path is empty.
    static std::optional<std::filesystem::path> root;
    return root;
}
std::string& Error() {
    static std::string e;
    return e;
}

// A failed load keeps the scene the player is in, so the reason must reach them whatever the
// log settings.
void Fail(std::string reason) {
    Error() = std::move(reason);
    Debug::LogErrorAlways(Error());
}

// An empty result means the scene could not be built, with the reason already stored and logged.
World::SceneBuild Prepare(const std::string& name) {
    std::string file = SceneManager::SceneFile(name);
    if (file.empty()) {
        Fail("Scene '" + name + "' couldn't be loaded: there is no file Scenes/" + name + ".scene under " +
             Resources::Root().string());
        return {};
    }
    try {
        // Shared, because a std::function may be copied and all copies must work on the same
        // roots, which AddToScene empties. It also lets the lambda pass a non-const object without
        // being mutable.
        auto prepared = std::make_shared<SceneLoader::Prepared>(SceneLoader::PrepareSceneFile(file));
        // Cleared once the file has been read and its references resolved; an exception while the
        // objects are added sets it again below.
        Error().clear();
        return [prepared](Scene& scene) {
            try {
                SceneLoader::AddToScene(*prepared, scene);
            } catch (const std::exception& e) {
                Fail(e.what());
                // Passed on after being recorded, so that the caller learns of it too.
                throw;
            }
        };
    } catch (const std::exception& e) {
        Fail(e.what());
        return {};
    }
}

std::shared_ptr<AsyncOperation> Request(const std::string& name, int index, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The name is captured by value because the build may run after the caller's string is gone.
    // The captured `op` likewise stays alive if the caller drops its own pointer.
    World::Current().RequestLoadScene(name, index, mode, [name] { return Prepare(name); },
                                      [op](bool ok) {
                                          op->isDone = true;
                                          op->succeeded = ok;
                                          op->progress = 1.0f;
                                          // Called last, so the callback sees the final values. A
                                          // failed load also ends with isDone and progress 1; only
                                          // `succeeded` tells them apart.
                                          if (op->completed) op->completed(*op);
                                      });
    return op;
}
}  // namespace

// Gives an empty text when there is no such file, which Prepare tests for.
std::string SceneManager::SceneFile(const std::string& name) { return Resources::FindFile("Scenes/" + name, {".scene"}).string(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // A scene missing from the build list can still be loaded by name; its index is then -1.
    return Request(name, BuildIndexOf(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& list = BuildList();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build list");
        // Nothing is queued, so the operation comes back finished, with `succeeded` false and
        // progress 0. No callback is due, as the caller had no chance to set one.
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        return op;
    }
    return Request(list[static_cast<std::size_t>(buildIndex)], buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* s = GetSceneByName(name);
    // An unknown scene gives an operation that is done but not successful.
    if (!s) {
        op->isDone = true;
        return op;
    }
    World::Current().RequestUnloadScene(s, [op] {
        op->isDone = true;
        op->succeeded = true;
        op->progress = 1.0f;
        if (op->completed) op->completed(*op);
    });
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto op = LoadScene(name, mode);
    // The result below is read right after this, so it relies on the flush having run the
    // request's callback. The call names no request, so it is not tied to this one alone.
    World::Current().FlushSceneRequests();
    return op->succeeded;
}

Scene* SceneManager::GetActiveScene() { return World::Current().ActiveScene(); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return World::Current().FindScene(name); }
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    World::Current().SetActiveScene(scene);
    return true;
}

void SceneManager::ReloadBuildList() {
    // Forgetting the root is what makes the next BuildList read the file again. The vector itself
    // stays, so references handed out earlier now see an empty list.
    ListRoot().reset();
    List().clear();
}

const std::vector<std::string>& SceneManager::BuildList() {
    if (ListRoot() && *ListRoot() == Resources::Root()) return List();
    // Recorded before reading, so a missing or broken file also counts as read: the empty list is
    // kept until the root changes or ReloadBuildList is called.
    ListRoot() = Resources::Root();
    List().clear();
    auto file = Resources::FindFile("BuildSettings", {".json"});
    if (file.empty()) return List();
    try {
        std::string text;
        std::string error;
        if (!FileSystem::ReadAllText(file.string(), text, &error)) throw DataError(error);
        Json j = JsonRecord::Parse(text, file.string());
        ReadContext ctx;
        ctx.file = file.string();
        auto scenes = j.find("scenes");
        if (scenes == j.end()) ctx.Fail("missing \"scenes\"");
        ReadContext::Scope s(ctx, "scenes");
        Codec<std::vector<std::string>>::Read(List(), *scenes, ctx);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        // The codec writes straight into the cached list, so entries read before the error are
        // dropped.
        List().clear();
    }
    return List();
}

// The first match wins, so a name listed twice gives its lower index.
int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::LastError() { return Error(); }

}  // namespace engine
