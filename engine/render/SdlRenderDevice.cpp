#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Device pixels come in as a rectangle with its top-left corner in (x, y).
SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The software renderer's fast blending path wants 0xAARRGGBB pixels on both sides.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_ARGB8888;
void StoreArgb(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const Uint32 v = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    std::memcpy(out, &v, 4);
}

// std::lround as an int, without the call into the maths library it costs on every copy drawn:
// the whole part, then the half away from zero (a float's fraction is exact).
inline int Round(float v) {
    if (!(std::fabs(v) < 1.0e9f)) return static_cast<int>(std::lround(v));
    int i = static_cast<int>(v);
    const float f = v - static_cast<float>(i);
    if (f >= 0.5f) ++i;
    else if (f <= -0.5f) --i;
    return i;
}

// One shown pixel of the region (sx, sy, sw, sh) of an RGBA picture `px` of width `tw`, at
// (u, v) in region pixels where whole numbers are pixel centres, stored as 0xAARRGGBB. Smooth
// unless `nearest`; colour is weighted by coverage so transparent edges do not darken.
void SampleArgb(std::uint8_t* out, const std::uint8_t* px, int tw, int sx, int sy, int sw, int sh, float u, float v,
                bool nearest) {
    if (nearest) {
        int x = std::clamp(Round(u), 0, sw - 1) + sx;
        int y = std::clamp(Round(v), 0, sh - 1) + sy;
        const std::uint8_t* p = px + (static_cast<std::size_t>(y) * tw + x) * 4;
        StoreArgb(out, p[0], p[1], p[2], p[3]);
        return;
    }
    float cu = std::clamp(u, 0.0f, static_cast<float>(sw - 1)), cv = std::clamp(v, 0.0f, static_cast<float>(sh - 1));
    int u1 = static_cast<int>(cu), v1 = static_cast<int>(cv);
    int u2 = std::min(u1 + 1, sw - 1), v2 = std::min(v1 + 1, sh - 1);
    float au = cu - u1, av = cv - v1;
    const std::uint8_t* p00 = px + (static_cast<std::size_t>(v1 + sy) * tw + u1 + sx) * 4;
    const std::uint8_t* p10 = px + (static_cast<std::size_t>(v1 + sy) * tw + u2 + sx) * 4;
    const std::uint8_t* p01 = px + (static_cast<std::size_t>(v2 + sy) * tw + u1 + sx) * 4;
    const std::uint8_t* p11 = px + (static_cast<std::size_t>(v2 + sy) * tw + u2 + sx) * 4;
    float w00 = (1 - au) * (1 - av) * p00[3], w10 = au * (1 - av) * p10[3];
    float w01 = (1 - au) * av * p01[3], w11 = au * av * p11[3];
    float a = w00 + w10 + w01 + w11;
    std::uint8_t rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = a > 0.0f ? static_cast<std::uint8_t>((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) / a + 0.5f)
                          : 0;
    StoreArgb(out, rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(std::min(255.0f, a + 0.5f)));
}

// Twice the area of a quad, in whatever units its points are in.
float QuadArea2(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    return std::fabs((a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * d.y - d.x * c.y) + (d.x * a.y - a.x * d.y));
}

// True when the quad covers at least as many pixels as the texels it shows.
bool Magnified(const Texture& texture, const Vertex (&c)[4]) {
    const float pixels = QuadArea2(c[0].position, c[1].position, c[2].position, c[3].position);
    const float texels = QuadArea2(c[0].uv, c[1].uv, c[2].uv, c[3].uv) * static_cast<float>(texture.width()) *
                         static_cast<float>(texture.height());
    return pixels >= texels;
}

// The patterns model parts are painted with: a few texels repeated, not a picture.
bool SmallPattern(const Texture& texture) { return texture.width() <= 16 && texture.height() <= 16; }

