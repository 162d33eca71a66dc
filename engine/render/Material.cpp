/*
 * Turns a .mat JSON file into a Material through a loader registered with Resources, and handles
 * copying and texture lookup by property name. The loader reports bad input by throwing, and loads
 * the main texture through Resources as well.
 */
#include "engine/render/Material.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/FileSystem.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The initialiser runs for its side effect: registration happens during static initialisation,
// before any call into this file is needed.
const bool kRegistered = [] {
    Resources::RegisterKind<Material>({".mat"}, [](const std::filesystem::path& file, const std::string& path) {
        std::string text, error;
        if (!FileSystem::ReadAllText(file.string(), text, &error)) throw std::runtime_error(error);
        // With exceptions turned off, a syntax error gives a discarded value, which the next check
        // turns into the loader's own message.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) throw std::runtime_error("expected {\"mainTexture\": ..., \"color\": ...}");
        auto m = std::make_shared<Material>(file.stem().string());
        m->path = path;
        if (auto t = j.find("mainTexture"); t != j.end() && !t->is_null()) {
            if (!t->is_string()) throw std::runtime_error("\"mainTexture\" must be a resource path");
            m->mainTexture = Resources::Load<Texture>(t->get<std::string>());
        }
        if (auto c = j.find("color"); c != j.end()) {
            if (!c->is_array() || c->size() < 3 || c->size() > 4)
                throw std::runtime_error("\"color\" must be a list of 3 or 4 numbers");
            // Three numbers leave alpha at 1, so [1, 0, 0] is opaque red.
            float v[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < c->size(); ++i) {
                if (!(*c)[i].is_number()) throw std::runtime_error("\"color\" must be a list of 3 or 4 numbers");
                v[i] = (*c)[i].get<float>();
            }
            m->color = {v[0], v[1], v[2], v[3]};
        }
        return m;
    });
    return true;
}();

}  // namespace

// Copies the pointers, not the pictures: both materials share their textures, but setting one on
// the copy leaves the original alone.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->name = name;  // path stays empty: the copy is no longer the file's
    m->mainTexture = mainTexture;
    m->color = color;
    m->textures_ = textures_;
    return m;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    // The main texture lives only in its own field, so writing mainTexture directly and asking for
    // "_MainTex" always agree.
    if (property == "_MainTex") mainTexture = std::move(texture);
    else textures_[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
