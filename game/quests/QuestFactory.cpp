/*
 * Maps a quest type to a new quest object owned by the caller; a new quest type has to be added to
 * this switch.
 */
#include <string>

#include "game/frame/Log.h"
#include "game/quests/BuildQuest.h"
#include "game/quests/CountQuest.h"
#include "game/quests/KillQuest.h"
#include "game/quests/PlayQuest.h"
#include "game/quests/QuestManager.h"
#include "game/quests/UnlockQuest.h"
#include "game/quests/UpgradeQuest.h"
#include "game/quests/UseQuest.h"

std::unique_ptr<IQuest> QuestManager::GetQuest(QuestType questType) {
    switch (questType) {
        case QuestType::Build: return std::make_unique<BuildQuest>();
        case QuestType::Upgrade: return std::make_unique<UpgradeQuest>();
        case QuestType::Kill: return std::make_unique<KillQuest>();
        case QuestType::Complete: return std::make_unique<PlayQuest>();
        case QuestType::Use: return std::make_unique<UseQuest>();
        case QuestType::Count: return std::make_unique<CountQuest>();
        case QuestType::Unlock: return std::make_unique<UnlockQuest>();
    }
    // Reached by a value that no case lists, such as an unknown number from a table; the caller
    // must test for the null that follows.
    Log::Error("[Quest] Not implement: " + std::to_string(static_cast<std::int32_t>(questType)));
    return nullptr;
}
