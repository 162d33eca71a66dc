#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The drawn frame's pixels, for screenshots and recordings. Read them after the frame is drawn
// and before it is shown (an end-of-frame routine): afterwards the back buffer is undefined.
class ScreenCapture {
public:
    // RGB rows from the top, 3 bytes a pixel.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
    };

    // The rectangle (x, y, width, height) of the screen in the game's screen points (origin
    // bottom-left), cut to the drawn frame; false with `error` filled when nothing can be read
    // (no frame, or a rectangle wholly outside it).
    static bool Read(int x, int y, int width, int height, Image& out, std::string* error = nullptr);
    static bool WritePng(const Image& image, const std::string& file, std::string* error = nullptr);
};

}  // namespace engine
