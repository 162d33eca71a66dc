/*
 * Plays a chosen stage in the real "Battle" scene and hands back its controller once the intro
 * card is closed. The choice of stage travels through static indices on BattlefieldController, so
 * they are written before the scene loads and put back to -1 in TearDown. The player's record and
 * the object cache are dropped both before and after a test, so neither carries over.
 */
#include "harness/ShippedBattleFixture.h"

#include "engine/render/Screen.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/defs/DifficultyType.h"

namespace hellas::test {

void ShippedBattleFixture::SetUp() {
    EngineFixture::SetUp();
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    engine::Screen::SetResolution(screenWidth, screenHeight, false);
}

void ShippedBattleFixture::TearDown() {
    engine::Screen::SetResolution(1920, 1080, false);
    BattlefieldController::ModeIndex = BattlefieldController::StageIndex = BattlefieldController::DifficultyIndex = -1;
    BaseData::Instance().objectDataCache.ClearCache();
    DataUtility::Unload();
    EngineFixture::TearDown();
}

BattlefieldController* ShippedBattleFixture::OpenShipped(GameModeType mode, int stage, double seconds) {
    BattlefieldController::ModeIndex = static_cast<int>(mode);
    BattlefieldController::StageIndex = stage;
    BattlefieldController::DifficultyIndex = static_cast<int>(mode == GameModeType::Olympus ? DifficultyType::NONE
                                                                                              : DifficultyType::NORMAL);
    if (!LoadScene("Battle")) return nullptr;
    // Waits at most 60 * 20 = 1200 frames for the card, so a stage that never shows one ends in
    // null instead of a hang.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        auto* intro = FindObject<PopupStageIntro>(true);
        if (intro && intro->gameObject()->activeInHierarchy() && intro->buttonClose) {
            intro->buttonClose->onClick.Invoke();
            StepSeconds(seconds);
            return BattlefieldController::Instance();
        }
    }
    return nullptr;
}

}  // namespace hellas::test
