#include "game/ui/GraphicUtility.h"

void GraphicUtility::SetGraphicResolution(GraphicSetingType type) {
    // The window applies the scale and quality once it can resize; the choice is kept here.
    switch (type) {
    case GraphicSetingType::HIGHT: resolutionScale_ = 1.0f; qualityLevel_ = 2; break;
    case GraphicSetingType::NORMAL: resolutionScale_ = 0.85f; qualityLevel_ = 1; break;
    case GraphicSetingType::LOW: resolutionScale_ = 0.7f; qualityLevel_ = 0; break;
    default: break;
    }
}
