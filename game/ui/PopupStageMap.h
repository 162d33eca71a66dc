#pragma once
#include <functional>
#include <vector>

#include "game/data/BaseItem.h"
#include "game/frame/DifficultyType.h"
#include "game/ui/Panel.h"

// What the map hands the stage popup: the stage (1-based) and how to start it.
struct PopupStageMapData {
    int Level = 0;
    std::function<void(DifficultyType)> OnClickPlay;
    std::function<void(DifficultyType)> OnClickPlayAds;
};

// The stage popup: three difficulty rows with their stars and rewards, Play, and Play with a
// video for a reward. It starts nothing itself: the chosen difficulty goes to the opener's calls.
class PopupStageMap : public Panel {
    HELLAS_COMPONENT(PopupStageMap)
public:
    static void Reflect(engine::TypeBuilder<PopupStageMap>&) {}

    void OpenStage(PopupStageMapData data);
    const PopupStageMapData& MapData() const { return mapData; }
    DifficultyType difficultySelected = DifficultyType::EASY;

protected:
    PopupStageMapData mapData;
};