std::vector<SDL_Vertex>& Scratch() {
    // room for the longest fan up front, so the first big part drawn mid-battle takes no memory
    static std::vector<SDL_Vertex> v = [] {
        std::vector<SDL_Vertex> r;
        r.reserve(256);
        return r;
    }();
    return v;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice() { WarmCache(); }

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window) : renderer_(renderer), window_(window) {
    WarmCache();
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScreenFormat);
    if (!surface) {
        Debug::LogError(std::string("An offscreen image could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Debug::LogError(std::string("The software renderer could not start: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->renderer_ = r;
    d->surface_ = surface;
    d->software_ = true;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return d;
}

SdlRenderDevice::~SdlRenderDevice() {
    if (&RenderDevice::Current() == this) RenderDevice::SetCurrent(nullptr);
    DropCache();
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

template <class Key, class Hash>
SdlRenderDevice::Variant* SdlRenderDevice::CopyFor(Copies<Key, Hash>& copies, const Key& key, int w, int h) {
    if (auto it = copies.map.find(key); it != copies.map.end()) return &it->second;
    // every node lives in the map or among the spares, so no spare means the cache is full
    if (copies.spare.empty()) return nullptr;
    // a spare of the same size keeps its texture; the last few are looked at
    std::size_t pick = copies.spare.size() - 1;
    for (std::size_t i = copies.spare.size(), seen = 0; i-- > 0 && seen < 64; ++seen)
        if (copies.spare[i].mapped().width == w && copies.spare[i].mapped().height == h) {
            pick = i;
            break;
        }
    std::swap(copies.spare[pick], copies.spare.back());
    typename Copies<Key, Hash>::Map::node_type node = std::move(copies.spare.back());
    copies.spare.pop_back();
    node.key() = key;
    Variant& v = copies.map.insert(std::move(node)).position->second;
    if (v.texture && (v.width != w || v.height != h)) {
        SDL_DestroyTexture(v.texture);
        v.texture = nullptr;
    }
    if (!v.texture) {
        v.texture = SDL_CreateTexture(renderer_, kScreenFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!v.texture) {
            copies.spare.push_back(copies.map.extract(key));
            return nullptr;
        }
        SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
    }
    v.width = w;
    v.height = h;
    v.version = 0;
    v.owner.reset();
    return &v;
}

// Copies not drawn for a second go to the spares: a zooming camera would otherwise keep every step.
template <class Key, class Hash>
void SdlRenderDevice::Trim(Copies<Key, Hash>& copies) {
    for (auto it = copies.map.begin(); it != copies.map.end();) {
        if (!it->second.owner.expired() && frame_ - it->second.lastFrame <= 60) {
            ++it;
            continue;
        }
        auto node = copies.map.extract(it++);
        node.mapped().owner.reset();
        copies.spare.push_back(std::move(node));
    }
}

// The textures go (they belong to the renderer); the nodes stay as spares for the next copies.
template <class Key, class Hash>
void SdlRenderDevice::Drop(Copies<Key, Hash>& copies) {
    while (!copies.map.empty()) copies.spare.push_back(copies.map.extract(copies.map.begin()));
    for (auto& node : copies.spare) {
        if (node.mapped().texture) SDL_DestroyTexture(node.mapped().texture);
        node.mapped() = Variant{};
    }
}

void SdlRenderDevice::DropCache() {
    Drop(variants_);
    Drop(shapes_);
    for (auto& [id, c] : cache_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    while (!cache_.empty()) Uncache(cache_.begin());
    for (SDL_Texture* t : transient_) SDL_DestroyTexture(t);
    transient_.clear();
}

const char* SdlRenderDevice::name() const {
    if (surface_) return "sdl-offscreen";
    return software_ ? "sdl-software" : "sdl";
}

int SdlRenderDevice::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool SdlRenderDevice::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlRenderDevice::Resize(int width, int height, bool full) {
    if (width <= 0 || height <= 0) return false;
    if (surface_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScreenFormat);
        SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
        if (!r) {
            if (s) SDL_FreeSurface(s);
            Debug::LogError(std::string("The offscreen image could not be resized: ") + SDL_GetError());
            return false;
        }
        DropCache();  // textures belong to the old renderer
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        renderer_ = r;
        surface_ = s;
        target_ = nullptr;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        return true;
    }
    if (!window_) return false;
    if (!full) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr}, got{}, desktop{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const bool haveMode = SDL_GetClosestDisplayMode(display, &want, &got) != nullptr;
    // A mode of the desktop's own size needs no switch. Switching anyway leaves the window at its
    // old size on an X server without a window manager, while SDL reports, and the game would
    // draw, the mode's size; covering the desktop resizes the window itself.
    const bool desktopSize = SDL_GetDesktopDisplayMode(display, &desktop) == 0 && haveMode && got.w == desktop.w &&
                             got.h == desktop.h;
    if (haveMode && !desktopSize && SDL_SetWindowDisplayMode(window_, &got) == 0 &&
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0)
        return true;
    // The desktop's size, or no mode close to it: cover the desktop instead of failing the choice.
    // Without a window manager nobody moves the window to the screen's corner but us.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0) SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, width, height);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Debug::LogError(std::string("Full screen is not available: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderDevice::WarmCache() {
    cache_.reserve(kWarmUploads * 2);
    cacheSpare_.reserve(kWarmUploads);
    for (std::uint64_t i = 0; i < kWarmUploads; ++i) cache_.emplace(i, Cached{});
    while (!cache_.empty()) cacheSpare_.push_back(cache_.extract(cache_.begin()));
}

SdlRenderDevice::Cached& SdlRenderDevice::CacheEntry(std::uint64_t id) {
    if (auto it = cache_.find(id); it != cache_.end()) return it->second;
    if (cacheSpare_.empty()) return cache_[id];
    auto node = std::move(cacheSpare_.back());
    cacheSpare_.pop_back();
    node.key() = id;
    node.mapped() = Cached{};
    return cache_.insert(std::move(node)).position->second;
}

void SdlRenderDevice::Uncache(std::uint64_t id) {
    if (auto it = cache_.find(id); it != cache_.end()) Uncache(it);
}

SdlRenderDevice::CacheMap::iterator SdlRenderDevice::Uncache(CacheMap::iterator it) {
    auto next = std::next(it);
    auto node = cache_.extract(it);
    node.mapped() = Cached{};
    if (cacheSpare_.size() < cacheSpare_.capacity()) cacheSpare_.push_back(std::move(node));
    return next;
}

SDL_Texture* SdlRenderDevice::TargetFor(RenderTexture& target) {
    Cached& c = CacheEntry(target.id());
    if (c.texture && (c.width != target.width() || c.height != target.height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target.width(),
                                      target.height());
        if (!c.texture) {
            Debug::LogError(std::string("A render texture could not be made: ") + SDL_GetError());
            Uncache(target.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.width = target.width();
        c.height = target.height();
        c.target = true;
        c.owner = target.weak_from_this();
        // a fresh target shows nothing until a camera draws into it
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, c.texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, previous);
    }
    return c.texture;
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture) {
    if (texture.isRenderTarget()) return TargetFor(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(texture)));
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    std::weak_ptr<const Texture> owner = texture.weak_from_this();
    const bool shared = !owner.expired();
    Cached* c = nullptr;
    if (shared) {
        c = &CacheEntry(texture.id());
        if (c->texture && c->version == texture.version() && c->width == texture.width() && c->height == texture.height())
            return c->texture;
        if (c->texture && (c->width != texture.width() || c->height != texture.height())) {
            SDL_DestroyTexture(c->texture);
            c->texture = nullptr;
        }
    }
    SDL_Texture* t = c ? c->texture : nullptr;
    // the software renderer blends 0xAARRGGBB onto the screen several times faster than the
    // image's own byte order, so it keeps its copies in that layout
    const Uint32 format = software_ ? kScreenFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    if (!t) {
        t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
        if (!t) {
            Debug::LogError(std::string("An image could not be uploaded: ") + SDL_GetError());
            if (shared) Uncache(texture.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(t, texture.filterMode == FilterMode::Point || QualitySettings::GetQualityLevel() == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(t, nullptr, texture.data(), static_cast<int>(texture.pitch()));
    } else {
        scaleScratch_.resize(texture.pitch() * texture.height());
        SDL_ConvertPixels(texture.width(), texture.height(), SDL_PIXELFORMAT_RGBA32, texture.data(),
                          static_cast<int>(texture.pitch()), format, scaleScratch_.data(), static_cast<int>(texture.pitch()));
        SDL_UpdateTexture(t, nullptr, scaleScratch_.data(), static_cast<int>(texture.pitch()));
    }
    if (shared) {
        c->texture = t;
        c->version = texture.version();
        c->width = texture.width();
        c->height = texture.height();
        c->owner = owner;
    } else {
        transient_.push_back(t);
    }
    return t;
}

void SdlRenderDevice::SetTarget(RenderTexture* target) {
    SDL_Texture* t = target ? TargetFor(*target) : nullptr;
    if (target && !t) return;
    SDL_SetRenderTarget(renderer_, t);
    target_ = t ? target : nullptr;
}

void SdlRenderDevice::Clear(const Color& color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    CountDraw();
}

void SdlRenderDevice::SetClip(const Rect* clip) {
    clipped_ = clip != nullptr;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    // SDL reads an empty clip as "no clip"; one that is empty must still hide everything
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (x1 <= x0 || y1 <= y0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = {r.x, r.y, r.w, r.h};
}

void SdlRenderDevice::FillRect(const Rect& rect, const Color& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r = ToSdl(rect);
    // an opaque fill replaces what is there; the software renderer does that some thirty times
    // faster than blending it
    const bool opaque = c.a == 255;
    if (!opaque && BlendOnScreen(rect, c)) {
        CountDraw();
        return;
    }
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    CountDraw();
}

bool SdlRenderDevice::BeginDirect(RasterTarget& out) {
    if (!software_ || target_) return false;
    // the offscreen image, or the window's own surface, which its software renderer draws into
    SDL_Surface* s = surface_ ? surface_ : window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!s || (s->format->format != kScreenFormat && s->format->format != SDL_PIXELFORMAT_RGB888)) return false;
    // what SDL has queued lands first
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    out.pixels = static_cast<std::uint8_t*>(s->pixels);
    out.pitch = s->pitch;
    out.clipX0 = 0;
    out.clipY0 = 0;
    out.clipX1 = s->w;
    out.clipY1 = s->h;
    if (clipped_) {
        out.clipX0 = std::clamp(clip_.x, 0, s->w);
        out.clipY0 = std::clamp(clip_.y, 0, s->h);
        out.clipX1 = std::clamp(clip_.x + clip_.w, out.clipX0, s->w);
        out.clipY1 = std::clamp(clip_.y + clip_.h, out.clipY0, s->h);
    }
    direct_ = s;
    return true;
}

void SdlRenderDevice::EndDirect() {
    if (direct_ && SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
    direct_ = nullptr;
}

bool SdlRenderDevice::ImageOf(const Texture& texture, RasterImage& out) {
    if (texture.isRenderTarget() || !texture.data() || texture.width() <= 0 || texture.height() <= 0) return false;
    out.rgba = texture.data();
    out.width = texture.width();
    out.height = texture.height();
    out.id = texture.id();
    out.version = texture.version();
    return true;
}

bool SdlRenderDevice::BlendOnScreen(const Rect& rect, const SDL_Color& c) {
    // the pixels SDL would cover: it cuts the rectangle to whole pixels toward zero, at least one
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int x0 = whole(rect.x), y0 = whole(rect.y);
    const int x1 = x0 + std::max(1, whole(rect.width)), y1 = y0 + std::max(1, whole(rect.height));
    RasterTarget t;
    if (!BeginDirect(t)) return false;
    // 0xAARRGGBB is B, G, R, A in memory
    const std::uint8_t src[4] = {static_cast<std::uint8_t>(c.b * c.a / 255u), static_cast<std::uint8_t>(c.g * c.a / 255u),
                                 static_cast<std::uint8_t>(c.r * c.a / 255u), c.a};
    const int cx0 = std::max(x0, t.clipX0), cx1 = std::min(x1, t.clipX1);
    for (int y = std::max(y0, t.clipY0); y < std::min(y1, t.clipY1) && cx1 > cx0; ++y)
        SoftwareRaster::BlendSpan(t.pixels + static_cast<std::size_t>(y) * t.pitch + static_cast<std::size_t>(cx0) * 4,
                                  cx1 - cx0, src, c.a);
    EndDirect();
    return true;
}

bool SdlRenderDevice::BlendCopy(const Variant& copy, int x, int y, const SDL_Color& tint) {
    if (!directPolygons || !copy.texture) return false;
    RasterTarget t;
    if (!BeginDirect(t)) return false;
    // a copy is a streaming texture: the software renderer hands out its own pixels, no copy made
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy.texture, nullptr, &pixels, &pitch) != 0 || pitch % 4 != 0) {
        EndDirect();
        return false;
    }
    const std::uint8_t rgba[4] = {tint.r, tint.g, tint.b, tint.a};
    SoftwareRaster::BlendImage(t, x, y, copy.width, copy.height, static_cast<const std::uint32_t*>(pixels), pitch / 4, rgba);
    SDL_UnlockTexture(copy.texture);
    EndDirect();
    CountDraw();
    return true;
}

void SdlRenderDevice::DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint,
                                  float angle, bool flipX, bool flipY) {
    if (dest.width == 0.0f || dest.height == 0.0f || tint.a <= 0.0f) return;
    if (software_ && angle == 0.0f && DrawPrescaled(texture, source, dest, tint, flipX, flipY)) return;
    SDL_Texture* t = Upload(texture);
    if (!t) return;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_Rect src{Round(source.x), Round(source.y), Round(source.width), Round(source.height)};
    SDL_FRect dst = ToSdl(dest);
    // a negative size is a mirrored picture
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flipX = !flipX;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flipY = !flipY;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    CountDraw();
}

std::size_t SdlRenderDevice::VariantHash::operator()(const VariantKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0)})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

bool SdlRenderDevice::DrawPrescaled(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint,
                                    bool flipX, bool flipY) {
    if (texture.isRenderTarget() || texture.weak_from_this().expired()) return false;
    float fx = dest.x, fy = dest.y, fw = dest.width, fh = dest.height;
    if (fw < 0) {
        fx += fw;
        fw = -fw;
        flipX = !flipX;
    }
    if (fh < 0) {
        fy += fh;
        fh = -fh;
        flipY = !flipY;
    }
    const int x = Round(fx), y = Round(fy);
    const int w = Round(fx + fw) - x, h = Round(fy + fh) - y;
    if (w <= 0 || h <= 0) return true;  // less than a pixel: nothing to see
    if (w > 2048 || h > 2048) return false;
    const int sx = Round(source.x), sy = Round(source.y);
    const int sw = Round(source.width), sh = Round(source.height);
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > texture.width() || sy + sh > texture.height()) return false;

    SDL_Texture* t = nullptr;
    SDL_Rect src{0, 0, w, h};
    if (w == sw && h == sh && !flipX && !flipY) {
        t = Upload(texture);
        src = {sx, sy, sw, sh};
    } else {
        VariantKey key{texture.id(), sx, sy, sw, sh, w, h, flipX, flipY};
        // a bounded cache: past it, new sizes are scaled by SDL until the next trim
        Variant* copy = CopyFor(variants_, key, w, h);
        if (!copy) return false;
        Variant& v = *copy;
        if (v.version != texture.version()) {
            // sample the source at each shown pixel's centre; smooth unless the picture asks for
            // hard pixels
            const bool nearest = texture.filterMode == FilterMode::Point || QualitySettings::GetQualityLevel() == 0;
            scaleScratch_.resize(static_cast<std::size_t>(w) * h * 4);
            const std::uint8_t* px = texture.data();
            const int tw = texture.width();
            for (int j = 0; j < h; ++j) {
                float v0 = ((flipY ? h - 1 - j : j) + 0.5f) * sh / h - 0.5f;
                for (int i = 0; i < w; ++i) {
                    float u0 = ((flipX ? w - 1 - i : i) + 0.5f) * sw / w - 0.5f;
                    SampleArgb(&scaleScratch_[(static_cast<std::size_t>(j) * w + i) * 4], px, tw, sx, sy, sw, sh, u0, v0,
                               nearest);
                }
            }
            SDL_UpdateTexture(v.texture, nullptr, scaleScratch_.data(), w * 4);
            v.version = texture.version();
            v.owner = texture.weak_from_this();
        }
        v.lastFrame = frame_;
        if (BlendCopy(v, x, y, ToSdl(tint))) return true;
        t = v.texture;
    }
    if (!t) return false;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(renderer_, t, &src, &dst);
    CountDraw();
    return true;
}

void SdlRenderDevice::DrawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    if (software_ && texture && DrawLeaning(*texture, corners)) return;
    // A turned model part: one plane of texture coordinates over the quad, filled as one
    // polygon. A picture shown smaller than it is (a coin far off) stays with SDL, whose
    // triangles it was made to look right in, unless it is a part's small pattern (a thin
    // shaft, a bow string), which looks the same either way at a few pixels.
    if (software_ && directPolygons && (!texture || Magnified(*texture, corners) || SmallPattern(*texture)) &&
        DrawDirect(texture, corners, 4))
        return;
    RenderDevice::DrawQuad(texture, corners);
}

