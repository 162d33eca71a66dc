#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    World* saved = g_current;
    g_current = this;
    Shutdown();
    modules_.clear();
    g_current = saved == this ? previous_ : saved;
}

World& World::Current() {
    if (!g_current) {
        static World fallback;  // only reached when nothing made a world; keeps callers safe
        return fallback;
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame

void World::Step(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDelta;
    time_.realtimeSinceStartup += realDelta;

    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mainThreadMutex_);
        work.swap(mainThreadQueue_);
    }
    for (auto& w : work) Guard("main-thread work", nullptr, w);

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->EarlyUpdate();

    // Start, before the first Update of everything enabled since the last frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        c->startQueued_ = false;
        if (c->IsDestroyed() || !c->enableDelivered_ || c->started_) continue;
        c->started_ = true;
        Guard("Start", c, [c] { c->Start(); });
        if (c->enableDelivered_ && !c->IsDestroyed()) AddToUpdate(c);
    }
    pendingStart_.clear();

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->PreUpdate();

    iteratingUpdate_ = true;
    for (std::size_t i = 0, n = update_.size(); i < n; ++i)
        if (Component* c = update_[i]) Guard("Update", c, [c] { c->Update(); });
    iteratingUpdate_ = false;

    RunTimedCalls();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->PostUpdate();
    ResumeRoutines(false);

    iteratingUpdate_ = true;
    for (std::size_t i = 0, n = update_.size(); i < n; ++i)
        if (Component* c = update_[i]) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
    iteratingUpdate_ = false;

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->PostLateUpdate();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->Render();

    ResumeRoutines(true);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->EndOfFrame();

    for (auto& d : delayedDestroys_)
        if (d.target && time_.time >= d.due - kTimeEpsilon) {
            Destroy(d.target.Get(), 0.0f);
            d.target.Reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    ProcessDestroyQueue();
    FlushSceneRequests();

    if (updateHasHoles_) {
        std::erase(update_, nullptr);
        for (std::size_t i = 0; i < update_.size(); ++i) update_[i]->updateIndex_ = static_cast<int>(i);
        updateHasHoles_ = false;
    }
}

void World::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(work));
}

// ---------------------------------------------------------------- lifecycle

namespace {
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
}  // namespace

void World::Activate(GameObject* root) {
    std::vector<Handle<GameObject>> objs;
    CollectActivating(root, objs);
    for (auto& h : objs) h->activeInHierarchy_ = true;
    for (auto& h : objs) {
        GameObject* g = h.Get();
        if (!g || !g->activeInHierarchy_) continue;
        std::vector<Handle<Component>> comps(g->components_.begin(), g->components_.end());
        for (auto& ch : comps) {
            Component* c = ch.Get();
            if (!c || !g->activeInHierarchy_) continue;
            if (!c->awoken_) WakeComponent(c);
            if (c->enabled_ && !c->enableDelivered_ && g->activeInHierarchy_ && !c->IsDestroyed()) EnableComponent(c);
        }
    }
}

void World::Deactivate(GameObject* root, bool stopRoutines) {
    std::vector<Handle<GameObject>> objs;
    CollectActive(root, objs);
    for (auto& h : objs) h->activeInHierarchy_ = false;
    for (auto& h : objs) {
        GameObject* g = h.Get();
        if (!g) continue;
        std::vector<Handle<Component>> comps(g->components_.begin(), g->components_.end());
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

void World::DisableComponent(Component* c) {
    c->enableDelivered_ = false;
    RemoveFromUpdate(c);
    Guard("OnDisable", c, [c] { c->OnDisable(); });
}

void World::AddToUpdate(Component* c) {
    if (c->updateIndex_ >= 0) return;
    c->updateIndex_ = static_cast<int>(update_.size());
    update_.push_back(c);
}

void World::RemoveFromUpdate(Component* c) {
    if (c->updateIndex_ < 0) return;
    update_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
    c->updateIndex_ = -1;
    updateHasHoles_ = true;
}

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

void World::DestroyObjectTree(GameObject* g) {
    auto keep = std::static_pointer_cast<GameObject>(g->shared_from_this());
    if (g->activeInHierarchy_) Deactivate(g, true);
    std::vector<GameObject*> all;
    CollectAll(g, all);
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
}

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
}

// ---------------------------------------------------------------- routines

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || owner->IsDestroyed() || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner && owner->gameObject_ ? owner->gameObject_->name() : std::string("?")) +
                        "' is inactive");
        return {};
    }
    auto h = routine.Release();
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = owner;
    h.promise().state = s.get();
    std::erase_if(owner->routines_, [](const std::shared_ptr<RoutineState>& r) { return r->Finished(); });
    owner->routines_.push_back(s);
    routines_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
    if (!s->handle || s->Finished()) return;
    s->running = true;
    s->wait = WaitKind::None;
    // What the finished wait captured is let go now, not when the component goes.
    s->condition = nullptr;
    s->child.reset();
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopped) {
        if (s->handle.done()) s->done = true;
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->Finished()) return;
    s->stopped = true;
    if (!s->running && s->handle) {
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}

void World::StopRoutinesOf(Component* c) {
    if (c->routines_.empty()) return;
    auto list = std::move(c->routines_);
    c->routines_.clear();
    for (auto& s : list) StopRoutine(s);
}

