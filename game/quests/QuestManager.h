#pragma once
#include <memory>
#include <vector>

#include "game/frame/UnloadableSingleton.h"
#include "game/quests/IQuest.h"

// The achievement quests of the scene, built from "AchievementData" on the player's saved items.
class QuestManager : public UnloadableSingleton<QuestManager> {
    HELLAS_COMPONENT(QuestManager)
public:
    using QuestList = std::vector<std::unique_ptr<IQuest>>;

    // A new quest of that kind with no data bound; none (logged) for a kind this game lacks.
    static std::unique_ptr<IQuest> GetQuest(QuestType questType);

    // (Re)builds the quests: the previous set stops listening first.
    void Init();
    // In table order, complete ones included.
    const QuestList& Quests() const { return quests; }
    // Added to every incomplete quest: the platform unlock, then a save.
    void HandleOnComplete(IQuest& quest);

protected:
    // Built on waking, so a battle scene's quests hear the battle's first StarGame.
    void Awake() override;

private:
    QuestList quests;
};
