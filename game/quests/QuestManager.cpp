#include "game/quests/QuestManager.h"

HELLAS_REGISTER_COMPONENT(QuestManager, engine::Component)

void QuestManager::Init() {
    // The quest kinds and their bus counting come with the quest engine; there is nothing to
    // bind before it, so the scene simply has no achievement quests yet.
    ++initCount_;
}
