/*
 * Brings the balances, counts and levels of a loaded player record back into range, in place, and
 * reports each value it had to move. HoldLoaded makes a short-lived object that borrows the file
 * name and the caller's error list, and Walk goes from the top-level balances down through the
 * nested records. Each number reaches Hold by reference, with its limits and a member path built
 * from the file's own keys. Parts the record lacks are skipped, not created, and an out-of-range
 * value never stops the walk.
 */
#include "game/data/SavedRanges.h"

#include <utility>

#include "game/data/PlayerRoammingData.h"
#include "game/frame/ConfigConstants.h"

namespace {

// "a.b", "a[2]": a member path as the loader's errors write it.
std::string Member(const std::string& parent, const std::string& key) { return parent + "." + key; }
std::string Entry(const std::string& list, std::size_t index) { return list + "[" + std::to_string(index) + "]"; }

}  // namespace

// Looks the member up by its C++ name and returns its file key. A member without a key of its own,
// or a name the type does not know, gives the name itself, so a message still has a path to show.
// For dayReceived, registered under "01", the path ends in "01".
std::string SavedRanges::Key(const engine::TypeInfo& type, const char* name) {
    const engine::FieldInfo* field = type.FindField(name);
    return field && !field->jsonKey.empty() ? field->jsonKey : std::string(name);
}

template <class T>
void SavedRanges::Hold(const std::string& member, T& value, std::int64_t lo, std::int64_t hi) {
    const std::int64_t was = value;
    const std::int64_t held = was < lo ? lo : was > hi ? hi : was;
    if (held == was) return;
    value = static_cast<T>(held);
    errors_.push_back(file_ + ": " + member + ": " + std::to_string(was) + " is " + (was < lo ? "below " : "above ") +
                      std::to_string(was < lo ? lo : hi) + ", held to " + std::to_string(held));
}

// The temporary keeps references to `file` and `errors`, which is enough because the walk ends
// within this statement. Messages are appended, so errors already in the list stay.
void SavedRanges::HoldLoaded(PlayerRoammingData& record, const std::string& file, std::vector<std::string>& errors) {
    SavedRanges(file, errors).Walk(record);
}

