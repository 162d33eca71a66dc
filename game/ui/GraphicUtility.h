#pragma once
#include "game/defs/GraphicSetingType.h"

struct GraphicUtility {
    // HIGHT: full resolution, quality 2; NORMAL: 0.85 of it, quality 1; LOW: 0.7 of it,
    // quality 0. Any other value changes nothing. The quality level is applied; the window is
    // the player's to size, so the resolution share is kept for the renderer to read and the
    // window is neither resized nor made full screen.
    static void SetGraphicResolution(GraphicSetingType type);
    static int QualityLevel();
    static float ResolutionScale() { return resolutionScale_; }

private:
    static inline float resolutionScale_ = 1.0f;
};
