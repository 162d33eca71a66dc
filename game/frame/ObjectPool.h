#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "game/frame/IPoolable.h"
#include "game/frame/Log.h"

// Pool of template copies keyed by template name, and the per-frame driver of everything it
// holds: each frame it steps every busy instance (with 0 while paused) and takes back those whose
// object was deactivated. Instances are prepared while still inactive and only then activated, so
// their own wake and enable steps see the set-up.
template <class T>
class ObjectPool : public engine::Component {
    static_assert(std::is_base_of_v<IPoolable, T>, "pooled objects implement IPoolable");

public:
    using Condition = std::function<bool(T*)>;
    using Present = std::function<void(T*)>;

    struct PoolSet {
        std::vector<engine::Handle<T>> freeInstances;
        std::vector<engine::Handle<T>> busyInstances;
    };

    // Scene setting: a resource folder whose templates join the pool's own child templates.
    std::string resourcesPath;

    template <class P>
    static void Reflect(engine::TypeBuilder<P>& t) {
        t.Field("resourcesPath", &ObjectPool::resourcesPath);
    }

    // The frame's step of every busy instance, run now: for tools that time the units apart
    // from the rest of the frame (with the pool itself disabled).
    void StepInstances() { Update(); }

    // Null, with a message, when no template has that name.
    T* Pool(const std::string& templateName, const engine::Vector3& position, const engine::Quaternion& rotation,
            const Condition& condition = {}, const Present& cbOnPresent = {}) {
        PoolSet& set = SetFor(templateName);
        T* taken = TakeFree(set, condition);
        if (taken) {
            engine::GameObject* go = taken->Instance();
            go->spawnGeneration++;
            go->transform().SetPositionAndRotation(position, rotation);
            // Out of the free list before the callback: one that takes from this set again
            // must not be handed the same instance.
            Erase(set.freeInstances, taken);
            Taking guard(set, taken);
            if (cbOnPresent) cbOnPresent(taken);
            guard.Done();
            PoolOrRelease(set, taken, true);
        } else {
            taken = Create(set, templateName, position, rotation, cbOnPresent);
            if (!taken) return nullptr;
        }
        // Copies never carry a suffix, so a returned instance always matches its set. A reused copy
        // already has the name: renaming it anyway would allocate for names past the short-string size.
        if (engine::GameObject* go = taken->Instance(); go && go->name() != templateName) go->SetName(templateName);
        return taken;
    }

    // Copies of a template made ahead of need, counting those the pool holds already, so a
    // battle's fights take them from the free list instead of building them mid-frame.
    void Warm(const std::string& templateName, std::size_t count) {
        PoolSet& set = SetFor(templateName);
        while (set.freeInstances.size() + set.busyInstances.size() < count) {
            T* t = Create(set, templateName, engine::Vector3::zero, engine::Quaternion::identity, {});
            if (!t) return;
            // Named now as a take would name it: a long name renamed in a fight allocates.
            if (engine::GameObject* go = t->Instance(); go && go->name() != templateName) go->SetName(templateName);
            PoolOrRelease(set, t, false);
        }
        // Room for all of them busy at once, so taking them grows no list either.
        Room(set.busyInstances, set.freeInstances.size() + set.busyInstances.size());
        std::size_t all = 0;
        for (const auto& s : poolSets) all += s->freeInstances.size() + s->busyInstances.size();
        Room(AllActiveObjects, all);
    }

    // The instances come back in the next per-frame step.
    void ReleaseAll() {
        for (std::size_t i = 0; i < poolSets.size(); ++i) {
            PoolSet& set = *poolSets[i];
            for (std::size_t j = 0; j < set.busyInstances.size(); ++j)
                if (T* t = set.busyInstances[j].Get())
                    if (engine::GameObject* go = t->Instance()) go->SetActive(false);
        }
    }

    // Indexed live: instances taken or released by the callback are seen accordingly.
    void ForEachAllActive(const std::function<void(T*)>& cbOnThrough) {
        for (std::size_t i = 0; i < AllActiveObjects.size(); ++i) {
            T* t = AllActiveObjects[i].Get();
            if (!t) continue;
            engine::GameObject* go = t->Instance();
            if (go && go->activeSelf()) cbOnThrough(t);
        }
    }

    bool IsPause() const { return pause; }
    void SetIsPause(bool value) { pause = value; }

    std::function<void(T*, bool)> OnPoolChanged;
    std::function<void(T*)> OnCreateInstance;

