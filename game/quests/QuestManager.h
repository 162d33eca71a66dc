#pragma once
#include "game/frame/UnloadableSingleton.h"

// The achievement quests of the scene.
class QuestManager : public UnloadableSingleton<QuestManager> {
    HELLAS_COMPONENT(QuestManager)
public:
    // Counted only: no quest kinds exist yet, so no achievement quests are built.
    void Init();
    int InitCount() const { return initCount_; }

private:
    int initCount_ = 0;
};
