#pragma once
#include "game/quests/IQuest.h"

// Counts the upgrades made in the unit view: talents of the hunter or the horse, or skills of one
// troop kind.
class UpgradeQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    // Both take the upgraded unit's saved record; any other parameter counts nothing.
    void HandleUpgradeTroopTalent(engine::Component* sender, const EventParam& param);
    void HandleUpgradeTroopSkill(engine::Component* sender, const EventParam& param);
};
