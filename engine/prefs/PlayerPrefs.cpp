/*
 * Keeps typed preferences in memory and mirrors them to a JSON file. Each public call locks the
 * one shared store and loads the file if that has not happened yet; changes then go through
 * SaveLocked, which writes the whole store again. A file that cannot be read or parsed is renamed
 * out of the way, and saving stays blocked while it is still in place. The path is worked out anew
 * at each load and save, so after a change of data folder Reload must come before the next change,
 * or the old values land in the new folder.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/text/StringFormat.h"
#include "engine/time/DateTime.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Json = nlohmann::ordered_json;

// The variant's alternative is the value's type, and the mutex must be held for all the other
// fields.
struct Store {
    std::recursive_mutex mutex;
    bool loaded = false;
    // Set while an unreadable file could not be moved aside: writing would destroy it.
    bool blocked = false;
    std::map<std::string, Value> values;
};

Store& TheStore() {
    static Store s;
    return s;
}

// JSON has no NaN or infinities, so those floats are kept as their text.
Json FloatToJson(float f) {
    if (!std::isfinite(f)) return ToString(f);
    // Through the shortest float text, so 0.4f is written as 0.4 and not 0.4000000059604645.
    return std::stod(ToString(f));
}

float FloatFromJson(const Json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "NaN") return std::nanf("");
        if (s == "Infinity") return INFINITY;
        if (s == "-Infinity") return -INFINITY;
    }
    throw std::runtime_error("float value expected");
}

// Gives for example {"volume":{"type":"float","value":0.4}}. The type is stored beside the value
// because a JSON number alone does not tell an int from a float. Keys come out in the map's sorted
// order.
Json ToJson(const std::map<std::string, Value>& values) {
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        if (const int* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatToJson(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        root[key] = std::move(entry);
    }
    return root;
}

// All or nothing: one bad entry throws, and the caller then treats the whole file as unreadable.
// The message names the entry, so the log shows which one it was.
std::map<std::string, Value> FromJson(const Json& root) {
    if (!root.is_object()) throw std::runtime_error("the top level is not an object");
    std::map<std::string, Value> values;
    for (const auto& [key, entry] : root.items()) {
        const std::string where = "entry \"" + key + "\": ";
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
            throw std::runtime_error(where + "needs a \"type\" text and a \"value\"");
        const std::string type = entry["type"].get<std::string>();
        const Json& v = entry["value"];
        if (type == "int") {
            // A number written with a fraction, such as 3.0, is refused here even though its value
            // is whole.
            if (!v.is_number_integer()) throw std::runtime_error(where + "int value expected");
            const auto n = v.get<int64_t>();
            // Checked in 64 bits before narrowing: 3000000000 is refused instead of turning into
            // some other int.
            if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error(where + "int value out of range");
            values[key] = static_cast<int>(n);
        } else if (type == "float") {
            try {
                values[key] = FloatFromJson(v);
            } catch (const std::exception& e) {
                throw std::runtime_error(where + e.what());
            }
        } else if (type == "string") {
            if (!v.is_string()) throw std::runtime_error(where + "string value expected");
            values[key] = v.get<std::string>();
        } else {
            throw std::runtime_error(where + "unknown type \"" + type + "\"");
        }
    }
    return values;
}

// The stamp counts whole seconds, so a second bad file within the same second gets "-1" after it,
// the next "-2". A failed move is only logged; callers check whether the file is still there.
void MoveAside(const std::string& path) {
    const std::string stamp = DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    std::string target = path + ".corrupt-" + stamp;
    for (int n = 1; FileSystem::Exists(target); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::string error;
    if (FileSystem::Move(path, target, &error))
        Debug::LogError("[Prefs] The unreadable preferences were kept as \"" + target + "\"");
    else
        Debug::LogError("[Prefs] " + error);
}

// Needs the store's mutex held. Does nothing once loaded, until Reload clears the flag.
void LoadLocked(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a failed load is not repeated, and logged again, on every call.
    s.loaded = true;
    s.blocked = false;
    s.values.clear();
    const std::string path = PlayerPrefs::FilePath();
    // No file is the normal first start: the store is empty and saving is allowed.
    if (!FileSystem::Exists(path)) return;
    std::string text, error;
    if (!FileSystem::ReadAllText(path, text, &error)) {
        Debug::LogError("[Prefs] " + error);
        MoveAside(path);
        // False after a successful move, so the next save can create a fresh file.
        s.blocked = FileSystem::Exists(path);
        return;
    }
    try {
        s.values = FromJson(Json::parse(text));
    } catch (const std::exception& e) {
        Debug::LogError("[Prefs] Cannot read \"" + path + "\": " + e.what());
        s.values.clear();
        MoveAside(path);
        s.blocked = FileSystem::Exists(path);
    }
}

// Text that is not UTF-8 is written with replacement characters rather than failing the save.
bool SaveLocked(Store& s) {
    // Without this, a Save straight after Reload would write an empty store over the file.
    LoadLocked(s);
    if (s.blocked) {
        Debug::LogError("[Prefs] Not saved: \"" + PlayerPrefs::FilePath() + "\" could not be read or moved aside");
        return false;
    }
    std::string error;
    if (!FileSystem::WriteAllTextAtomic(PlayerPrefs::FilePath(), ToJson(s.values).dump(-1, ' ', false, Json::error_handler_t::replace), &error)) {
        Debug::LogError("[Prefs] " + error);
        return false;
    }
    return true;
}

// The value stays in memory even when the save fails; SaveLocked logs the failure, and the next
// successful save includes it. T picks the variant's alternative, so setting an existing key with
// another type changes its type.
template <typename T>
void Set(const std::string& key, T value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    s.values[key] = std::move(value);
    SaveLocked(s);
}

template <typename T>
T Get(const std::string& key, const T& fallback) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    // A key of another type counts as missing: after SetInt("a", 3), GetFloat("a", 1.0f) gives
    // 1.0f, although HasKey("a") is true.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return FileSystem::Combine(FileSystem::DataFolder(), "prefs.json"); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    // Deleting an unknown key leaves the file unwritten.
    if (s.values.erase(key) > 0) SaveLocked(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Loaded before clearing: otherwise SaveLocked would load the old file after the clear and
    // write its values back.
    LoadLocked(s);
    s.values.clear();
    SaveLocked(s);
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

// Unsaved values are lost. The blocked flag is reset by the next load, which tries the file again.
void PlayerPrefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
}

}  // namespace engine
