/*
 * Builds the quests from the achievement table, ties each to the player's saved item and reacts
 * when one completes. A quest is bound with SetData first, and only incomplete ones get the
 * callback and Init, so finished quests stay in the list without listening. HandleOnComplete
 * passes the result to the platform service and asks for a save.
 */
#include "game/quests/QuestManager.h"

#include "game/battle/BattlefieldController.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameServicesWrapper.h"

HELLAS_REGISTER_COMPONENT(QuestManager, engine::Component)

void QuestManager::Awake() {
    UnloadableSingleton::Awake();
    // A duplicate about to be removed must not build a second set of listening quests.
    if (IsRemovedDuplicate()) return;
    Init();
}

void QuestManager::Init() {
    for (const auto& quest : quests) {
        quest->OnComplete = nullptr;
        quest->RemoveEvent();
    }
    quests.clear();

    const std::string path = PathObjectConstants::GetAchievementData();
    auto table = BaseData::Instance().GetDataFromResources<AchievementScriptableObject>(path, true);
    if (!table) {
        Log::Error("[Quest] Missing \"" + path + "\": no achievements this scene");
        return;
    }
    QuestUserRoamingData& saved = DataUtility::RoammingData().QuestUserRoamingData();
    for (const AchievementInfo& info : table->Achievements()) {
        std::shared_ptr<QuestUserItem> item = saved.GetOrCreateQuestItem(info.id);
        std::unique_ptr<IQuest> quest = GetQuest(info.questType);
        if (!quest) continue;
        quest->SetData(item, info);
        if (!quest->Complete()) {
            // Set before Init, because Init may already fill the count, as PlayQuest does for a
            // cleared stage.
            quest->OnComplete = [this](IQuest& done) { HandleOnComplete(done); };
            quest->Init();
        }
        quests.push_back(std::move(quest));
    }
}

void QuestManager::HandleOnComplete(IQuest& quest) {
    GameServicesWrapper* services = GameServicesWrapper::Instance();
    // The pause flag is set only when the service reports an unlock; the save is requested either
    // way.
    if (services && services->UnlockAchievementIfNeeded(quest.Complete(), quest.Identifier()))
        BattlefieldController::needSaveWhenPause = true;
    DataUtility::RequestSaveRoamingData(true);
}
