#pragma once
#include <cstdint>

#include "game/quests/IQuest.h"

// Counts what the player uses: magic books cast (or a campaign stage won without any), units
// wearing a costume set after a campaign win, and treasure chests opened.
class UseQuest : public IQuest {
public:
    void Init() override;
    std::string GetDescription() const override;

    void HandleStartGame(engine::Component* sender, const EventParam& param);
    void HandleUseMagicBook(engine::Component* sender, const EventParam& param);
    void HandleOpenChest(engine::Component* sender, const EventParam& param);
    void HandleCompleteGame(engine::Component* sender, const EventParam& param);

    // The books counted in the current battle; never saved.
    std::int32_t numberUsage = 0;

private:
    bool IsBookTarget() const;
    bool IsArtifactSource() const;
    // The cast book is the one the target names.
    bool IsCompare(const EventParam& param) const;
};