void SdlRenderDevice::DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount) {
    if (software_ && directPolygons && vertexCount >= 4 && DrawDirect(texture, vertices + 1, vertexCount - 1)) return;
    RenderDevice::DrawConvexFan(texture, vertices, vertexCount);
}

bool SdlRenderDevice::DrawDirect(const Texture* texture, const Vertex* outline, int count) {
    if (count < 3 || count > SoftwareRaster::kMaxPoints) return false;
    for (int i = 1; i < count; ++i)
        if (!(outline[i].color == outline[0].color)) return false;
    RasterImage image;
    if (texture && !ImageOf(*texture, image)) return false;
    Vector2 points[SoftwareRaster::kMaxPoints], uvs[SoftwareRaster::kMaxPoints];
    for (int i = 0; i < count; ++i) {
        points[i] = outline[i].position;
        uvs[i] = outline[i].uv;
    }
    const SDL_Color c = ToSdl(outline[0].color);
    const std::uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
    if (c.a == 0) return true;
    RasterTarget t;
    if (!BeginDirect(t)) return false;
    const bool done = texture ? SoftwareRaster::FillConvexTextured(t, points, uvs, count, image, rgba)
                              : SoftwareRaster::FillConvex(t, points, count, rgba);
    EndDirect();
    if (done) CountDraw();
    return done;
}

