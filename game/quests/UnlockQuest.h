#pragma once
#include "game/quests/IQuest.h"

// Counts what the player's record holds: units owning a costume set, or skills of one unit kind
// at a level. Recounted from the record at Init and after every unlock or skill upgrade.
class UnlockQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    void RefreshArtifactData();
    void RefreshUpgradeSkill();
    // Any unlock or upgrade recounts, whatever was unlocked or upgraded.
    void HandleUnlockArtifact(engine::Component* sender, const EventParam& param);
    void HandleUpgradeTroopSkill(engine::Component* sender, const EventParam& param);
};
