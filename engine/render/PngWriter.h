#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Writes rows of `width` x `height` pixels from the top, 3 (RGB) or 4 (RGBA) bytes each and
// `pitch` bytes apart, as a PNG file; false with `error` filled when it cannot.
bool WritePixelsPng(const std::uint8_t* pixels, int width, int height, int channels, int pitch,
                    const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
