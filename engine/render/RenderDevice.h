#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;
class RenderTexture;

// A corner of a drawn triangle, in device pixels (top-left origin) with texture coordinates 0..1.
struct Vertex {
    Vector2 position;
    Color color = Color::white;
    Vector2 uv;
};

// Where frames are drawn: a window, an image in memory, or nowhere. Coordinates here are the
// device's own, pixels from the top-left corner; the scene renderer turns the game's bottom-left
// screen points into them.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // The device in use; a null device (which draws nothing) when none was installed.
    static RenderDevice& Current();
    // Installs `device` (not owned); null goes back to the null device.
    static void SetCurrent(RenderDevice* device);

    virtual const char* name() const = 0;
    virtual bool isNull() const { return false; }
    // Size of the screen output in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Asks for a new output size; false when the device cannot change it.
    virtual bool Resize(int width, int height, bool fullScreen) = 0;
    virtual bool fullScreen() const { return false; }

    // Draws into `target` from now on; null is the screen.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual void Clear(const Color& color) = 0;
    // Limits drawing to `clip` (device pixels); null removes the limit.
    virtual void SetClip(const Rect* clip) = 0;
    virtual void FillRect(const Rect& rect, const Color& color) = 0;
    // `source` is in texture pixels; the image is turned `angle` degrees clockwise about the
    // centre of `dest`.
    virtual void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint, float angle,
                             bool flipX, bool flipY) = 0;
    // Triangles; `texture` may be null for flat colour.
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) = 0;
    // A quad as the two triangles (0, 1, 2) and (0, 2, 3); a device may draw it another way
    // that looks the same.
    virtual void DrawQuad(const Texture* texture, const Vertex (&corners)[4]);
    // A convex shape in one colour: `vertices[0]` inside it and the outline after it, drawn as a
    // fan of triangles from the first; a device may fill the outline another way that looks the
    // same. At most 64 outline points.
    virtual void DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount);

    // The screen's pixels, RGBA rows from the top.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // Keeps what the screen shows now in `pixels`, in the device's own layout, and puts it back
    // later, each at the cost of a copy; false (and nothing kept or put back) where the device
    // cannot (CanKeepScreen says whether it ever can), or when `pixels` was kept at another size.
    virtual bool CanKeepScreen() const { return false; }
    virtual bool SaveScreen(std::vector<std::uint8_t>& /*pixels*/) { return false; }
    virtual bool RestoreScreen(const std::vector<std::uint8_t>& /*pixels*/) { return false; }
    virtual void Present() = 0;
    // Counts of the last frame, for benchmarks and tests.
    std::uint64_t drawCalls = 0;
};

// Draws nothing; headless runs use it.
class NullRenderDevice final : public RenderDevice {
public:
    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    bool Resize(int, int, bool) override { return false; }
    void SetTarget(RenderTexture*) override {}
    void Clear(const Color&) override {}
    void SetClip(const Rect*) override {}
    void FillRect(const Rect&, const Color&) override {}
    void DrawTexture(const Texture&, const Rect&, const Rect&, const Color&, float, bool, bool) override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int) override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    void Present() override {}
};

}  // namespace engine
