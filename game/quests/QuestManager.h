#pragma once
#include "game/frame/UnloadableSingleton.h"

// The achievement quests of the scene.
class QuestManager : public UnloadableSingleton<QuestManager> {
    HELLAS_COMPONENT(QuestManager)
public:
    // Drops the old quests and builds one per entry of the achievement table.
    void Init();
    int InitCount() const { return initCount_; }

private:
    int initCount_ = 0;
};