std::size_t SdlRenderDevice::ShapeHash::operator()(const ShapeKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id) ^ (k.nearest ? 1u : 0u);
    for (int i = 0; i < 4; ++i) {
        h = h * 1000003u ^ static_cast<std::size_t>(k.x[i] * 4099 + k.y[i]);
        h = h * 1000003u ^ std::hash<float>()(k.u[i] * 3.0f + k.v[i]);
    }
    return h;
}

bool SdlRenderDevice::DrawLeaning(const Texture& texture, const Vertex (&c)[4]) {
    if (texture.isRenderTarget() || texture.weak_from_this().expired() || texture.width() <= 0 || texture.height() <= 0)
        return false;
    // a turned quad would need a new copy every frame it turns: it stays triangles
    if (std::fabs(c[0].position.y - c[1].position.y) > 0.5f || std::fabs(c[2].position.y - c[3].position.y) > 0.5f)
        return false;
    for (int i = 1; i < 4; ++i)
        if (!(c[i].color == c[0].color)) return false;
    ShapeKey key{};
    key.id = texture.id();
    key.nearest = texture.filterMode == FilterMode::Point || QualitySettings::GetQualityLevel() == 0;
    // corners rounded from the shape's own top-left, so a quad that only moves keeps its copy
    const float left = std::min({c[0].position.x, c[1].position.x, c[2].position.x, c[3].position.x});
    const float top = std::min({c[0].position.y, c[1].position.y, c[2].position.y, c[3].position.y});
    const float right = std::max({c[0].position.x, c[1].position.x, c[2].position.x, c[3].position.x});
    const float bottom = std::max({c[0].position.y, c[1].position.y, c[2].position.y, c[3].position.y});
    // huge (or not a number): not worth a copy
    if (!(right - left <= 2048.0f && bottom - top <= 2048.0f && std::fabs(left) < 1e6f && std::fabs(top) < 1e6f))
        return false;
    int w = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
        key.x[i] = Round(c[i].position.x - left);
        key.y[i] = Round(c[i].position.y - top);
        w = std::max(w, key.x[i]);
        h = std::max(h, key.y[i]);
        key.u[i] = c[i].uv.x;
        key.v[i] = c[i].uv.y;
    }
    if (w <= 0 || h <= 0) return true;  // less than a pixel: nothing to see
    const int x0 = Round(left), y0 = Round(top);

    Variant* copy = CopyFor(shapes_, key, w, h);
    if (!copy) return false;
    Variant& shape = *copy;
    if (shape.version != texture.version()) {
        // the region the corners show, in texture pixels, so a sheet's neighbours never bleed in
        const int tw = texture.width(), th = texture.height();
        const float uMin = std::min({key.u[0], key.u[1], key.u[2], key.u[3]});
        const float uMax = std::max({key.u[0], key.u[1], key.u[2], key.u[3]});
        const float vMin = std::min({key.v[0], key.v[1], key.v[2], key.v[3]});
        const float vMax = std::max({key.v[0], key.v[1], key.v[2], key.v[3]});
        const int sx = std::clamp(Round(uMin * tw), 0, tw - 1);
        const int sy = std::clamp(Round(vMin * th), 0, th - 1);
        const int sw = std::clamp(Round(uMax * tw) - sx, 1, tw - sx);
        const int sh = std::clamp(Round(vMax * th) - sy, 1, th - sy);
        scaleScratch_.assign(static_cast<std::size_t>(w) * h * 4, 0);
        // the same two triangles the rasteriser would fill, each mapping the picture affinely
        const float X[4] = {float(key.x[0]), float(key.x[1]), float(key.x[2]), float(key.x[3])};
        const float Y[4] = {float(key.y[0]), float(key.y[1]), float(key.y[2]), float(key.y[3])};
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            const int a = tri[0], b = tri[1], d = tri[2];
            const float area = (X[b] - X[a]) * (Y[d] - Y[a]) - (X[d] - X[a]) * (Y[b] - Y[a]);
            if (std::fabs(area) < 1e-6f) continue;
            for (int j = 0; j < h; ++j) {
                const float yc = j + 0.5f;
                for (int i = 0; i < w; ++i) {
                    const float xc = i + 0.5f;
                    // barycentric weights of b and d; a pixel centre on the diagonal goes to the first
                    const float wb = ((xc - X[a]) * (Y[d] - Y[a]) - (X[d] - X[a]) * (yc - Y[a])) / area;
                    const float wd = ((X[b] - X[a]) * (yc - Y[a]) - (xc - X[a]) * (Y[b] - Y[a])) / area;
                    const float wa = 1.0f - wb - wd;
                    if (wa < 0.0f || wb < 0.0f || wd < 0.0f) continue;
                    std::uint8_t* out = &scaleScratch_[(static_cast<std::size_t>(j) * w + i) * 4];
                    if (out[3] != 0 && d == 3) continue;
                    const float u = wa * key.u[a] + wb * key.u[b] + wd * key.u[d];
                    const float v = wa * key.v[a] + wb * key.v[b] + wd * key.v[d];
                    SampleArgb(out, texture.data(), tw, sx, sy, sw, sh, u * tw - 0.5f - sx, v * th - 0.5f - sy, key.nearest);
                }
            }
        }
        SDL_UpdateTexture(shape.texture, nullptr, scaleScratch_.data(), w * 4);
        shape.version = texture.version();
        shape.owner = texture.weak_from_this();
    }
    shape.lastFrame = frame_;
    if (BlendCopy(shape, x0, y0, ToSdl(c[0].color))) return true;
    SDL_Color tint = ToSdl(c[0].color);
    SDL_SetTextureColorMod(shape.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(shape.texture, tint.a);
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(renderer_, shape.texture, nullptr, &dst);
    CountDraw();
    return true;
}

