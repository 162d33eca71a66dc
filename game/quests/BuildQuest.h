#pragma once
#include "game/quests/IQuest.h"

// Counts, within one battle, the player castle's population or its living troops of one kind.
class BuildQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    void HandleStartGame(engine::Component* sender, const EventParam& param);
    void HandleBuildTroop(engine::Component* sender, const EventParam& param);
    void HandlePopulationChange(engine::Component* sender, const EventParam& param);
};
