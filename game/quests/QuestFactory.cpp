#include <string>

#include "game/frame/Log.h"
#include "game/quests/BuildQuest.h"
#include "game/quests/KillQuest.h"
#include "game/quests/PlayQuest.h"
#include "game/quests/QuestManager.h"

std::unique_ptr<IQuest> QuestManager::GetQuest(QuestType questType) {
    switch (questType) {
        case QuestType::Build: return std::make_unique<BuildQuest>();
        case QuestType::Upgrade: return nullptr;
        case QuestType::Kill: return std::make_unique<KillQuest>();
        case QuestType::Complete: return std::make_unique<PlayQuest>();
        case QuestType::Use: return nullptr;
        case QuestType::Count: return nullptr;
        case QuestType::Unlock: return nullptr;
    }
    Log::Error("[Quest] Not implement: " + std::to_string(static_cast<std::int32_t>(questType)));
    return nullptr;
}