    // Every busy instance, in the order in which they became busy.
    std::vector<engine::Handle<T>> AllActiveObjects;

    // Every template, the resource folder's first (those not read yet are read now), then the
    // pool's own children.
    const std::vector<engine::Handle<T>>& Templates() const {
        ReadAllTemplates();
        return templates;
    }

protected:
    void Awake() override {
        templates.clear();
        unread.clear();
        resourceTemplates = 0;
        // The folder's templates are read when first asked for: a battle takes a few of them, and
        // reading them all was most of its loading.
        if (!resourcesPath.empty())
            for (std::string& path : engine::Resources::ListPaths(resourcesPath, {".prefab"}))
                unread.push_back({std::move(path), true});
        engine::GameObject* self = gameObject();
        for (std::size_t i = 0; i < self->childCount(); ++i) {
            engine::GameObject* child = self->GetChild(i);
            T* t = child->GetComponent<T>();
            if (!t) continue;
            if (t->Instance() != child) t->SetInstance(child);
            child->SetActive(false);
            templates.emplace_back(t);
        }
    }

    void Update() override {
        const float dt = pause ? 0.0f : engine::Time::deltaTime();
        for (std::size_t i = 0; i < poolSets.size(); ++i) {
            // Held by pointer: a set made during the step shifts the list.
            PoolSet& set = *poolSets[i];
            std::size_t j = 0;
            while (j < set.busyInstances.size()) {
                T* t = set.busyInstances[j].Get();
                engine::GameObject* go = t ? t->Instance() : nullptr;
                if (!go) {
                    // Destroyed behind the pool's back: forget it rather than step a dead object.
                    Forget(set, j);
                    continue;
                }
                if (!go->activeSelf()) {
                    PoolOrRelease(set, t, false);
                    continue;
                }
                t->DoUpdate(dt);
                ++j;
            }
            // Sets made ahead of this one during the step count as passed: they wait for the next.
            while (poolSets[i].get() != &set) ++i;
        }
    }

private:
    // Sets stay in name order, which is the order of the step: when a template is first asked
    // for (warmed at the start or taken mid-fight) must not change who acts first in a frame.
    PoolSet& SetFor(const std::string& templateName) {
        const auto at = std::lower_bound(setNames.begin(), setNames.end(), templateName);
        const auto i = at - setNames.begin();
        if (at != setNames.end() && *at == templateName) return *poolSets[static_cast<std::size_t>(i)];
        setNames.insert(at, templateName);
        return **poolSets.insert(poolSets.begin() + i, std::make_unique<PoolSet>());
    }

    T* TakeFree(PoolSet& set, const Condition& condition) {
        for (std::size_t k = 0; k < set.freeInstances.size();) {
            T* t = set.freeInstances[k].Get();
            engine::GameObject* go = t ? t->Instance() : nullptr;
            if (!go) {
                EraseAt(set.freeInstances, k);
                continue;
            }
            // Still active means it is being taken right now, by a callback further up the stack.
            if (!go->activeSelf() && (!condition || condition(t))) return t;
            ++k;
        }
        return nullptr;
    }

    // A template file is named after its template; one whose object is named otherwise is still
    // found, once every file has been read.
    void ReadTemplatesNamed(const std::string& templateName) const {
        for (std::size_t i = 0; i < unread.size(); ++i)
            if (unread[i].pending && StemOf(unread[i].path) == templateName) ReadTemplate(i);
        for (std::size_t i = 0; i < resourceTemplates; ++i) {
            T* t = templates[i].Get();
            engine::GameObject* go = t ? t->Instance() : nullptr;
            if (go && go->name() == templateName) return;
        }
        ReadAllTemplates();
    }

    void ReadAllTemplates() const {
        for (std::size_t i = 0; i < unread.size(); ++i)
            if (unread[i].pending) ReadTemplate(i);
    }

    // Kept in the folder's order ahead of the children, as if all had been read at the start.
    void ReadTemplate(std::size_t index) const {
        unread[index].pending = false;
        engine::GameObject* go = engine::Resources::LoadTemplate(unread[index].path);
        T* t = go ? go->GetComponent<T>() : nullptr;
        if (!t) return;
        if (t->Instance() != go) t->SetInstance(go);
        std::size_t at = 0;
        for (std::size_t i = 0; i < index; ++i)
            if (!unread[i].pending && unread[i].read) ++at;
        unread[index].read = true;
        templates.insert(templates.begin() + static_cast<std::ptrdiff_t>(at), engine::Handle<T>(t));
        ++resourceTemplates;
    }

