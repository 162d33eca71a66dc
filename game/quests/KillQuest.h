#pragma once
#include "game/quests/IQuest.h"

// Counts, within one battle, enemy deaths: in Hell, the gods of Olympus, or campaign kills dealt
// by the steered troop of one kind.
class KillQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    void HandleStartGame(engine::Component* sender, const EventParam& param);
    // A death as the victim posts it; one death of a steered troop's blow posts it twice, once
    // with the killer.
    void HandleTroopKill(engine::Component* sender, const EventParam& param);
    void HandleTroopSelectedKill(engine::Component* sender, const EventParam& param);

private:
    void HandleTroopDead(engine::Component* sender, const EventParam& param, bool steeredPost);
};
