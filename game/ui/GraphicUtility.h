#pragma once
#include "game/ui/GraphicSetingType.h"

struct GraphicUtility {
    // Any value outside the three settings changes nothing.
    static void SetGraphicResolution(GraphicSetingType type);
    static int QualityLevel() { return qualityLevel_; }
    static float ResolutionScale() { return resolutionScale_; }

private:
    static inline int qualityLevel_ = 2;
    static inline float resolutionScale_ = 1.0f;
};
