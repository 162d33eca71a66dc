/*
 * Drives a world through its frames and through the lives of its objects. Step walks a fixed table
 * whose rows advance the clocks, call components, run timed calls and routines, step the modules,
 * and finally carry out destroys and scene changes. Activation wakes and enables components, which
 * wait in pendingStart_ until RunStarts moves them into the update lists. User callbacks may add,
 * remove or destroy nearly anything, so loops here work on copies, handles or indices, removals
 * leave null slots, and cleanup waits until nothing is iterating.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {
World* g_current = nullptr;
}  // namespace

// The newest world becomes current and remembers the one before it: with A made and then B,
// destroying B makes A current again.
World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    World* saved = g_current;
    // Teardown runs user callbacks, and those reach the world through Current(), so this world is
    // made current for its duration. If another world was current beforehand, that one is put
    // back. Attachments go before modules, the newest first.
    g_current = this;
    Shutdown();
    while (!attachments_.empty()) attachments_.pop_back();
    for (auto& m : modules_) m.reset();
    g_current = saved == this ? previous_ : saved;
}

World& World::Current() {
    if (!g_current) {
        // The constructor makes this world current, so later calls return it through g_current.
        static World fallback;  // only reached when nothing made a world; keeps callers safe
        return fallback;
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame

namespace {
// What a row of the frame does: a job of the world itself, or one phase method of one module.
enum class Job : std::uint8_t {
    Clocks,
    MainThreadQueue,
    Start,
    Update,
    TimedCalls,
    Routines,
    LateUpdate,
    EndOfFrameRoutines,
    DeferredDestroys,
    SceneLoads,
    EarlyUpdate,  // the module phases from here on
    PreUpdate,
    PostUpdate,
    PostLateUpdate,
    Render,
};

// Rows for the world's own jobs leave module at Count, which is no valid slot in modules_.
struct FrameRow {
    Job job;
    ModuleId module = ModuleId::Count;
};

// The frame, top to bottom. Module rows run only for modules that exist; their order inside a
// phase is fixed here so the frame never depends on which component woke first.
constexpr FrameRow kFrame[] = {
    {Job::Clocks},
    {Job::MainThreadQueue},
    {Job::EarlyUpdate, ModuleId::Input},
    {Job::Start},
    {Job::PreUpdate, ModuleId::Physics},      // colliders follow their transforms before anything queries
    {Job::PreUpdate, ModuleId::EventSystem},  // pointer handlers may raycast the world
    {Job::PreUpdate, ModuleId::Navigation},   // a changed surface is rebuilt before agents plan on it
    {Job::Update},
    {Job::TimedCalls},
    {Job::PostUpdate, ModuleId::Navigation},  // the crowd moves the agents
    {Job::PostUpdate, ModuleId::Animators},   // animator events see where the agents went
    {Job::Routines},
    {Job::LateUpdate},
    {Job::PostLateUpdate, ModuleId::Tweens},
    {Job::PostLateUpdate, ModuleId::Audio},   // sounds follow what tweens moved
    {Job::Render, ModuleId::SceneRenderer},
    {Job::Render, ModuleId::UIRenderer},      // the UI lands over the world
    // End of frame: after rendering, so an end-of-frame routine sees the finished frame; destroys
    // after it, so a Destroy from such a routine still lands in this frame.
    {Job::EndOfFrameRoutines},
    {Job::DeferredDestroys},
    {Job::SceneLoads},
};

const char* ToString(Job job) {
    switch (job) {
    case Job::EarlyUpdate: return "EarlyUpdate";
    case Job::PreUpdate: return "PreUpdate";
    case Job::PostUpdate: return "PostUpdate";
    case Job::PostLateUpdate: return "PostLateUpdate";
    case Job::Render: return "Render";
    default: return "?";
    }
}
}  // namespace

const char* ToString(ModuleId id) {
    switch (id) {
    case ModuleId::Input: return "Input";
    case ModuleId::Physics: return "Physics";
    case ModuleId::EventSystem: return "EventSystem";
    case ModuleId::Navigation: return "Navigation";
    case ModuleId::Animators: return "Animators";
    case ModuleId::Tweens: return "Tweens";
    case ModuleId::Audio: return "Audio";
    case ModuleId::SceneRenderer: return "SceneRenderer";
    case ModuleId::UIRenderer: return "UIRenderer";
    case ModuleId::Count: break;
    }
    return "?";
}

void World::Step(float realDelta) {
    for (const FrameRow& row : kFrame) {
        // This comparison depends on the order of Job: a world job placed after EarlyUpdate would
        // be taken for a module phase and would index modules_ one past its end.
        if (row.job >= Job::EarlyUpdate) {
            WorldModule* m = modules_[static_cast<std::size_t>(row.module)].get();
            if (!m) continue;
            if (moduleTrace_) moduleTrace_->push_back(std::string(ToString(row.job)) + " " + engine::ToString(row.module));
            switch (row.job) {
            case Job::EarlyUpdate: m->EarlyUpdate(); break;
            case Job::PreUpdate: m->PreUpdate(); break;
            case Job::PostUpdate: m->PostUpdate(); break;
            case Job::PostLateUpdate: m->PostLateUpdate(); break;
            case Job::Render: m->Render(); break;
            default: break;
            }
            continue;
        }
        switch (row.job) {
        case Job::Clocks: AdvanceClocks(realDelta); break;
        case Job::MainThreadQueue: RunMainThreadQueue(); break;
        case Job::Start: RunStarts(); break;
        case Job::Update: RunUpdates(); break;
        case Job::TimedCalls: RunTimedCalls(); break;
        case Job::Routines: ResumeRoutines(false); break;
        case Job::LateUpdate: RunLateUpdates(); break;
        case Job::EndOfFrameRoutines: ResumeRoutines(true); break;
        case Job::DeferredDestroys: RunDeferredDestroys(); break;
        case Job::SceneLoads: FlushSceneRequests(); break;
        default: break;
        }
    }
    // Done after the last row, when no pass is walking the update lists and entries can change
    // place.
    CompactUpdateList();
}

// The cap applies before the scale and to game time only. A real delta of 0.5 with the default cap
// of 1/3 and a scale of 2 gives a deltaTime of about 0.667, while the unscaled clocks advance by
// 0.5. A negative delta counts as zero.
void World::AdvanceClocks(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDelta;
    time_.realtimeSinceStartup += realDelta;
}

void World::RunMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mainThreadMutex_);
        // Taking the whole queue and releasing the lock before running it lets the work call
        // PostToMainThread itself without deadlocking. Whatever it posts runs next frame.
        work.swap(mainThreadQueue_);
    }
    for (auto& w : work) Guard("main-thread work", nullptr, w);
}

// Start, before the first Update of everything enabled since the last frame.
void World::RunStarts() {
    // The size is read again on each turn, so a component enabled by another's Start is started in
    // this same pass. Indexing also survives the vector growing under the loop.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        c->startQueued_ = false;
        // A component disabled while waiting is skipped here. Its startQueued_ flag is already
        // down, so enabling it later queues it again.
        if (c->IsDestroyed() || !c->enableDelivered_ || c->started_) continue;
        // Set before the call, so Start runs once even if it throws.
        c->started_ = true;
        Guard("Start", c, [c] { c->Start(); });
        if (c->enableDelivered_ && !c->IsDestroyed()) AddToUpdate(c);
    }
    pendingStart_.clear();
}

void World::RunUpdates() {
    iteratingUpdate_ = true;
    // The count is fixed up front: a component that joins during the pass gets its first Update
    // next frame, while one that leaves turns its slot to null and is skipped. LateUpdate takes
    // its own count later, so a started component re-enabled during Update still gets LateUpdate
    // this frame.
    for (std::size_t i = 0, n = update_.size(); i < n; ++i)
        if (Component* c = update_[i]) Guard("Update", c, [c] { c->Update(); });
    iteratingUpdate_ = false;
}

void World::RunLateUpdates() {
    iteratingUpdate_ = true;
    for (std::size_t i = 0, n = lateUpdate_.size(); i < n; ++i)
        if (Component* c = lateUpdate_[i]) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
    iteratingUpdate_ = false;
}

void World::RunDeferredDestroys() {
    for (auto& d : delayedDestroys_)
        if (d.target && time_.time >= d.due - kTimeEpsilon) {
            // With no delay this only queues the target; ProcessDestroyQueue below does the
            // destroying. Resetting the handle lets the erase drop this entry together with those
            // whose target has already gone.
            Destroy(d.target.Get(), 0.0f);
            d.target.Reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    ProcessDestroyQueue();
}

// Closes the gaps without changing the order, then rewrites the stored indices, because
// RemoveFromUpdate finds a component's slot by them. From [A, null, B], B moves from index 2 to 1.
void World::CompactUpdateList() {
    if (!updateHasHoles_) return;
    std::erase(update_, nullptr);
    for (std::size_t i = 0; i < update_.size(); ++i) update_[i]->updateIndex_ = static_cast<int>(i);
    std::erase(lateUpdate_, nullptr);
    for (std::size_t i = 0; i < lateUpdate_.size(); ++i) lateUpdate_[i]->lateUpdateIndex_ = static_cast<int>(i);
    updateHasHoles_ = false;
}

void World::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(work));
}

// ---------------------------------------------------------------- lifecycle

namespace {
// The root is taken without a test, so the caller decides that it should be active. Below it, a
// child switched off itself hides its whole branch. Parents come before their children.
void CollectActivating(GameObject* g, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(g);
    for (const auto& ch : g->children())
        if (ch->activeSelf()) CollectActivating(ch.get(), out);
}
void CollectActive(GameObject* g, std::vector<Handle<GameObject>>& out) {
    if (!g->activeInHierarchy()) return;
    out.emplace_back(g);
    for (const auto& ch : g->children()) CollectActive(ch.get(), out);
}
void CollectAll(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (const auto& ch : g->children()) CollectAll(ch.get(), out);
}

// Lists reused from one activation to the next, so taking a pooled object from its pool allocates
// nothing once warm. Activations nest (an OnEnable may activate another object), so each depth
// has its own list; a deque keeps the outer lists in place when a deeper one is added.
template <class T>
class ScratchLists {
public:
    // Borrows the list for the current depth and gives it back emptied but with its capacity.
    // Leases must end in the reverse order of their start, which scoped locals ensure.
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Next()) {}
        ~Lease() {
            list_.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& Next() {
        if (depth_ == lists_.size()) lists_.emplace_back();
        return lists_[depth_++];
    }
    std::deque<std::vector<T>> lists_;
    std::size_t depth_ = 0;
};

// Shared by all worlds and not locked, so activation and deactivation must stay on one thread.
ScratchLists<Handle<GameObject>> g_objectLists;
ScratchLists<Handle<Component>> g_componentLists;
}  // namespace

// Marks the whole subtree active before any callback, so an Awake that looks at a child finds it
// active already. Then each object's components get Awake and OnEnable in turn, parents first.
// Handles and a copied component list are used because a callback may destroy objects or add
// components.
void World::Activate(GameObject* root) {
    ScratchLists<Handle<GameObject>>::Lease objLease(g_objectLists);
    auto& objs = *objLease;
    CollectActivating(root, objs);
    for (auto& h : objs) h->activeInHierarchy_ = true;
    for (auto& h : objs) {
        GameObject* g = h.Get();
        if (!g || !g->activeInHierarchy_) continue;
        ScratchLists<Handle<Component>>::Lease compLease(g_componentLists);
        auto& comps = *compLease;
        comps.assign(g->components_.begin(), g->components_.end());
        for (auto& ch : comps) {
            Component* c = ch.Get();
            if (!c || !g->activeInHierarchy_) continue;
            if (!c->awoken_) WakeComponent(c);
            // Awake also reaches disabled components; only OnEnable depends on enabled_. The
            // conditions are tested after Awake, since it may have disabled the component or
            // deactivated its object.
            if (c->enabled_ && !c->enableDelivered_ && g->activeInHierarchy_ && !c->IsDestroyed()) EnableComponent(c);
        }
    }
}

// Mirrors Activate: every flag in the subtree goes down first, then the components are told. Only
// those whose enable was delivered get OnDisable, which keeps the two calls paired.
void World::Deactivate(GameObject* root, bool stopRoutines) {
    ScratchLists<Handle<GameObject>>::Lease objLease(g_objectLists);
    auto& objs = *objLease;
    CollectActive(root, objs);
    for (auto& h : objs) h->activeInHierarchy_ = false;
    for (auto& h : objs) {
        GameObject* g = h.Get();
        if (!g) continue;
        ScratchLists<Handle<Component>>::Lease compLease(g_componentLists);
        auto& comps = *compLease;
        comps.assign(g->components_.begin(), g->components_.end());
        for (auto& ch : comps) {
            Component* c = ch.Get();
            if (!c) continue;
            if (c->enableDelivered_) DisableComponent(c);
            if (stopRoutines) StopRoutinesOf(c);
        }
    }
}

void World::WakeComponent(Component* c) {
    c->awoken_ = true;
    Guard("Awake", c, [c] { c->Awake(); });
}

void World::EnableComponent(Component* c) {
    // Raised before the callback, so an OnEnable that disables its own component gets the matching
    // OnDisable. The test after the callback then keeps that component out of the lists.
    c->enableDelivered_ = true;
    Guard("OnEnable", c, [c] { c->OnEnable(); });
    if (!c->enableDelivered_ || c->IsDestroyed()) return;
    if (c->started_) {
        AddToUpdate(c);
    } else if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

// A component still waiting for Start keeps its place in pendingStart_; RunStarts passes over it
// unless it has been enabled again by then.
void World::DisableComponent(Component* c) {
    c->enableDelivered_ = false;
    RemoveFromUpdate(c);
    Guard("OnDisable", c, [c] { c->OnDisable(); });
}

void World::AddToUpdate(Component* c) {
    if (c->inStepLists_) return;
    c->inStepLists_ = true;
    // The value 0xff means the overridden steps have not been asked for yet; the answer is kept
    // for later joins. Joining appends, so a component that is disabled and enabled again moves to
    // the end of the order.
    if (c->steps_ == 0xff) c->steps_ = c->OverriddenSteps();
    if (c->steps_ & Component::kUpdateStep) {
        c->updateIndex_ = static_cast<int>(update_.size());
        update_.push_back(c);
    }
    if (c->steps_ & Component::kLateUpdateStep) {
        c->lateUpdateIndex_ = static_cast<int>(lateUpdate_.size());
        lateUpdate_.push_back(c);
    }
}

void World::RemoveFromUpdate(Component* c) {
    if (!c->inStepLists_) return;
    c->inStepLists_ = false;
    if (c->updateIndex_ >= 0) {
        // The slot is emptied rather than erased, so a running pass keeps its position and the
        // other stored indices stay right.
        update_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        updateHasHoles_ = true;
    }
    if (c->lateUpdateIndex_ >= 0) {
        lateUpdate_[static_cast<std::size_t>(c->lateUpdateIndex_)] = nullptr;
        c->lateUpdateIndex_ = -1;
        updateHasHoles_ = true;
    }
}

// Destruction waits for the end of the frame, and destroyPending_ keeps a target from being queued
// twice. A delay is measured in game time, so it stands still at time scale 0. A delayed request
// does not set the flag, so an undelayed Destroy can still come first.
void World::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyed()) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Handle<Object>(target), time_.time + delay});
        return;
    }
    if (target->destroyPending_) return;
    target->destroyPending_ = true;
    destroyQueue_.emplace_back(target);
}

void World::DestroyImmediate(Object* target) {
    if (!target || target->IsDestroyed()) return;
    DestroyNow(target);
}

void World::ProcessDestroyQueue() {
    // An OnDestroy may queue further targets, so batches are taken until none is left. A target
    // destroyed earlier in the batch has an empty handle and is skipped.
    while (!destroyQueue_.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch)
            if (Object* o = h.Get()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) DestroyObjectTree(g);
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponent(c);
    else target->destroyed_ = true;
}

// Works in stages so that callbacks see a whole tree: OnDisable first, then OnDestroy for each
// woken component, and only then the destroyed marks and the detaching. The object must be owned
// by a shared_ptr; keep holds it while its parent or scene lets go.
void World::DestroyObjectTree(GameObject* g) {
    auto keep = std::static_pointer_cast<GameObject>(g->shared_from_this());
    if (g->activeInHierarchy_) Deactivate(g, true);
    std::vector<GameObject*> all;
    CollectAll(g, all);
    // Marked ahead of the callbacks, so a Destroy of any object in the tree from an OnDestroy is
    // ignored.
    for (GameObject* o : all) o->destroyPending_ = true;
    for (GameObject* o : all) {
        std::vector<std::shared_ptr<Component>> comps = o->components_;
        for (auto& c : comps) {
            if (c->IsDestroyed()) continue;
            StopRoutinesOf(c.get());
            for (auto& t : timed_)
                if (t.owner == c.get()) t.cancelled = true;
            if (c->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
            RemoveFromUpdate(c.get());
            if (c->awoken_) Guard("OnDestroy", c.get(), [&c] { c->OnDestroy(); });
        }
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            // Removed a second time in case an OnDestroy put a component back into the update
            // lists.
            RemoveFromUpdate(c.get());
        }
        o->destroyed_ = true;
    }
    if (g->parent_) {
        auto& siblings = g->parent_->children_;
        std::erase_if(siblings, [g](const std::shared_ptr<GameObject>& p) { return p.get() == g; });
        g->parent_ = nullptr;
    } else {
        RemoveFromRoots(g);
    }
    GameObject::HierarchyChanged();
}

// The same order as for a tree, for one component whose object lives on. keep is needed because
// the erase below may drop the last other owner.
void World::DestroyComponent(Component* c) {
    auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
    if (c->enableDelivered_) DisableComponent(c);
    StopRoutinesOf(c);
    for (auto& t : timed_)
        if (t.owner == c) t.cancelled = true;
    if (c->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    RemoveFromUpdate(c);
    if (GameObject* g = c->gameObject_)
        std::erase_if(g->components_, [c](const std::shared_ptr<Component>& p) { return p.get() == c; });
    GameObject::HierarchyChanged();
}

// ---------------------------------------------------------------- timed calls

void World::RunTimedCalls() {
    bool any = false;
    // Calls added during the pass wait for the next frame because the count is fixed. The delegate
    // is copied out before it runs, since a call that adds another may move the vector's storage.
    for (std::size_t i = 0, n = timed_.size(); i < n; ++i) {
        if (timed_[i].cancelled || !timed_[i].ownerHandle) {
            timed_[i].cancelled = true;
            any = true;
            continue;
        }
        if (time_.time < timed_[i].due - kTimeEpsilon) continue;
        Delegate<void()> call = timed_[i].call;
        Component* owner = timed_[i].owner;
        if (timed_[i].rate > 0.0f) {
            // The next due time builds on the last one, not on the current time, so a late frame
            // causes no drift. Each entry fires at most once per frame: due at 1.0 with rate 0.1
            // and time 1.35, it fires now and again in the following frames until it has caught
            // up.
            timed_[i].due += timed_[i].rate;
        } else {
            timed_[i].cancelled = true;
            any = true;
        }
        Guard("timed call", owner, [&] { call(); });
    }
    if (any) std::erase_if(timed_, [](const TimedCall& t) { return t.cancelled; });
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(const std::string& name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene* s = scenes_.back().get();
    if (!active_) active_ = s;
    // keep the persistent scene last, so lookups see the loaded scenes first
    if (persistent_) {
        auto it = std::find_if(scenes_.begin(), scenes_.end(), [this](auto& p) { return p.get() == persistent_; });
        // Moves the persistent scene behind the new one: [A, P, B] becomes [A, B, P].
        std::rotate(it, it + 1, scenes_.end());
    }
    return s;
}

Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* World::PersistentScene() {
    if (!persistent_) {
        scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
        persistent_ = scenes_.back().get();
    }
    return persistent_;
}

void World::RequestLoadScene(const std::string& name, int buildIndex, LoadSceneMode mode,
                             std::function<SceneBuild()> prepare, std::function<void(bool)> done) {
    SceneRequest r;
    r.name = name;
    r.buildIndex = buildIndex;
    r.mode = mode;
    r.prepare = std::move(prepare);
    r.done = std::move(done);
    sceneRequests_.push_back(std::move(r));
}

void World::RequestUnloadScene(Scene* scene, std::function<void()> done) {
    SceneRequest r;
    r.unload = true;
    r.scene = scene;
    r.unloaded = std::move(done);
    sceneRequests_.push_back(std::move(r));
}

void World::FlushSceneRequests() {
    // Requests made by callbacks during a batch land in the emptied list and are handled in this
    // same flush, after the batch.
    while (!sceneRequests_.empty()) {
        std::vector<SceneRequest> batch;
        batch.swap(sceneRequests_);
        for (auto& r : batch) {
            if (r.unload) {
                // Compares pointers only, since the scene may already be gone; the unloaded
                // callback runs either way.
                bool exists = std::any_of(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == r.scene; });
                if (exists) UnloadSceneNow(r.scene);
                if (r.unloaded) r.unloaded();
                continue;
            }
            SceneBuild build;
            // Without a prepare function the scene starts empty. If prepare throws, build stays
            // empty and the request fails before any old scene is touched.
            if (!r.prepare) build = [](Scene&) {};
            else Guard("scene load", nullptr, [&] { build = r.prepare(); });
            if (!build) {
                if (r.done) r.done(false);
                continue;
            }
            if (r.mode == LoadSceneMode::Single) {
                // Collected first because UnloadSceneNow erases from scenes_.
                std::vector<Scene*> old;
                for (auto& s : scenes_)
                    if (s.get() != persistent_) old.push_back(s.get());
                for (Scene* s : old) UnloadSceneNow(s);
                // Destroys queued by the unload callbacks are finished before the new scene is
                // built.
                ProcessDestroyQueue();
                // A scene left while paused must not freeze the next one; it sets its own speed.
                time_.timeScale = 1.0f;
            }
            Scene* scene = CreateScene(r.name, r.buildIndex);
            if (r.mode == LoadSceneMode::Single) active_ = scene;
            // Checked before, but adding can still throw: then the half-built scene goes and the
            // request reports the failure rather than a scene that is not there.
            bool built = false;
            Guard("scene build", nullptr, [&] {
                build(*scene);
                built = true;
            });
            if (!built) {
                UnloadSceneNow(scene);
                if (r.done) r.done(false);
                continue;
            }
            for (auto& m : modules_)
                if (m) m->OnSceneLoaded(*scene);
            // Copied so that a listener can subscribe or unsubscribe while being called.
            auto listeners = sceneLoaded;
            for (auto& d : listeners) Guard("sceneLoaded", nullptr, [&] { d(scene); });
            if (r.done) r.done(true);
        }
    }
}

// Modules hear first, while the objects still exist. All roots are then deactivated before any is
// destroyed, so every OnDisable can still reach the rest of the scene.
void World::UnloadSceneNow(Scene* scene) {
    if (!scene) return;
    for (auto& m : modules_)
        if (m) m->OnSceneUnloading(*scene);
    std::vector<std::shared_ptr<GameObject>> roots = scene->roots_;
    for (auto& r : roots)
        if (r->activeInHierarchy_) Deactivate(r.get(), true);
    for (auto& r : roots)
        if (!r->IsDestroyed()) DestroyObjectTree(r.get());
    scene->loaded_ = false;
    auto listeners = sceneUnloaded;
    for (auto& d : listeners) Guard("sceneUnloaded", nullptr, [&] { d(scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    // Keeps the scene alive until the function ends, after active_ and persistent_ have stopped
    // pointing to it.
    std::unique_ptr<Scene> hold;
    if (it != scenes_.end()) {
        hold = std::move(*it);
        scenes_.erase(it);
    }
    if (persistent_ == scene) persistent_ = nullptr;
    if (active_ == scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != persistent_) {
                active_ = s.get();
                break;
            }
    }
}

void World::RemoveFromRoots(GameObject* g) {
    if (!g->scene_) return;
    std::erase_if(g->scene_->roots_, [g](const std::shared_ptr<GameObject>& p) { return p.get() == g; });
    GameObject::HierarchyChanged();
}

// An index at or past the end appends, as the default does. The parent is cleared before
// MarkChanged so that the next read takes the local values as world values.
void World::AddRoot(Scene* scene, std::shared_ptr<GameObject> g, std::size_t index) {
    GameObject* raw = g.get();
    if (index >= scene->roots_.size()) scene->roots_.push_back(std::move(g));
    else scene->roots_.insert(scene->roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(g));
    raw->parent_ = nullptr;
    raw->transform_.MarkChanged();
    raw->SetSceneRecursive(scene);
    GameObject::HierarchyChanged();
}

GameObject* World::FindObjectByName(std::string_view name) const {
    GameObject* found = nullptr;
    // Inactive objects and everything beneath them are not searched. Among equal names the first
    // in scene order wins.
    ForEachObject([&](GameObject* g) {
        if (!found && g->name() == name) found = g;
    }, false);
    return found;
}

void World::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit notice that calls Shutdown again returns at once, as does the
    // destructor after an explicit call.
    shutDown_ = true;
    auto quit = onQuit;
    for (auto& q : quit) Guard("quit notice", nullptr, q);
    // Waiting scene requests are dropped without calling their callbacks.
    sceneRequests_.clear();
    std::vector<Scene*> all;
    for (auto& s : scenes_)
        if (s.get() != persistent_) all.push_back(s.get());
    // The persistent scene goes last, so its objects outlive those of the other scenes.
    if (persistent_) all.push_back(persistent_);
    for (Scene* s : all) UnloadSceneNow(s);
    ProcessDestroyQueue();
    for (auto& s : routines_) StopRoutine(s);
    routines_.clear();
    timed_.clear();
    pendingStart_.clear();
    update_.clear();
    lateUpdate_.clear();
}

}  // namespace engine
