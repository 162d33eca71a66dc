#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The engine's services that live as long as their world. Inside each phase of the frame they
// step in the order the frame table gives (World.cpp), never in the order they were created.
enum class ModuleId : std::uint8_t {
    Input,
    Physics,
    EventSystem,
    Navigation,
    Animators,
    Tweens,
    Audio,
    SceneRenderer,
    UIRenderer,
    Count
};
const char* ToString(ModuleId id);

// A module names its slot with `static constexpr ModuleId kId` and overrides the phases it needs.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual void EarlyUpdate() {}
    virtual void PreUpdate() {}
    virtual void PostUpdate() {}
    virtual void PostLateUpdate() {}
    virtual void Render() {}
    virtual void OnSceneUnloading(class Scene&) {}
    virtual void OnSceneLoaded(class Scene&) {}
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    std::uint64_t frameCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Everything that runs: the scenes and their objects, the frame loop, routines, timed calls,
// deferred destruction and the main-thread queue. One world is current at a time; tests make a
// fresh one each.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // One frame with `realDelta` seconds of real time since the last, row by row of the frame
    // table in World.cpp.
    void Step(float realDelta);

    TimeState& time() { return time_; }

    // Scenes.
    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    Scene* CreateScene(const std::string& name, int buildIndex = -1);
    Scene* FindScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene* PersistentScene();
    // Puts prepared objects into a new scene.
    using SceneBuild = std::function<void(Scene&)>;
    // Done at the end of the frame. `prepare` reads and checks the scene without touching the
    // world and gives back how to build it, or nothing when it cannot be loaded; only then does
    // a single load let go of the scenes loaded before, so a failed load keeps them.
    void RequestLoadScene(const std::string& name, int buildIndex, LoadSceneMode mode,
                          std::function<SceneBuild()> prepare, std::function<void(bool)> done = {});
    void RequestUnloadScene(Scene* scene, std::function<void()> done = {});
    void UnloadSceneNow(Scene* scene);
    // Runs the requested loads and unloads now (the end of frame does this too).
    void FlushSceneRequests();
    std::vector<Delegate<void(Scene*)>> sceneLoaded;
    std::vector<Delegate<void(Scene*)>> sceneUnloaded;

    // Every object in the loaded scenes, roots first then children, scene by scene.
    template <class F>
    void ForEachObject(F&& f, bool includeInactive) const {
        for (const auto& s : scenes_)
            for (const auto& r : s->roots_) Walk(r.get(), f, includeInactive);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (const auto& s : scenes_) {
            for (const auto& r : s->roots_) {
                Walk(r.get(), [&](GameObject* g) {
                    if (found) return;
                    for (const auto& c : g->components())
                        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                            found = t;
                            return;
                        }
                }, includeInactive);
                if (found) return found;
            }
        }
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject* g) {
            for (const auto& c : g->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        }, includeInactive);
        return out;
    }
    GameObject* FindObjectByName(std::string_view name) const;

    // Modules, created on first use.
    template <class T>
    T& Module() {
        auto& slot = modules_[static_cast<std::size_t>(T::kId)];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindModule() const {
        return static_cast<T*>(modules_[static_cast<std::size_t>(T::kId)].get());
    }
    // An object that lives and dies with this world but takes no part in the frame (a listener
    // that must stop when its world goes). Made on first use; destroyed with the world, before
    // the modules.
    template <class T>
    T& Attachment() {
        for (auto& a : attachments_)
            if (auto* found = dynamic_cast<T*>(a.get())) return *found;
        attachments_.push_back(std::make_unique<T>());
        return static_cast<T&>(*attachments_.back());
    }
    // While set, every module call of the frame is written to `out` as "<phase> <module>".
    void TraceModuleSteps(std::vector<std::string>* out) { moduleTrace_ = out; }

    // Work posted from other threads, run on the main thread before the next Update.
    void PostToMainThread(std::function<void()> work);

    // Asks the loop to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Disables and destroys every object, scene by scene, as at the end of the game.
    void Shutdown();
    std::vector<std::function<void()>> onQuit;

    // Deferred destruction.
    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);

    // Runs `f` and logs anything it throws, naming `what`.
    template <class F>
    static void Guard(const char* what, const Object* who, F&& f);

    std::size_t LiveRoutineCount() const { return routines_.size(); }

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    // Room for `more` routines running at once beyond those already made room for (their states
    // and the frame's list), so a crowd of them starting together, such as a battle's deaths,
    // takes it from the recycled blocks instead of the heap.
    void ReserveRoutines(std::size_t more);
    // The same for routines of one component, whose own list gets the room as well.
    void ReserveRoutines(Component& owner, std::size_t more);

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;
    friend class SceneLoaderImpl;
    friend struct detail::WaitAwaiter;

    template <class F>
    static void Walk(GameObject* g, F&& f, bool includeInactive) {
        if (!includeInactive && !g->activeInHierarchy()) return;
        f(g);
        // children may change during f; walk a snapshot by index
        for (std::size_t i = 0; i < g->children_.size(); ++i) Walk(g->children_[i].get(), f, includeInactive);
    }

    // The frame's own jobs.
    void AdvanceClocks(float realDelta);
    void RunMainThreadQueue();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDeferredDestroys();
    void CompactUpdateList();

    // Lifecycle.
    void Activate(GameObject* root);
    void Deactivate(GameObject* root, bool stopRoutines);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void WakeComponent(Component* c);
    void AddToUpdate(Component* c);
    void RemoveFromUpdate(Component* c);
    void DestroyNow(Object* target);
    void DestroyObjectTree(GameObject* g);
    void DestroyComponent(Component* c);
    void ProcessDestroyQueue();

    // Routines and timed calls.
    void StopRoutine(const std::shared_ptr<RoutineState>& s);
    void StopRoutinesOf(Component* c);
    void ResumeRoutines(bool endOfFrame);
    void Resume(const std::shared_ptr<RoutineState>& s);
    struct TimedCall {
        Delegate<void()> call;
        Component* owner = nullptr;
        Handle<Component> ownerHandle;
        double due = 0.0;
        float rate = -1.0f;
        bool cancelled = false;
    };
    void RunTimedCalls();

    // Detaching and attaching to a scene root list.
    void RemoveFromRoots(GameObject* g);
    void AddRoot(Scene* scene, std::shared_ptr<GameObject> g, std::size_t index = SIZE_MAX);

    // Float steps add up short of a due time; this close counts as reached.
    static constexpr double kTimeEpsilon = 1e-6;

    TimeState time_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;

    std::vector<Component*> pendingStart_;
    // Only the components whose type overrides the step, in the order they joined.
    std::vector<Component*> update_;
    std::vector<Component*> lateUpdate_;
    bool updateHasHoles_ = false;
    bool iteratingUpdate_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::size_t routineRoom_ = 0;
    std::vector<TimedCall> timed_;
    struct DelayedDestroy {
        Handle<Object> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Handle<Object>> destroyQueue_;

    struct SceneRequest {
        bool unload = false;
        std::string name;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene* scene = nullptr;
        std::function<SceneBuild()> prepare;
        std::function<void(bool)> done;
        std::function<void()> unloaded;
    };
    std::vector<SceneRequest> sceneRequests_;

    std::array<std::unique_ptr<WorldModule>, static_cast<std::size_t>(ModuleId::Count)> modules_;
    std::vector<std::unique_ptr<WorldModule>> attachments_;
    std::vector<std::string>* moduleTrace_ = nullptr;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;

    bool quitRequested_ = false;
    bool shutDown_ = false;
    World* previous_ = nullptr;
};

}  // namespace engine

#include "engine/core/Log.h"

namespace engine {
template <class F>
void World::Guard(const char* what, const Object* who, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::string msg = what;
        if (auto* c = dynamic_cast<const Component*>(who); c && c->gameObject()) msg += " of " + c->gameObject()->name();
        else if (auto* g = dynamic_cast<const GameObject*>(who)) msg += " of " + g->name();
        Debug::LogError(msg + " failed");
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError(std::string(what) + " failed with an unknown exception");
    }
}
}  // namespace engine
