/*
 * Opens the real battle scene on a stage record chosen by the test. SetUp points the resources at
 * a private copy, OpenStage plants the record in the shared data cache and selects it through the
 * controller's static indices, and TearDown undoes the cache and the indices, since both outlive a
 * single test.
 */
#include "harness/BattleSceneFixture.h"

#include <filesystem>
#include <typeinfo>

#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/data/BaseData.h"
#include "game/frame/PathObjectConstants.h"

namespace hellas::test {

void BattleSceneFixture::SetUp() {
    EngineFixture::SetUp();
    namespace fs = std::filesystem;
    resources = std::make_unique<TempDir>();
    // A copy: the resources refuse files that resolve outside their root.
    fs::copy(GameResources(), resources->path(), fs::copy_options::recursive);
    // Written after the copy, because fs::copy without an overwrite option throws when a file
    // already exists at its target.
    resources->Write("Scenes/Level_02.scene", R"({"objects": [
  {"name": "EnvCamera", "components": [{"$type": "Camera"}]},
  {"name": "EnvRock", "components": [{"$type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "EnvDecor", "components": []}
]})");
    UseResources(resources->path());
    // Records cached from an earlier resources root would otherwise be served in place of those
    // under the new one.
    BaseData::Instance().objectDataCache.ClearCache();
}

void BattleSceneFixture::TearDown() {
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    BaseData::Instance().objectDataCache.ClearCache();
    EngineFixture::TearDown();
}

// Returns a copy, so a test can change the record without touching the cached one. If the record
// cannot be loaded, the result is a default one.
StageScenarioScriptableObject BattleSceneFixture::ShippedStage() {
    auto shipped = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
        PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, 1), false);
    return shipped ? *shipped : StageScenarioScriptableObject{};
}

BattlefieldController* BattleSceneFixture::OpenStage(const StageScenarioScriptableObject& stage, int index,
                                                     DifficultyType difficulty) {
    BaseData::BaseObjectCache::Entry entry;
    // The cache holds its own copy, so later changes to the caller's stage have no effect on the
    // battle.
    entry.object = std::make_shared<StageScenarioScriptableObject>(stage);
    entry.kind = typeid(StageScenarioScriptableObject);
    entry.recordType = &StageScenarioScriptableObject::StaticType();
    // The key is built from the same difficulty and index as the statics below, so the battle's
    // lookup meets this entry. Any record already cached there is replaced.
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign(
        PathObjectConstants::GetCampaignStage(difficulty, index), entry);
    BattlefieldController::ModeIndex = 0;
    BattlefieldController::StageIndex = index;
    BattlefieldController::DifficultyIndex = static_cast<int>(difficulty);
    if (!LoadScene("Battle")) return nullptr;
    Step(1);
    return BattlefieldController::Instance();
}

// Looks before each step, so an intro that is already up costs no frame. The search can also
// return a popup that is still hidden, hence the check on activeInHierarchy.
bool BattleSceneFixture::StepUntilIntro(int frames) {
    for (int i = 0; i < frames; ++i) {
        auto* popup = FindObject<PopupStageIntro>(true);
        if (popup && popup->gameObject()->activeInHierarchy()) return true;
        Step(1);
    }
    return false;
}

}  // namespace hellas::test
