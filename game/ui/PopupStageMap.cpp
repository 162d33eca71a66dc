#include "game/ui/PopupStageMap.h"

HELLAS_REGISTER_COMPONENT(PopupStageMap, Panel)

void PopupStageMap::OpenStage(PopupStageMapData data) { mapData = std::move(data); }
