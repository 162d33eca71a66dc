#pragma once
#include "game/quests/IQuest.h"

// Counts across battles: the best Hell night reached, or the coins collected in Olympus battles.
class CountQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    void HandleCompleteGame(engine::Component* sender, const EventParam& param);

private:
    bool IsHellNights() const;
    bool IsOlympusGold() const;
};
