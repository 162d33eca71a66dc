#pragma once
#include <string>

class AchievementInfo;

// The description of a quest definition: its term translated, then filled in with the numbers
// its kind shows (the target count, the stage, the skill level). One table for every kind, so
// the texts of the quest tables and the code agree in one place.
class QuestDescription {
public:
    static std::string Get(const AchievementInfo& info);
};