void SavedRanges::Walk(PlayerRoammingData& record) {
    const engine::TypeInfo& player = PlayerRoammingData::StaticType();
    // Pairs each C++ name with a pointer into the record, so the loop below writes to the record
    // itself. A new top-level balance needs a line here to be held on loading.
    const std::pair<const char*, std::int32_t*> counts[] = {
        {"money", &record.money},
        {"exp", &record.exp},
        {"talentPoint", &record.talentPoint},
        {"treasureChest", &record.treasureChest},
        {"treasureChestStarPoint", &record.treasureChestStarPoint},
        {"tutorialCheckpoint", &record.tutorialCheckpoint},
    };
    for (const auto& [name, value] : counts) Hold(Key(player, name), *value, 0, kMax);
    if (record.magicBookQtt)
        for (std::size_t i = 0; i < record.magicBookQtt->size(); ++i)
            Hold(Entry(Key(player, "magicBookQtt"), i), (*record.magicBookQtt)[i], 0, kMax);

    if (record.units) {
        const engine::TypeInfo& unitType = UnitRoammingData::StaticType();
        for (std::size_t u = 0; u < record.units->size(); ++u) {
            UnitRoammingData* unit = (*record.units)[u].get();
            // An empty slot is passed over but still counts in `u`, so the path of a later unit
            // keeps its true position in the file.
            if (!unit) continue;
            const std::string at = Entry(Key(player, "units"), u);
            // A talent's own cap is on its template; below 0 a talent takes from the unit.
            if (unit->talentLevels)
                for (std::size_t i = 0; i < unit->talentLevels->size(); ++i)
                    Hold(Entry(Member(at, Key(unitType, "talentLevels")), i), (*unit->talentLevels)[i], 0, kMax);
            // Skill levels stop at LimitLevelSkill, the level at which IsSkillMaxLevel answers
            // true, whereas talents above are bounded only by kMax.
            if (unit->enhanceSkillLevels)
                for (std::size_t i = 0; i < unit->enhanceSkillLevels->size(); ++i)
                    Hold(Entry(Member(at, Key(unitType, "enhanceSkillLevels")), i), (*unit->enhanceSkillLevels)[i], 0,
                         ConfigConstants::LimitLevelSkill);
        }
    }

    if (AnalyticsRoamingData* analytics = record.analytics.get()) {
        const engine::TypeInfo& type = AnalyticsRoamingData::StaticType();
        const std::string at = Key(player, "analytics");
        Hold(Member(at, Key(type, "timeStartGameSeconds")), analytics->timeStartGameSeconds, 0, kLatestSeconds);
        Hold(Member(at, Key(type, "numberShowRewardAdComplete")), analytics->numberShowRewardAdComplete, 0, kMax);
        Hold(Member(at, Key(type, "numberShowInterAdComplete")), analytics->numberShowInterAdComplete, 0, kMax);
        if (BattleStaticsData* plays = analytics->campaignStatics.get()) {
            const engine::TypeInfo& playsType = BattleStaticsData::StaticType();
            const std::string playsAt = Member(at, Key(type, "campaignStatics"));
            // The pairs are copied but hold pointers to the maps, so the counts changed below are
            // those in the record. `*map` tests whether a map is present and `**map` is the map
            // itself; its stage number becomes the last part of the path.
            for (auto [name, map] : {std::pair{"normalBattleStatics", &plays->normalBattleStatics},
                                     std::pair{"easyBattleStatics", &plays->easyBattleStatics},
                                     std::pair{"hardBattleStatics", &plays->hardBattleStatics}}) {
                if (!*map) continue;
                for (auto& [stage, count] : **map)
                    Hold(Member(Member(playsAt, Key(playsType, name)), std::to_string(stage)), count, 0, kMax);
            }
        }
    }

    if (MapUserRomaingData* map = record.mapUserRomaingData.get()) {
        const engine::TypeInfo& type = MapUserRomaingData::StaticType();
        const std::string at = Key(player, "mapUserRomaingData");
        Hold(Member(at, Key(type, "bestScoreOlumpusMode")), map->bestScoreOlumpusMode, 0, kMax);
        Hold(Member(at, Key(type, "bestScoreHellMode")), map->bestScoreHellMode, 0, kMax);
        if (map->coinRemainOlympusMode)
            for (auto& [stage, coins] : *map->coinRemainOlympusMode)
                Hold(Member(Member(at, Key(type, "coinRemainOlympusMode")), std::to_string(stage)), coins, 0, kMax);
    }

    // The upper limit is the number IsReceivedAllReward compares with, so a larger saved day is
    // reduced to "everything claimed" and stays claimed.
    if (SevenDayRewardRoamingData* days = record.sevenDayReward.get())
        Hold(Member(Key(player, "sevenDayReward"), Key(SevenDayRewardRoamingData::StaticType(), "dayReceived")),
             days->dayReceived, 0, ConfigConstants::SevenDayRewardLimitDay);

    if (AdUserRoammingData* ads = record.adUserRoammingData.get()) {
        const engine::TypeInfo& type = AdUserRoammingData::StaticType();
        const std::string at = Key(player, "adUserRoammingData");
        Hold(Member(at, Key(type, "numberWatchAdDailyRewardRemain")), ads->numberWatchAdDailyRewardRemain, 0,
             ConfigConstants::LimitNumberWatchAdDailyReward);
        Hold(Member(at, Key(type, "numberWatchAdPlayRemain")), ads->numberWatchAdPlayRemain, 0,
             ConfigConstants::LimitNumberWatchAdPlay);
    }

    // Both the quest record and its list must be present. Empty entries inside the list are
    // skipped as empty units are.
    if (QuestUserRoamingData* quests = record.questUserRoamingData.get(); quests && quests->quests) {
        const std::string at = Member(Key(player, "questUserRoamingData"), Key(QuestUserRoamingData::StaticType(), "quests"));
        for (std::size_t i = 0; i < quests->quests->size(); ++i)
            if (QuestUserItem* quest = (*quests->quests)[i].get())
                Hold(Member(Entry(at, i), Key(QuestUserItem::StaticType(), "quantity")), quest->quantity, 0, kMax);
    }
}