void World::ResumeRoutines(bool endOfFrame) {
    bool any = false;
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->Finished()) {
            any = true;
            continue;
        }
        if (s->running) continue;
        bool ready = false;
        if (endOfFrame) {
            ready = s->wait == WaitKind::EndOfFrame;
        } else if (s->wait != WaitKind::EndOfFrame && time_.frameCount > s->suspendFrame) {
            switch (s->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Seconds: ready = time_.time >= s->until - kTimeEpsilon; break;
            case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup >= s->until - kTimeEpsilon; break;
            case WaitKind::Until: {
                bool failed = true;
                Guard("routine condition", s->owner, [&] {
                    ready = s->condition && s->condition();
                    failed = false;
                });
                if (failed) {
                    StopRoutine(s);
                    continue;
                }
                break;
            }
            case WaitKind::Routine: {
                auto child = s->child.lock();
                ready = !child || child->Finished();
                break;
            }
            case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) Resume(s);
        if (s->Finished()) any = true;
    }
    if (any) std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->Finished(); });
}

void detail::WaitAwaiter::Suspend(RoutineState* state) {
    if (!state) return;
    World& w = World::Current();
    state->wait = kind;
    state->suspendFrame = w.time_.frameCount;
    state->condition = std::move(condition);
    state->child = child;
    switch (kind) {
    case WaitKind::Seconds: state->until = w.time_.time + amount; break;
    case WaitKind::RealSeconds: state->until = w.time_.realtimeSinceStartup + amount; break;
    default: break;
    }
}

detail::WaitAwaiter Routine::promise_type::await_transform(Routine&& child) {
    detail::WaitAwaiter a(WaitKind::Routine);
    if (state && state->owner) a.child = World::Current().StartRoutine(state->owner, std::move(child)).State();
    return a;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed") +
                        (state && state->owner && state->owner->gameObject() ? " on " + state->owner->gameObject()->name() : ""));
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Routine failed with an unknown exception");
    }
}

// ---------------------------------------------------------------- timed calls

void World::RunTimedCalls() {
    bool any = false;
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
                             std::function<bool(Scene&)> build, std::function<void(bool)> done) {
    SceneRequest r;
    r.name = name;
    r.buildIndex = buildIndex;
    r.mode = mode;
    r.build = std::move(build);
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
    while (!sceneRequests_.empty()) {
        std::vector<SceneRequest> batch;
        batch.swap(sceneRequests_);
        for (auto& r : batch) {
            if (r.unload) {
                bool exists = std::any_of(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == r.scene; });
                if (exists) UnloadSceneNow(r.scene);
                if (r.unloaded) r.unloaded();
                continue;
            }
            if (r.mode == LoadSceneMode::Single) {
                std::vector<Scene*> old;
                for (auto& s : scenes_)
                    if (s.get() != persistent_) old.push_back(s.get());
                for (Scene* s : old) UnloadSceneNow(s);
                ProcessDestroyQueue();
            }
            Scene* scene = CreateScene(r.name, r.buildIndex);
            if (r.mode == LoadSceneMode::Single) active_ = scene;
            bool ok = false;
            Guard("scene load", nullptr, [&] { ok = r.build ? r.build(*scene) : true; });
            if (!ok) {
                UnloadSceneNow(scene);
                if (r.done) r.done(false);
                continue;
            }
            for (auto& m : modules_) m->OnSceneLoaded(*scene);
            auto listeners = sceneLoaded;
            for (auto& d : listeners) Guard("sceneLoaded", nullptr, [&] { d(scene); });
            if (r.done) r.done(true);
        }
    }
}

void World::UnloadSceneNow(Scene* scene) {
    if (!scene) return;
    for (auto& m : modules_) m->OnSceneUnloading(*scene);
    std::vector<std::shared_ptr<GameObject>> roots = scene->roots_;
    for (auto& r : roots)
        if (r->activeInHierarchy_) Deactivate(r.get(), true);
    for (auto& r : roots)
        if (!r->IsDestroyed()) DestroyObjectTree(r.get());
    scene->loaded_ = false;
    auto listeners = sceneUnloaded;
    for (auto& d : listeners) Guard("sceneUnloaded", nullptr, [&] { d(scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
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
}

void World::AddRoot(Scene* scene, std::shared_ptr<GameObject> g, std::size_t index) {
    GameObject* raw = g.get();
    if (index >= scene->roots_.size()) scene->roots_.push_back(std::move(g));
    else scene->roots_.insert(scene->roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(g));
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(scene);
}

GameObject* World::FindObjectByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* g) {
        if (!found && g->name() == name) found = g;
    }, false);
    return found;
}

void World::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    auto quit = onQuit;
    for (auto& q : quit) Guard("quit notice", nullptr, q);
    sceneRequests_.clear();
    std::vector<Scene*> all;
    for (auto& s : scenes_)
        if (s.get() != persistent_) all.push_back(s.get());
    if (persistent_) all.push_back(persistent_);
    for (Scene* s : all) UnloadSceneNow(s);
    ProcessDestroyQueue();
    for (auto& s : routines_) StopRoutine(s);
    routines_.clear();
    timed_.clear();
    pendingStart_.clear();
    update_.clear();
}

}  // namespace engine
