#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/Codec.h"
#include "engine/resources/TextAsset.h"

namespace engine {

class GameObject;

// Everything loaded by resource path: the path under the resources root without its extension.
// Kinds and their files:
//   templates            <path>.prefab   (an object tree, see SceneLoader)
//   configuration assets <path>.asset    (a JSON record with a "$type" member)
//   text assets          <path>.json, <path>.txt or <path>.bytes
//   other kinds (sprites, clips, fonts...) by the extensions their loader registers
// A missing asset gives none without a message; a broken one logs an error naming the file and
// gives none; an asset of another type under the path gives none. Loads are cached by path.
// A template that copies or refers to itself, directly or through others, does not load, and
// neither does any template on that chain: the error names the chain of files. So does a chain
// of templates loading inside one another deeper than kMaxTemplateNesting.
class Resources {
public:
    static constexpr std::size_t kMaxTemplateNesting = 16;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    static GameObject* LoadTemplate(std::string_view path);
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    static std::shared_ptr<void> LoadRecord(std::string_view path, const TypeInfo& type);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else if constexpr (Reflected<T>) {
            return std::static_pointer_cast<T>(LoadRecord(path, T::StaticType()));
        } else {
            return std::static_pointer_cast<T>(LoadKind(std::type_index(typeid(T)), path));
        }
    }

    // Every asset of the kind directly or deeply under `folder`, in path order.
    std::vector<std::string> static ListPaths(std::string_view folder, const std::vector<std::string>& extensions);
    static std::vector<GameObject*> LoadAllTemplates(std::string_view folder);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& p : ListPaths(folder, ExtensionsOf<T>()))
            if (auto a = Load<T>(p)) out.push_back(std::move(a));
        return out;
    }

    using KindLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& path)>;
    using MissingLoader = std::function<std::shared_ptr<void>(const std::string& path)>;
    // Adds a kind loaded from files with one of `extensions` (".png").
    // `missing`, when given, stands in for a path that has no file (a placeholder); its answer is
    // cached like a load, so it runs once per path.
    template <class T>
    static void RegisterKind(std::vector<std::string> extensions,
                             std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> loader,
                             std::function<std::shared_ptr<T>(const std::string&)> missing = {}) {
        MissingLoader m;
        if (missing) m = [missing](const std::string& p) { return std::static_pointer_cast<void>(missing(p)); };
        RegisterKindErased(std::type_index(typeid(T)), std::move(extensions),
                           [loader](const std::filesystem::path& f, const std::string& p) {
                               return std::static_pointer_cast<void>(loader(f, p));
                           },
                           std::move(m));
    }

    // The last part of a resource path, the name an asset is known by: "AudioClips/Coins 02"
    // gives "Coins 02".
    static std::string LeafName(std::string_view path) {
        const std::size_t slash = path.find_last_of('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }

    // The file that holds `path` with one of `extensions`; empty when there is none.
    static std::filesystem::path FindFile(std::string_view path, const std::vector<std::string>& extensions);
    static void ClearCache();

private:
    template <class T>
    static std::vector<std::string> ExtensionsOf() {
        if constexpr (std::is_same_v<T, TextAsset>) return {".json", ".txt", ".bytes"};
        else if constexpr (Reflected<T>) return {".asset"};
        else return KindExtensions(std::type_index(typeid(T)));
    }
    static std::vector<std::string> KindExtensions(std::type_index kind);
    static std::shared_ptr<void> LoadKind(std::type_index kind, std::string_view path);
    static void RegisterKindErased(std::type_index kind, std::vector<std::string> extensions, KindLoader loader,
                                   MissingLoader missing = {});
};

}  // namespace engine
