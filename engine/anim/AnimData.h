#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"
#include "engine/core/Log.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/DataError.h"
#include "engine/resources/Resources.h"

namespace engine::animdata {

// Reading the animation files: every failure is a DataError that names the file and the entry
// ("Animations/Clips/Hit.clip: events[1].time: ..."), worded by the read context as for every
// other data file.
class Reader {
public:
    explicit Reader(std::string file) { context_.file = std::move(file); }

    nlohmann::json Parse(std::string_view text) const;
    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const;

    float Number(const nlohmann::json& obj, const char* key, const std::string& entry, float fallback) const;
    float RequiredNumber(const nlohmann::json& obj, const char* key, const std::string& entry) const;
    bool Bool(const nlohmann::json& obj, const char* key, const std::string& entry, bool fallback) const;
    std::string Text(const nlohmann::json& obj, const char* key, const std::string& entry) const;
    std::string RequiredText(const nlohmann::json& obj, const char* key, const std::string& entry) const;
    Vector3 Vector(const nlohmann::json& obj, const char* key, const std::string& entry) const;
    const nlohmann::json* List(const nlohmann::json& obj, const char* key, const std::string& entry) const;
    // Members not in `known` are reported, so a misspelt key does not pass silently.
    void OnlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> known, const std::string& entry) const;

    const std::string& file() const { return context_.file; }

private:
    ReadContext context_;
};

// The whole file; a DataError naming it when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
std::string Member(const std::string& entry, const char* key);
std::string Index(const std::string& entry, std::size_t i);

// Makes `T` loadable by resource path from "<path><extension>" through T::Parse; a bad file is
// logged (as `what` and the error) and loads as none.
template <class T>
void RegisterKind(const std::string& extension, const std::string& what) {
    Resources::RegisterKind<T>(
        {extension}, [extension, what](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<T> {
            try {
                auto asset = T::Parse(ReadFile(file), path + extension);
                asset->path = path;
                if constexpr (requires { asset->name; }) asset->name = Resources::LeafName(path);
                return asset;
            } catch (const DataError& e) {
                Debug::LogError(what + " " + e.what());
                return nullptr;
            }
        });
}

}  // namespace engine::animdata
