/*
 * Turns the text of an animation file into checked values: Parse yields one JSON object, and
 * callers then pick members out of it by key. Unless it is required, an absent or null member
 * gives a fallback or an empty result, while a value of the wrong type ends the read through Fail.
 * The entry string handed along, built with Member and Index, only says where an error lies and
 * plays no part in the lookup.
 */
#include "engine/anim/AnimData.h"

#include <cmath>

#include "engine/platform/FileSystem.h"

namespace engine::animdata {

std::string ReadFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!FileSystem::ReadAllText(file.string(), text, &error)) throw DataError(file.string() + ": " + error);
    return text;
}

// "events[1]" and "time" give "events[1].time"; at the top level, where entry is empty, the key
// stands alone.
std::string Member(const std::string& entry, const char* key) { return entry.empty() ? key : entry + "." + key; }
std::string Index(const std::string& entry, std::size_t i) { return entry + IndexSegment(i); }

nlohmann::json Reader::Parse(std::string_view text) const {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        context_.Fail(std::string("not valid JSON: ") + e.what());
    }
    // find on a JSON array finds nothing, so without this check a list at the top would read as an
    // object with every member absent.
    if (!j.is_object()) Fail("", "expected a JSON object at the top");
    return j;
}

void Reader::Fail(const std::string& entry, const std::string& problem) const {
    if (entry.empty()) context_.Fail(problem);
    // The entry is added to a copy, which leaves the reader's own context at file level.
    ReadContext at = context_;
    ReadContext::Scope scope(at, entry);
    at.Fail(problem);
}

float Reader::Number(const nlohmann::json& obj, const char* key, const std::string& entry, float fallback) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(Member(entry, key), "expected a number, found " + it->dump());
    const double d = it->get<double>();
    // Checked while still a double: the limit lies well inside float's range, so the cast below
    // cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(Member(entry, key), "number out of range");
    return static_cast<float>(d);
}

float Reader::RequiredNumber(const nlohmann::json& obj, const char* key, const std::string& entry) const {
    // contains must come first, since [] on a const object requires the key to exist. The fallback
    // passed below is therefore never used.
    if (!obj.contains(key) || obj[key].is_null()) Fail(Member(entry, key), "missing");
    return Number(obj, key, entry, 0.0f);
}

bool Reader::Bool(const nlohmann::json& obj, const char* key, const std::string& entry, bool fallback) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) Fail(Member(entry, key), "expected true or false, found " + it->dump());
    return it->get<bool>();
}

std::string Reader::Text(const nlohmann::json& obj, const char* key, const std::string& entry) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(Member(entry, key), "expected a text, found " + it->dump());
    return it->get<std::string>();
}

std::string Reader::RequiredText(const nlohmann::json& obj, const char* key, const std::string& entry) const {
    std::string s = Text(obj, key, entry);
    // An empty text counts as missing too.
    if (s.empty()) Fail(Member(entry, key), "missing");
    return s;
}

Vector3 Reader::Vector(const nlohmann::json& obj, const char* key, const std::string& entry) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return Vector3::zero;
    if (!it->is_array() || it->size() != 3) Fail(Member(entry, key), "expected [x, y, z], found " + it->dump());
    float v[3];
    for (int i = 0; i < 3; ++i) {
        const auto& e = (*it)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>())) Fail(Member(entry, key), "expected [x, y, z], found " + it->dump());
        v[i] = e.get<float>();
    }
    return {v[0], v[1], v[2]};
}

const nlohmann::json* Reader::List(const nlohmann::json& obj, const char* key, const std::string& entry) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Fail(Member(entry, key), "expected a list, found " + it->dump());
    // Points into obj, so it is good only while obj lives unchanged. An empty list is not null.
    return &*it;
}

void Reader::OnlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> known, const std::string& entry) const {
    // List elements may be of any type, so callers run this before reading members from one.
    if (!obj.is_object()) Fail(entry, "expected an object, found " + obj.dump());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Fail(Member(entry, it.key().c_str()), "unknown member");
    }
}

}  // namespace engine::animdata
