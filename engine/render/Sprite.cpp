/*
 * Registers loaders for sprites, textures and render textures with the resource system, and builds
 * sprites from textures. Sprites and textures share the image reader, which logs a failure and
 * returns nothing, so the loader puts a generated picture in its place; a bad render texture file
 * throws instead. Sprites and textures also register a second function that works from the path
 * alone, without a file. The registration happens in a static initialiser, so no other code here
 * has to call it.
 */
#include "engine/render/Sprite.h"

#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// A sprite over the whole of `texture`, named and found by `path`.
std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture, const std::string& path) {
    auto s = Sprite::Create(std::move(texture), Resources::LeafName(path));
    s->path = path;
    return s;
}

std::shared_ptr<Sprite> PlaceholderSprite(const std::string& path) {
    return WholeSprite(PlaceholderArt::Missing(Resources::LeafName(path)), path);
}

// The image in `file`; none, after an error naming the file, when it cannot be read.
std::shared_ptr<Texture> ReadImage(const std::filesystem::path& file) {
    std::string error;
    auto tex = Texture::Load(file, &error);
    if (!tex) Debug::LogError(file.string() + ": the image cannot be read (" + error + "); a placeholder stands in");
    return tex;
}

// One error per path for the whole run, even when the resource cache is emptied.
bool FirstReport(const std::string& path) {
    // The mutex guards the set, so two threads asking about the same path cannot both be told that
    // they are first.
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    return reported.insert(path).second;
}

std::shared_ptr<Texture> PlaceholderTexture(const std::string& path) {
    auto t = PlaceholderArt::Pattern(Resources::LeafName(path));
    // Flagged by hand because this pattern stands in for an unreadable file; the pattern made
    // below for a generated path gets no such mark here.
    t->isPlaceholder = true;
    t->path = path;
    return t;
}

// The lambda is called on the spot for its registrations; the constant exists only to give that
// call a place in static initialisation.
const bool kRegistered = [] {
    Resources::RegisterKind<Sprite>(
        {".png", ".jpg"},
        [](const std::filesystem::path& file, const std::string& path) {
            auto tex = ReadImage(file);
            // ReadImage has already logged the failure, so the placeholder is made without a
            // second error.
            return tex ? WholeSprite(std::move(tex), path) : PlaceholderSprite(path);
        },
        [](const std::string& path) {
            // Tested before FirstReport, so a generated path gets its icon without an error and
            // without being remembered as reported.
            if (PlaceholderArt::IsGeneratedPath(path)) return WholeSprite(PlaceholderArt::Icon(Resources::LeafName(path)), path);
            if (FirstReport(path))
                Debug::LogError("Sprite \"" + path + "\" has no image under the resources; a placeholder stands in");
            return PlaceholderSprite(path);
        });
    Resources::RegisterKind<Texture>(
        {".png", ".jpg"},
        [](const std::filesystem::path& file, const std::string& path) {
            auto tex = ReadImage(file);
            if (!tex) return PlaceholderTexture(path);
            tex->name = Resources::LeafName(path);
            tex->path = path;
            return tex;
        },
        [](const std::string& path) -> std::shared_ptr<Texture> {
            // outside the generated folders a missing texture is simply absent: callers test
            // for it ("use the side's texture when there is one")
            if (!PlaceholderArt::IsGeneratedPath(path)) return nullptr;
            auto t = PlaceholderArt::Pattern(Resources::LeafName(path));
            t->path = path;
            return t;
        });
    Resources::RegisterKind<RenderTexture>(
        {".rendertexture"}, [](const std::filesystem::path& file, const std::string& path) {
            std::string text, error;
            if (!FileSystem::ReadAllText(file.string(), text, &error)) throw std::runtime_error(error);
            // With exceptions turned off, malformed JSON comes back as a discarded value, which
            // the next line turns into the same error as a non-object.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) throw std::runtime_error("expected {\"width\": ..., \"height\": ...}");
            // A missing key reads as 0, which the range check then refuses.
            int w = j.value("width", 0), h = j.value("height", 0);
            if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
                throw std::runtime_error("\"width\" and \"height\" must be between 1 and 8192");
            auto rt = RenderTexture::Create(w, h, Resources::LeafName(path));
            rt->path = path;
            return rt;
        });
    return true;
}();

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
    // The size is read here because the next line moves the texture away; a null texture gives an
    // empty region.
    RectInt r{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0};
    return Create(std::move(texture), r, {0.5f, 0.5f}, 100.0f, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectInt region, Vector2 pivot, float ppu,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    // Must come before the texture is moved below, since the fallback name is read through it.
    if (name.empty() && texture) name = texture->name;
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = region;
    s->pivot = pivot;
    // Zero, negative and NaN values all fail the comparison and become 100, so
    // SpriteRenderer::localSize can divide by the result.
    s->pixelsPerUnit = ppu > 0.0f ? ppu : 100.0f;
    return s;
}

}  // namespace engine
