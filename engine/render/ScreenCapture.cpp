/*
 * Copies a rectangle of the current device's frame into a packed RGB image and saves such images
 * as PNG. Read fetches the whole frame at 4 bytes a pixel and keeps only the overlap, so the
 * result, which WritePng accepts as it is, can be smaller than asked.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/RenderDevice.h"
#include "engine/render/PngWriter.h"

namespace engine {

bool ScreenCapture::Read(int x, int y, int width, int height, Image& out, std::string* error) {
    // A failed read leaves an empty image, not the caller's earlier pixels.
    out = Image{};
    std::vector<std::uint8_t> rgba;
    int frameW = 0, frameH = 0;
    if (!RenderDevice::Current().ReadPixels(rgba, frameW, frameH) || frameW <= 0 || frameH <= 0 ||
        rgba.size() < static_cast<std::size_t>(frameW) * frameH * 4) {
        if (error) *error = "the frame cannot be read back";
        return false;
    }
    // A rectangle larger than the window would read past the frame's memory.
    const int x0 = std::clamp(x, 0, frameW), x1 = std::clamp(x + std::max(width, 0), 0, frameW);
    const int y0 = std::clamp(y, 0, frameH), y1 = std::clamp(y + std::max(height, 0), 0, frameH);
    // A zero or negative size also ends here: it counts as 0, so both edges meet.
    if (x1 <= x0 || y1 <= y0) {
        if (error) *error = "the rectangle lies outside the " + std::to_string(frameW) + "x" + std::to_string(frameH) + " frame";
        return false;
    }
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    // Device rows run from the top; the rectangle's y from the bottom.
    const int topRow = frameH - y1;
    // In a 1080-row frame, y 100 and height 200 give y1 300 and topRow 780, so rows 780 to 979 are
    // copied.
    for (int r = 0; r < out.height; ++r) {
        const std::uint8_t* src = &rgba[(static_cast<std::size_t>(topRow + r) * frameW + x0) * 4];
        std::uint8_t* dst = &out.rgb[static_cast<std::size_t>(r) * out.width * 3];
        // Alpha, the fourth source byte, is dropped.
        for (int c = 0; c < out.width; ++c, src += 4, dst += 3) std::memcpy(dst, src, 3);
    }
    return true;
}

bool ScreenCapture::WritePng(const Image& image, const std::string& file, std::string* error) {
    if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        if (error) *error = "the image is empty";
        return false;
    }
    return WritePixelsPng(image.rgb.data(), image.width, image.height, 3, image.width * 3, file, error);
}

}  // namespace engine