void SdlRenderDevice::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    if (!vertices || vertexCount < 3) return;
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    if (texture && !t) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    auto& v = Scratch();
    v.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        v[i] = {{vertices[i].position.x, vertices[i].position.y}, ToSdl(vertices[i].color), {vertices[i].uv.x, vertices[i].uv.y}};
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    SDL_RenderGeometry(renderer_, t, v.data(), vertexCount, indices, indices ? indexCount : 0);
    CountDraw();
}

bool SdlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (previous) SDL_SetRenderTarget(renderer_, nullptr);
    w = width();
    h = height();
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    bool ok = w > 0 && h > 0 && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    if (previous) SDL_SetRenderTarget(renderer_, previous);
    if (!ok) rgba.clear();
    return ok;
}

// The screen's rows straight from the surface the software renderer draws into.
bool SdlRenderDevice::SaveScreen(std::vector<std::uint8_t>& pixels) {
    if (!directPolygons) return false;
    RasterTarget t;
    if (!BeginDirect(t)) return false;
    const std::size_t row = static_cast<std::size_t>(direct_->w) * 4, rows = static_cast<std::size_t>(direct_->h);
    pixels.resize(row * rows);
    for (std::size_t y = 0; y < rows; ++y) std::memcpy(&pixels[y * row], t.pixels + y * t.pitch, row);
    EndDirect();
    return true;
}

