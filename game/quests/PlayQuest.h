#pragma once
#include "game/quests/IQuest.h"

// Counts finished battles: plays or wins of one campaign stage, consecutive campaign wins, and the
// best number of Hell nights.
class PlayQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    // A stage already cleared at the target's difficulty completes its quest at once.
    void CalculateCompleteQuest();
    void HandleCompleteGame(engine::Component* sender, const EventParam& param);
    // Restart or quit from the pause popup breaks a run of consecutive wins.
    void HandleReplayGame(engine::Component* sender, const EventParam& param);

private:
    // One more when the battle was on the quest's stage.
    void ApplyStageRule();
};