    static std::string_view StemOf(std::string_view path) {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }

    T* Create(PoolSet& set, const std::string& templateName, const engine::Vector3& position,
              const engine::Quaternion& rotation, const Present& cbOnPresent) {
        ReadTemplatesNamed(templateName);
        T* source = nullptr;
        for (const auto& h : templates) {
            T* t = h.Get();
            engine::GameObject* go = t ? t->Instance() : nullptr;
            if (go && go->name() == templateName) {
                source = t;
                break;
            }
        }
        if (!source) {
            Log::Info("Not found prefab name " + templateName);
            return nullptr;
        }
        engine::GameObject* original = source->Instance();
        if (original->activeSelf()) original->SetActive(false);
        engine::GameObject* copy = engine::GameObject::Instantiate(original, position, rotation, gameObject());
        T* instance = copy ? copy->template GetComponent<T>() : nullptr;
        if (!instance) {
            if (copy) engine::GameObject::Destroy(copy);
            if (!original->IsChildOf(gameObject())) original->SetActive(true);
            return nullptr;
        }
        instance->SetInstance(copy);
        copy->spawnGeneration++;
        // Held outside the free list while the callbacks run, for the same reason as a reuse.
        Taking guard(set, instance);
        if (cbOnPresent) cbOnPresent(instance);
        if (OnCreateInstance) OnCreateInstance(instance);
        guard.Done();
        PoolOrRelease(set, instance, true);
        if (!original->IsChildOf(gameObject())) original->SetActive(true);
        return instance;
    }

    // An instance being taken belongs to no list; should a callback throw, it goes back to the
    // free list rather than being lost to the pool.
    class Taking {
    public:
        Taking(PoolSet& set, T* target) : set_(set), target_(target) {}
        ~Taking() {
            if (target_) set_.freeInstances.push_back(target_);
        }
        Taking(const Taking&) = delete;
        Taking& operator=(const Taking&) = delete;
        void Done() { target_ = engine::Handle<T>(); }

    private:
        PoolSet& set_;
        engine::Handle<T> target_;
    };

    // The one place where an instance changes between free and busy.
    void PoolOrRelease(PoolSet& poolSet, T* target, bool state) {
        engine::Handle<T> keep(target);
        if (engine::GameObject* go = target->Instance()) go->SetActive(state);
        if (OnPoolChanged) OnPoolChanged(target, state);
        if (!keep) return;
        auto& from = state ? poolSet.freeInstances : poolSet.busyInstances;
        auto& to = state ? poolSet.busyInstances : poolSet.freeInstances;
        Erase(from, target);
        to.push_back(keep);
        if (state) AllActiveObjects.push_back(keep);
        else Erase(AllActiveObjects, target);
    }

    void Forget(PoolSet& set, std::size_t busyIndex) {
        const T* raw = set.busyInstances[busyIndex].Raw();
        EraseAt(set.busyInstances, busyIndex);
        Erase(AllActiveObjects, raw);
    }

    // Grows in steps, as pushing would: warming one copy at a time must not copy the list each time.
    static void Room(std::vector<engine::Handle<T>>& list, std::size_t n) {
        if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
    }

    static void Erase(std::vector<engine::Handle<T>>& list, const T* target) {
        auto it = std::find_if(list.begin(), list.end(), [&](const engine::Handle<T>& h) { return h.Raw() == target; });
        if (it != list.end()) EraseAt(list, static_cast<std::size_t>(it - list.begin()));
    }

    // Closes the gap by swaps, keeping the order: hundreds of handles may follow the gap in the
    // busy lists of a big fight, and swapping them runs about half the instructions of moving
    // each onto the one before it (a move first checks for a reference to drop).
    static void EraseAt(std::vector<engine::Handle<T>>& list, std::size_t i) {
        for (; i + 1 < list.size(); ++i) std::swap(list[i], list[i + 1]);
        list.pop_back();
    }

    // The folder's template files in order, and which of them are read and hold a template.
    struct TemplateFile {
        std::string path;
        bool pending = true;
        bool read = false;
    };
    mutable std::vector<TemplateFile> unread;
    mutable std::vector<engine::Handle<T>> templates;
    mutable std::size_t resourceTemplates = 0;  // the folder's, at the front of `templates`
    bool pause = false;
    std::vector<std::unique_ptr<PoolSet>> poolSets;
    std::vector<std::string> setNames;
};
