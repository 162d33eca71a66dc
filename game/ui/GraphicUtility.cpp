#include "game/ui/GraphicUtility.h"

#include "engine/render/Screen.h"

void GraphicUtility::SetGraphicResolution(GraphicSetingType type) {
    int quality = 0;
    switch (type) {
    case GraphicSetingType::HIGHT: resolutionScale_ = 1.0f; quality = 2; break;
    case GraphicSetingType::NORMAL: resolutionScale_ = 0.85f; quality = 1; break;
    case GraphicSetingType::LOW: resolutionScale_ = 0.7f; quality = 0; break;
    default: return;
    }
    engine::QualitySettings::SetQualityLevel(quality);
}

int GraphicUtility::QualityLevel() { return engine::QualitySettings::GetQualityLevel(); }