bool SdlRenderDevice::RestoreScreen(const std::vector<std::uint8_t>& pixels) {
    if (!directPolygons) return false;
    RasterTarget t;
    if (!BeginDirect(t)) return false;
    const std::size_t row = static_cast<std::size_t>(direct_->w) * 4, rows = static_cast<std::size_t>(direct_->h);
    const bool fits = pixels.size() == row * rows;
    if (fits)
        for (std::size_t y = 0; y < rows; ++y) std::memcpy(t.pixels + y * t.pitch, &pixels[y * row], row);
    EndDirect();
    return fits;
}

bool SdlRenderDevice::ReadTargetPixels(RenderTexture& target, std::vector<std::uint8_t>& rgba) {
    auto it = cache_.find(target.id());
    if (it == cache_.end() || !it->second.target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, it->second.texture);
    rgba.resize(static_cast<std::size_t>(it->second.width) * it->second.height * 4);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), it->second.width * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    return ok;
}

void SdlRenderDevice::Present() {
    if (target_) SetTarget(nullptr);  // a frame always ends on the screen
    if (!surface_) SDL_RenderPresent(renderer_);
    drawCalls = frameDraws_;
    frameDraws_ = 0;
    for (SDL_Texture* t : transient_) SDL_DestroyTexture(t);
    transient_.clear();
    ++frame_;
    Trim(variants_);
    Trim(shapes_);
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = Uncache(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
