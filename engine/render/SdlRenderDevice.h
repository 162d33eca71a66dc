#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

struct RasterTarget;
struct RasterImage;

// Draws through an SDL renderer: a window's (hardware or software) or a software renderer into
// an image in memory, which needs no video driver at all, so tests and tools can draw a frame
// and read its pixels back. Images are uploaded on first draw and again when their version
// changes; images nobody holds any more are dropped at the next Present.
class SdlRenderDevice final : public RenderDevice {
public:
    // Draws into `window` through `renderer` (neither owned).
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window);
    // A software renderer into a `width` x `height` image; none (with a logged error) when SDL
    // cannot make one.
    static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);
    ~SdlRenderDevice() override;

    const char* name() const override;
    int width() const override;
    int height() const override;
    bool Resize(int width, int height, bool fullScreen) override;
    bool fullScreen() const override;

    void SetTarget(RenderTexture* target) override;
    void Clear(const Color& color) override;
    void SetClip(const Rect* clip) override;
    void FillRect(const Rect& rect, const Color& color) override;
    void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint, float angle,
                     bool flipX, bool flipY) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void DrawQuad(const Texture* texture, const Vertex (&corners)[4]) override;
    void DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool CanKeepScreen() const override { return software_ && directPolygons; }
    bool SaveScreen(std::vector<std::uint8_t>& pixels) override;
    bool RestoreScreen(const std::vector<std::uint8_t>& pixels) override;
    void Present() override;

    // The pixels a camera drew into `target`, RGBA rows from the top; false when it was never
    // drawn into.
    bool ReadTargetPixels(RenderTexture& target, std::vector<std::uint8_t>& rgba);

    bool isOffscreen() const { return surface_ != nullptr; }
    // With a software renderer, one-colour convex shapes (model parts) are filled straight into
    // the screen's pixels rather than as SDL's triangles, and kept copies (dust, sprites, bars,
    // leaning quads) are laid over them by our own loop rather than SDL's tinted copy; off,
    // everything goes through SDL.
    bool directPolygons = true;
    bool isSoftware() const { return software_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SdlRenderDevice();
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::weak_ptr<const Texture> owner;
        bool target = false;
    };
    SDL_Texture* Upload(const Texture& texture);
    // The software renderer blends unscaled, unflipped copies far faster than anything else, so
    // it draws a scaled or mirrored picture from a copy made at the size it is shown.
    bool DrawPrescaled(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint, bool flipX,
                       bool flipY);
    // A translucent fill of the offscreen image by our own loop, which is ten times faster than
    // the software renderer's; false when this device has to leave it to SDL.
    bool BlendOnScreen(const Rect& rect, const SDL_Color& color);
    // The software renderer draws triangles at four times the cost of a copy: a quad whose top
    // and bottom stay level (an upright picture seen in perspective, its sides leaning) is drawn
    // from a copy of its shape on screen, kept while that shape stays the same.
    bool DrawLeaning(const Texture& texture, const Vertex (&corners)[4]);
    // The screen's pixels to draw into straight, with what SDL has queued already drawn; false
    // when they are not ours to touch (a hardware renderer, a render target, an unknown layout).
    // Call EndDirect after drawing.
    bool BeginDirect(RasterTarget& out);
    void EndDirect();
    // The pixels of a texture as the software polygons read them, null when it has none.
    static bool ImageOf(const Texture& texture, RasterImage& out);
    // A convex outline in one colour filled straight into the screen; false when it cannot be.
    bool DrawDirect(const Texture* texture, const Vertex* outline, int count);
    SDL_Texture* TargetFor(RenderTexture& target);
    void DropCache();
    void CountDraw() { ++frameDraws_; }

    struct VariantKey {
        std::uint64_t id;
        int sx, sy, sw, sh, w, h;
        bool flipX, flipY;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantHash {
        std::size_t operator()(const VariantKey& k) const;
    };
    struct Variant {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        std::weak_ptr<const Texture> owner;
    };
    // Lays a kept copy over the screen at (x, y) tinted by `tint`; false when SDL has to.
    bool BlendCopy(const Variant& copy, int x, int y, const SDL_Color& tint);
    // Copies kept of each kind at most; those not drawn for a second go at a Present.
    static constexpr std::size_t kMaxCopies = 2048;
    // Copies of pictures by what they show. Every node the map will ever hold is made up front
    // and kept as a spare, and what a trim lets go of goes back there (node and SDL texture),
    // so a frame that makes new copies (dust growing, a part turning) allocates no node.
    template <class Key, class Hash>
    struct Copies {
        using Map = std::unordered_map<Key, Variant, Hash>;
        Map map;
        std::vector<typename Map::node_type> spare;
        Copies() {
            map.reserve(kMaxCopies);
            spare.reserve(kMaxCopies);
            for (std::size_t i = 0; i < kMaxCopies; ++i) {
                Key k{};
                k.id = i;
                map.emplace(k, Variant{});
            }
            while (!map.empty()) spare.push_back(map.extract(map.begin()));
        }
    };
    // The copy kept for `key`, or a new one of `w` x `h` (version 0) when there is none; null
    // when the cache is full or SDL cannot make the texture.
    template <class Key, class Hash>
    Variant* CopyFor(Copies<Key, Hash>& copies, const Key& key, int w, int h);
    template <class Key, class Hash>
    void Trim(Copies<Key, Hash>& copies);
    template <class Key, class Hash>
    static void Drop(Copies<Key, Hash>& copies);
    Copies<VariantKey, VariantHash> variants_;
    struct ShapeKey {
        std::uint64_t id;
        int x[4], y[4];    // corners in whole pixels from the shape's top-left
        float u[4], v[4];  // what they show
        bool nearest;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeHash {
        std::size_t operator()(const ShapeKey& k) const;
    };
    Copies<ShapeKey, ShapeHash> shapes_;
    std::vector<std::uint8_t> scaleScratch_;
    std::uint64_t frame_ = 0;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only; owned with its renderer
    SDL_Surface* direct_ = nullptr;   // the surface BeginDirect locked
    bool software_ = false;
    RenderTexture* target_ = nullptr;
    bool clipped_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } clip_;  // the last clip given to SDL, in whole pixels
    // Uploads by picture. Nodes are made up front and those of pictures gone are kept for the
    // next, so a picture drawn for the first time mid-battle (a new damage number) takes none.
    using CacheMap = std::unordered_map<std::uint64_t, Cached>;
    static constexpr std::uint64_t kWarmUploads = 1024;
    CacheMap cache_;
    std::vector<CacheMap::node_type> cacheSpare_;
    void WarmCache();
    Cached& CacheEntry(std::uint64_t id);
    void Uncache(std::uint64_t id);
    CacheMap::iterator Uncache(CacheMap::iterator it);
    std::vector<SDL_Texture*> transient_;  // uploads of images no shared pointer holds
    std::uint64_t frameDraws_ = 0;
};

}  // namespace engine
