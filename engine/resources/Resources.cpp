/*
 * Finds asset files under one root folder by extensionless path, loads them and hands out the
 * cached result. A loader normalises the path, asks its own cache, looks for a file through
 * FindFile, then stores whatever came out, null included, so a file added later is seen only after
 * ClearCache. All state sits in the single Store behind S(). Template loads may nest, because
 * building one template can ask for another, so they also keep a stack of the loads under way.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Serializer.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct KindInfo {
    std::vector<std::string> extensions;
    Resources::KindLoader loader;
    Resources::MissingLoader missing;
};

struct Store {
    fs::path root;
    // A null entry remembers a failed or missing load, so it is tried once.
    std::map<std::string, std::shared_ptr<GameObject>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> texts;
    struct Record {
        // Type-erased, so `type` must name the record's real type: Resources::Load casts the
        // pointer straight to T once LoadRecord has compared the two.
        std::shared_ptr<void> value;
        const TypeInfo* type = nullptr;
    };
    std::map<std::string, Record, std::less<>> records;
    std::map<std::type_index, KindInfo> kinds;
    // The kind is part of the key, so two kinds can each have an asset under the same path without
    // one hiding the other.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> kindCache;
    // The templates whose load is under way, outermost first: a template is cached only once
    // built, so this is what tells a cycle from a second use.
    std::vector<std::string> loading;
    // Templates that failed through a cycle or a chain too deep. Inside another load they are
    // loaded again, so the error names that load's own chain.
    std::set<std::string, std::less<>> chainFailed;
};

// A cycle or a chain too deep ends every load on the chain, so it passes through the enclosing
// template loads and only the outermost one logs it.
class TemplateChainError : public DataError {
public:
    using DataError::DataError;
};

// The chain {"A", "B"} with last "A" gives "A.prefab -> B.prefab -> A.prefab".
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (const std::string& p : chain) out += p + ".prefab -> ";
    return out + last + ".prefab";
}

// Built on first use, so kinds can be registered during static initialisation, whatever the order
// of the source files.
Store& S() {
    static Store s;
    return s;
}

// Gives one cache key to several spellings: "\UI\Icon" and "/UI/Icon" both become "UI/Icon".
// Dropping the leading slashes matters for lookup too, since joining an absolute path to the root
// would discard the root.
std::string Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return p;
}

// Resource paths never leave the resources root.
bool SafePath(const std::string& p) {
    if (p.empty()) return false;
    // Compares whole parts between slashes, so "a/../b" is refused while a name like "a..b"
    // passes. A trailing slash just yields one last empty part.
    for (std::size_t start = 0; start <= p.size();) {
        std::size_t slash = p.find('/', start);
        std::string_view part(p.data() + start, (slash == std::string::npos ? p.size() : slash) - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
    // Cache keys are relative to the root, so entries from the old root would otherwise answer for
    // files under the new one.
    ClearCache();
    S().root = root;
}

const fs::path& Resources::Root() { return S().root; }

fs::path Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    std::string p = Normalise(path);
    if (!SafePath(p)) return {};
    std::error_code ec;
    for (const std::string& ext : extensions) {
        // The extension is appended to the text instead of replacing one, so "Level 1.5" keeps its
        // ".5". The first extension with a regular file wins, which makes the order of
        // `extensions` a priority.
        fs::path f = S().root / (p + ext);
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    std::string p = Normalise(path);
    Store& s = S();
    auto& cache = s.templates;
    // A cached answer, null or not, is final for an outermost load; only a nested load retries a
    // path listed in chainFailed. The cache entry owns the object, so callers must not keep the
    // raw pointer across ClearCache or SetRoot.
    if (auto it = cache.find(p); it != cache.end() && (s.loading.empty() || !s.chainFailed.contains(p)))
        return it->second && !it->second->IsDestroyed() ? it->second.get() : nullptr;
    fs::path file = FindFile(p, {".prefab"});
    if (file.empty()) {
        cache[p] = nullptr;
        return nullptr;
    }
    // Both throws happen inside the load of the chain's last template, never to an outside caller.
    if (std::find(s.loading.begin(), s.loading.end(), p) != s.loading.end())
        throw TemplateChainError((s.root / (s.loading.back() + ".prefab")).string() +
                                 ": template cycle: " + ChainText(s.loading, p));
    // With a limit of 16, sixteen loads may be open at once and the seventeenth nested one throws.
    if (s.loading.size() >= kMaxTemplateNesting)
        throw TemplateChainError((s.root / (s.loading.back() + ".prefab")).string() + ": templates nested more than " +
                                 std::to_string(kMaxTemplateNesting) + " deep: " + ChainText(s.loading, p));
    std::shared_ptr<GameObject> loaded;
    s.loading.push_back(p);
    try {
        loaded = SceneLoader::LoadTemplateFile(file.string(), p);
    } catch (const TemplateChainError& e) {
        // Only the outermost load is cached as failed: a template deep in a chain that is too
        // long may load well on its own.
        s.loading.pop_back();
        // For A -> B -> A the inner request for A throws, B's load pops itself and rethrows, and
        // A's load finds the stack empty and reports. This handler has to stand before the general
        // one, which would swallow the error halfway up the chain.
        if (!s.loading.empty()) throw;
        cache[p] = nullptr;
        s.chainFailed.insert(p);
        Debug::LogError(e.what());
        return nullptr;
    } catch (const std::exception& e) {
        // Other failures end here: `loaded` stays null, and the code below still pops the stack
        // and caches the failure, so an enclosing template just gets null for this one.
        Debug::LogError(e.what());
    }
    s.loading.pop_back();
    // A path that failed in an earlier chain and has now loaded may be served from the cache to
    // nested loads again.
    if (loaded) s.chainFailed.erase(p);
    cache[p] = loaded;
    return loaded.get();
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    std::string p = Normalise(path);
    auto& cache = S().texts;
    if (auto it = cache.find(p); it != cache.end()) return it->second;
    std::shared_ptr<TextAsset> loaded;
    // With several files under one path, .json is taken before .txt and .txt before .bytes.
    fs::path file = FindFile(p, {".json", ".txt", ".bytes"});
    if (!file.empty()) {
        auto t = std::make_shared<TextAsset>();
        t->name = fs::path(p).filename().string();
        std::string error;
        if (FileSystem::ReadAllText(file.string(), t->text, &error)) loaded = t;
        else Debug::LogError(file.string() + ": " + error);
    }
    cache[p] = loaded;
    return loaded;
}

std::shared_ptr<void> Resources::LoadRecord(std::string_view path, const TypeInfo& type) {
    std::string p = Normalise(path);
    auto& cache = S().records;
    auto it = cache.find(p);
    if (it == cache.end()) {
        // Stays empty unless every step below succeeds; its null type then matches no requested
        // type, so the failure is remembered as null.
        Store::Record loaded;
        fs::path file = FindFile(p, {".asset"});
        if (!file.empty()) {
            try {
                std::string text;
                std::string error;
                if (!FileSystem::ReadAllText(file.string(), text, &error)) throw DataError(file.string() + ": " + error);
                Json doc = JsonRecord::Parse(text, file.string());
                ReadContext ctx;
                ctx.file = file.string();
                if (!doc.is_object()) ctx.Fail("expected an object");
                auto tn = doc.find("$type");
                if (tn == doc.end() || !tn->is_string()) ctx.Fail("missing \"$type\"");
                const TypeInfo* actual = TypeRegistry::Find(tn->get<std::string>());
                if (!actual || !actual->createRecord) ctx.Fail("unknown record type \"" + tn->get<std::string>() + "\"");
                auto r = actual->createRecord();
                // "$type" only selects the class to create, so the fields are read from a copy
                // without it.
                Json body = doc;
                body.erase("$type");
                ReadRecordJson(*actual, r.get(), body, ctx);
                loaded = {r, actual};
            } catch (const std::exception& e) {
                Debug::LogError(e.what());
            }
        }
        it = cache.emplace(p, loaded).first;
    }
    // The check comes after caching, so asking with the wrong type gives null but leaves the entry
    // usable for a later request with the right one.
    return it->second.type == &type ? it->second.value : nullptr;
}

std::vector<std::string> Resources::ListPaths(std::string_view folder, const std::vector<std::string>& extensions) {
    std::string p = Normalise(folder);
    std::vector<std::string> out;
    // An empty folder means the whole root. It needs its own test because SafePath refuses empty
    // text.
    if (!p.empty() && !SafePath(p)) return out;
    std::error_code ec;
    fs::path dir = S().root / p;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        // Relative to the root and not to `folder`, so each result can be passed straight back to
        // a loader.
        fs::path rel = fs::relative(it->path(), S().root, ec);
        std::string r = rel.replace_extension().generic_string();
        // Files that differ only in extension, such as a.json and a.txt, share one resource path
        // and are listed once.
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<GameObject*> out;
    for (const std::string& p : ListPaths(folder, {".prefab"}))
        if (GameObject* g = LoadTemplate(p)) out.push_back(g);
    return out;
}

std::vector<std::string> Resources::KindExtensions(std::type_index kind) {
    auto it = S().kinds.find(kind);
    return it == S().kinds.end() ? std::vector<std::string>{} : it->second.extensions;
}

std::shared_ptr<void> Resources::LoadKind(std::type_index kind, std::string_view path) {
    auto it = S().kinds.find(kind);
    // Not cached, so a kind registered later still gets its chance to load this path.
    if (it == S().kinds.end()) return nullptr;
    std::string p = Normalise(path);
    auto key = std::make_pair(kind, p);
    auto& cache = S().kindCache;
    if (auto c = cache.find(key); c != cache.end()) return c->second;
    std::shared_ptr<void> loaded;
    fs::path file = FindFile(p, it->second.extensions);
    if (!file.empty()) {
        try {
            loaded = it->second.loader(file, p);
        } catch (const std::exception& e) {
            // A file that exists but fails to load ends as null; the `missing` fallback is only
            // for paths without a file.
            Debug::LogError(file.string() + ": " + e.what());
        }
    } else if (it->second.missing) {
        loaded = it->second.missing(p);
    }
    cache[key] = loaded;
    return loaded;
}

void Resources::RegisterKindErased(std::type_index kind, std::vector<std::string> extensions, KindLoader loader,
                                   MissingLoader missing) {
    // Registering a kind again replaces its loaders, but assets already in kindCache keep being
    // returned until ClearCache.
    S().kinds[kind] = {std::move(extensions), std::move(loader), std::move(missing)};
}

void Resources::ClearCache() {
    // The root, the registered kinds and the stack of running loads stay. Assets held elsewhere
    // through a shared_ptr live on, and the next request builds a new one.
    Store& s = S();
    s.templates.clear();
    s.chainFailed.clear();
    s.texts.clear();
    s.records.clear();
    s.kindCache.clear();
}

}  // namespace engine
