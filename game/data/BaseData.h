/*
 * Loads assets through engine::Resources and keeps them by path in two separate maps, one for
 * single assets and one for whole folders. A request looks in its map first; on a miss, Load or
 * LoadAll wraps what it finds in an Entry that records the exact type, and As turns an Entry back
 * into a typed reference. The key is the path alone, so a path cached as one type is not reloaded
 * as another, and such a request gives none. Standard exceptions raised on the way are logged and
 * do not reach the caller.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/Log.h"
#include "game/frame/Singleton.h"

// The process-wide cached loader of configuration assets, text assets, sprites and templates.
class BaseData : public Singleton<BaseData> {
    // Lets the singleton base reach the private constructor.
    friend class Singleton<BaseData>;

public:
    // A template is handed out as the loader's own object; everything else is shared.
    template <class T>
    using Ref = std::conditional_t<std::is_same_v<T, engine::GameObject>, engine::GameObject*, std::shared_ptr<T>>;

    class BaseObjectCache {
    public:
        // One loaded asset of any kind. Templates are held weakly, so a destroyed one is seen as gone.
        struct Entry {
            // Type-erased, so casting it back is valid just for the type it was stored as; As
            // checks kind or recordType before it casts.
            std::shared_ptr<void> object;
            engine::Handle<engine::GameObject> gameObject;
            // The default, typeid(void), marks an entry that holds nothing yet.
            std::type_index kind = typeid(void);
            const engine::TypeInfo* recordType = nullptr;

            // A template entry leaves object empty, so kind must decide which of the two members
            // to test.
            bool IsDestroyed() const { return kind == typeid(engine::GameObject) ? !gameObject : !object; }
        };

        std::map<std::string, Entry, std::less<>> mapObjectCache;
        std::map<std::string, std::vector<Entry>, std::less<>> mapObjectsCache;

        // Shared assets already handed out live on for as long as their holders keep them; the
        // next request for a path loads it again.
        void ClearCache() {
            mapObjectCache.clear();
            mapObjectsCache.clear();
        }
    };

    BaseObjectCache objectDataCache;

    // One asset of type T at `path`, or none.
    template <class T>
    Ref<T> GetDataFromResources(std::string_view path, bool isCache) {
        if (path.empty()) {
            Log::Error("[Data] Get data from resources path null");
            return nullptr;
        }
        try {
            auto it = objectDataCache.mapObjectCache.find(path);
            // A template destroyed since it was cached counts as a miss, and the entry loaded now
            // replaces the dead one.
            if (it == objectDataCache.mapObjectCache.end() || it->second.IsDestroyed()) {
                std::optional<BaseObjectCache::Entry> loaded = Load<T>(path);
                // A failed load is not remembered, so the next request for the path tries again.
                if (!loaded) return nullptr;
                // isCache decides about storing alone: an asset cached by an earlier call is
                // returned from the cache even when the flag is false.
                if (!isCache) return As<T>(*loaded);
                it = objectDataCache.mapObjectCache.insert_or_assign(std::string(path), std::move(*loaded)).first;
            }
            return As<T>(it->second);
        } catch (const std::exception& e) {
            Log::Exception(e);
            Log::Error("[LocalData] Path: " + std::string(path));
            return nullptr;
        }
    }

    // Every asset of type T under the folder `path`, or none on a fault.
    template <class T>
    std::optional<std::vector<Ref<T>>> GetAllDataFromResources(std::string_view path, bool isCache) {
        if (path.empty()) {
            Log::Error("[Data] Get data from resources path null");
            return std::nullopt;
        }
        try {
            std::vector<Ref<T>> out;
            auto it = objectDataCache.mapObjectsCache.find(path);
            // A cached folder is served as it stands. A template destroyed since then stays in the
            // list as a null item instead of being reloaded, so callers must check the items, and
            // a folder that was empty when cached stays empty.
            if (it != objectDataCache.mapObjectsCache.end()) {
                for (const BaseObjectCache::Entry& e : it->second) {
                    Ref<T> item = As<T>(e);
                    // A null item has two causes: a destroyed template, which is passed on, or a
                    // type mismatch, which fails the whole request through the catch below.
                    if (!item && !e.IsDestroyed())
                        throw std::runtime_error("a cached asset under \"" + std::string(path) + "\" is of another type");
                    out.push_back(item);
                }
                return out;
            }
            std::vector<BaseObjectCache::Entry> loaded = LoadAll<T>(path);
            // The result must be filled before the entries are moved into the cache on the next
            // line.
            for (const BaseObjectCache::Entry& e : loaded) out.push_back(As<T>(e));
            if (isCache) objectDataCache.mapObjectsCache.insert_or_assign(std::string(path), std::move(loaded));
            return out;
        } catch (const std::exception& e) {
            Log::Exception(e);
            Log::Error("[LocalData] Path: " + std::string(path));
            return std::nullopt;
        }
    }

private:
    BaseData() = default;

    template <class T>
    static BaseObjectCache::Entry MakeEntry(std::shared_ptr<T> object) {
        BaseObjectCache::Entry e;
        e.kind = typeid(T);
        if constexpr (engine::Reflected<T>) e.recordType = &T::StaticType();
        e.object = std::move(object);
        return e;
    }

    static BaseObjectCache::Entry MakeEntry(engine::GameObject* object) {
        BaseObjectCache::Entry e;
        e.kind = typeid(engine::GameObject);
        e.gameObject.Reset(object);
        return e;
    }

    template <class T>
    static std::optional<BaseObjectCache::Entry> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            engine::GameObject* g = engine::Resources::LoadTemplate(path);
            if (!g) return std::nullopt;
            return MakeEntry(g);
        } else {
            std::shared_ptr<T> a = engine::Resources::Load<T>(path);
            if (!a) return std::nullopt;
            return MakeEntry<T>(std::move(a));
        }
    }

    template <class T>
    static std::vector<BaseObjectCache::Entry> LoadAll(std::string_view path) {
        std::vector<BaseObjectCache::Entry> out;
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            for (engine::GameObject* g : engine::Resources::LoadAllTemplates(path)) out.push_back(MakeEntry(g));
        } else {
            for (std::shared_ptr<T>& a : engine::Resources::LoadAll<T>(path)) out.push_back(MakeEntry<T>(std::move(a)));
        }
        return out;
    }

    // The entry's object when it is a T, else none.
    template <class T>
    static Ref<T> As(const BaseObjectCache::Entry& e) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return e.kind == typeid(engine::GameObject) ? e.gameObject.Get() : nullptr;
        } else if constexpr (engine::Reflected<T>) {
            // Compared by address, so the match is exact: asking for a base class of the stored
            // record gives none.
            if (e.recordType != &T::StaticType()) return nullptr;
            return std::static_pointer_cast<T>(e.object);
        } else {
            if (e.kind != typeid(T)) return nullptr;
            return std::static_pointer_cast<T>(e.object);
        }
    }
};
