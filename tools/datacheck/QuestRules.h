#pragma once
#include <string>

#include "game/data/AchievementInfo.h"

// Which quest definitions the quest kinds can count at all: a kind counts only some targets, each
// within some sources, and a stage quest only on a stage of the campaign.
namespace questrules {

// Empty when the definition can count; otherwise why it never will, naming the member at fault
// ("questTargetType", "sourceTargetType" or "sourceValue") before a colon.
std::string WhyNeverCounts(const AchievementInfo& quest, int campaignStages);

}  // namespace questrules
