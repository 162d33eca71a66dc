/*
 * Turns a graphics level into a quality level and a render size, computed from the native screen
 * size and kept in static fields for others to read. Nothing here resizes the screen itself.
 */
#include "game/ui/GraphicUtility.h"

#include "engine/render/Screen.h"

namespace {

// In whole percent, so 0.85 of 2340 is 1989 and not the 1988 a binary fraction truncates to.
std::int32_t Share(std::int32_t size, std::int64_t percent) {
    // The product is formed in 64 bits, so a large side cannot overflow before the division; 70
    // percent of 1080 gives 756.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(size) * percent / 100);
}

}  // namespace

void GraphicUtility::SetGraphicResolution(GraphicSetingType type) {
    if (width == 0 || height == 0) {
        width = engine::Screen::width();
        height = engine::Screen::height();
    }
    int quality = 0;
    int percent = 100;
    switch (type) {
    case GraphicSetingType::HIGHT: percent = 100; quality = 2; break;
    case GraphicSetingType::NORMAL: percent = 85; quality = 1; break;
    case GraphicSetingType::LOW: percent = 70; quality = 0; break;
    // Leaves before the scale, render size and quality are touched.
    default: return;
    }
    resolutionScale_ = static_cast<float>(percent) / 100.0f;
    renderWidth_ = Share(width, percent);
    renderHeight_ = Share(height, percent);
    engine::QualitySettings::SetQualityLevel(quality);
}

int GraphicUtility::QualityLevel() { return engine::QualitySettings::GetQualityLevel(); }

void GraphicUtility::Reset() {
    width = 0;
    height = 0;
    resolutionScale_ = 1.0f;
    // The render size reads 0 until a level is applied again.
    renderWidth_ = 0;
    renderHeight_ = 0;
    engine::QualitySettings::SetQualityLevel(2);
}
