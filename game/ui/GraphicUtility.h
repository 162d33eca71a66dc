#pragma once
#include <cstdint>

#include "game/defs/GraphicSetingType.h"

struct GraphicUtility {
    // The native screen size, taken on the first call (again while either is 0) and kept for
    // the process, so a level applied later is measured from it and not from a lowered size.
    static inline std::int32_t width = 0;
    static inline std::int32_t height = 0;

    // HIGHT: the native size, quality 2; NORMAL: 0.85 of it, quality 1; LOW: 0.7 of it,
    // quality 0 (each side truncated). Any other value changes nothing. The window is the
    // player's to size, so it is neither resized nor made full screen: the level's size is kept
    // as the render size for the renderer to read.
    static void SetGraphicResolution(GraphicSetingType type);
    static int QualityLevel();
    static float ResolutionScale() { return resolutionScale_; }
    static std::int32_t RenderWidth() { return renderWidth_; }
    static std::int32_t RenderHeight() { return renderHeight_; }
    // As a new process starts: no native size taken, the full level.
    static void Reset();

private:
    static inline float resolutionScale_ = 1.0f;
    static inline std::int32_t renderWidth_ = 0;
    static inline std::int32_t renderHeight_ = 0;
};
