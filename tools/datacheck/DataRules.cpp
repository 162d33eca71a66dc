/*
 * Checks the raw JSON of assets, unit stats files, prefabs and scenes against tables of rules, so
 * it can see absent and null members that a loaded object would hide behind a default. The tables
 * name a kind of record and a member path, and state which members it carries, what range a number
 * keeps, how long a list is and which texts are language terms. Rules first collects every record
 * it can read, then walks the tables over each of them, and last looks up terms in the language
 * tables. Records point into parsed documents that Rules owns, so they are valid only while it
 * lives. Check is the entry point and appends what it finds to the caller's list.
 */
#include "DataRules.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/ConvertData.h"
#include "game/data/HellModeScriptableObject.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/data/StatValue.h"
#include "game/data/UnitBattleStats.h"
#include "game/data/WaveScenario.h"
#include "game/defs/ArtifactType.h"
#include "game/defs/ItemType.h"
#include "game/defs/MagicBookType.h"
#include "game/defs/UnitEnums.h"
#include "game/frame/ConfigConstants.h"

namespace datarules {
namespace {

// Seconds of a battle, counts of troops and food, and money: generous bounds that catch a sign or
// a digit too many, not a designer's tuning.
constexpr double kSeconds = 3600, kFood = 100000, kMoney = 10000000, kTroops = 1000;

// The members a record type reads, in the order of its Reflect() table: what the loader takes
// is what every file must carry.
template <class Record>
std::vector<const char*> MembersOf() {
    // The pointers refer to the jsonKey strings in the type's own field table, so that table has
    // to outlive the rules built from them.
    std::vector<const char*> keys;
    Record::StaticType().ForEachField([&](const engine::FieldInfo& field) {
        // A field without a JSON key is not read from a file under any name, so no file can be
        // asked to carry it.
        if (!field.jsonKey.empty()) keys.push_back(field.jsonKey.c_str());
    });
    return keys;
}

// Shared by the achievements and the event quests, which must both carry the whole list. It is
// written by hand, so unlike the MembersOf lists it does not follow a change of the record type.
const std::vector<const char*> kQuest = {"id",         "identifier",      "icon",          "name",
                                         "description", "rewards",        "questType",     "questTargetType",
                                         "sourceTargetType", "sourceValue", "count",       "requireMapUnlockedToShow"};
const std::vector<const char*> kItem = {"00", "01", "02"};  // id, quantity, type

// The kind is compared with the "$type" text of a record, so this must stay spelled as the files
// write it.
constexpr const char* kStage = "StageScenarioScriptableObject";

// The digits after "StageScenario_" in a stage file's name, when a '_' follows them.
std::string StageNumber(const std::string& file) {
    // For StageScenario_12_x.asset the scan starts at the 1, stops at the second underscore and
    // returns "12". StageScenario_12.asset gives an empty string, since a dot follows the digits.
    static const std::string prefix = "StageScenario_";
    const std::size_t at = file.find(prefix);
    if (at == std::string::npos) return {};
    // The cast keeps a char with a negative value out of isdigit, whose behaviour is undefined for
    // one.
    std::size_t end = at + prefix.size();
    while (end < file.size() && std::isdigit(static_cast<unsigned char>(file[end]))) ++end;
    // Rejects a name with no digit after the prefix, one that ends with the digits, and one where
    // something other than '_' follows. The length test has to come before file[end] is read.
    if (end == at + prefix.size() || end >= file.size() || file[end] != '_') return {};
    return file.substr(at + prefix.size(), end - at - prefix.size());
}

}  // namespace

// Each entry holds a kind, the path to the records within it and the keys those records must
// carry; an empty path means the record itself. Where MembersOf supplies the keys, a field newly
// added to a Reflect() table is demanded from every file at once, so the data has to gain it
// together with the code. The lists written by hand need their own edit.
const std::vector<Members>& MemberRules() {
    // Built on the first call and kept from then on, so the reflection tables are not asked for
    // during static initialisation.
    static const std::vector<Members> rules = {
        {kStage, "", MembersOf<StageScenarioScriptableObject>()},
        {kStage, "botTroopSet[]", MembersOf<BotTroopSet>()},
        {kStage, "waveScenarios[]", MembersOf<WaveScenario>()},
        {kStage, "bosses[]", MembersOf<LateGameBoss>()},
        {kStage, "battleBosses[]", MembersOf<LateGameBoss>()},
        {kStage, "bosses[].battleStats", MembersOf<UnitBattleStats>()},
        {kStage, "battleBosses[].battleStats", MembersOf<UnitBattleStats>()},
        {kStage, "playerTroopTalentTest[]", MembersOf<PlayerTroopTalent>()},
        {"TroopStats", "", MembersOf<CharacterDataSet>()},
        {"TroopStats", "battleStats", MembersOf<UnitBattleStats>()},
        {"TroopStats", "constStats", MembersOf<CharacterVisualStats>()},
        {"TroopStats", "hudStats", MembersOf<CharacterSubStats>()},
        {"CastleStats", "", MembersOf<MiscObjDataSet>()},
        {"CastleStats", "battleStats", MembersOf<UnitBattleStats>()},
        {"Talent", "", {"caption", "description", "limitedLevelUpgrade", "elements"}},
        {"Talent", "elements[]", {"typeOfBuff", "valuePerLevel", "valueIsPercent"}},
        {"GamePlayConfigScriptableObject", "", {"upgradeSkills"}},
        {"GamePlayConfigScriptableObject", "upgradeSkills[]", {"unitType", "upgradeSkills"}},
        {"GamePlayConfigScriptableObject", "upgradeSkills[].upgradeSkills[]", {"items", "limitEnhanceLevel", "canUpgradeSkill"}},
        {"GamePlayConfigScriptableObject", "upgradeSkills[].upgradeSkills[].items[].00[]", kItem},
        {"GodEquipmentScriptableObject", "", {"equipmentSets"}},
        {"GodEquipmentScriptableObject", "equipmentSets[]",
         {"equipment", "description", "fullEquipedDescription", "price", "vfxEquips", "stats"}},
        {"GodEquipmentScriptableObject", "equipmentSets[].stats[]", {"key", "value", "isPercent"}},
        {"MagicBookScriptableObject", "", MembersOf<MagicBookScriptableObject>()},
        {"MagicBookScriptableObject", "bookItems[]", MembersOf<MagicBookItem>()},
        {"MagicBookScriptableObject", "bookItems[].stats[]", MembersOf<StatValue>()},
        {"OlympusScriptaleObject", "", MembersOf<OlympusScriptaleObject>()},
        {"OlympusScriptaleObject", "stages[]", MembersOf<OlympusStage>()},
        {"OlympusScriptaleObject", "stages[].waveScenarios[]", MembersOf<WaveScenario>()},
        {"HellModeScriptableObject", "", MembersOf<HellModeScriptableObject>()},
        {"HellModeScriptableObject", "nights[]", MembersOf<HellModeNight>()},
        {"HellModeScriptableObject", "nights[].waves[]", MembersOf<WaveScenario>()},
        {"HellModeScriptableObject", "nightmareNight", MembersOf<HellModeNight>()},
        {"HellModeScriptableObject", "nightmareNight.waves[]", MembersOf<WaveScenario>()},
        {"RewardConfigScriptableObject", "",
         {"SevenDayCheckinRewards", "NewSevenDayCheckinRewards", "playAdsRewards", "dailyRewardsVideo"}},
        {"RewardConfigScriptableObject", "SevenDayCheckinRewards[].00[]", kItem},
        {"RewardConfigScriptableObject", "NewSevenDayCheckinRewards[].00[]", kItem},
        {"RewardConfigScriptableObject", "playAdsRewards.00[]", {"00", "01", "02", "10"}},
        {"RewardConfigScriptableObject", "dailyRewardsVideo[].00[]", {"00", "01", "02", "10"}},
        {"ChestConfigScriptableObject", "", {"icons", "treasureChests"}},
        {"ChestConfigScriptableObject", "treasureChests[]",
         {"baseChance", "luckyPointAdd", "luckyThreshold", "luckyChance", "items"}},
        {"ChestConfigScriptableObject", "treasureChests[].items[]", {"itemType", "minAmount", "maxAmount"}},
        {"AchievementScriptableObject", "", {"achievements"}},
        {"AchievementScriptableObject", "achievements[]", kQuest},
        {"AchievementScriptableObject", "achievements[].rewards.00[]", kItem},
        {"EventQuestsScriptableObject", "", {"m_dayQuestsData"}},
        {"EventQuestsScriptableObject", "m_dayQuestsData[]", {"id", "identifier", "eventQuests"}},
        {"EventQuestsScriptableObject", "m_dayQuestsData[].eventQuests[]", kQuest},
        {"EventQuestsScriptableObject", "m_dayQuestsData[].eventQuests[].rewards.00[]", kItem},
        {"TutorialScriptableObject", "", {"steps"}},
        {"TutorialScriptableObject", "steps[]",
         {"description", "awakeCondition", "waitPriorityObj", "delayedAwake", "delayedAppear", "targetButton",
          "backgroundOffset", "backgroundSizeAdd", "bodyPosition", "arrowAngle", "arrowStyle", "requiredClickTarget",
          "isPauseGame", "isCheckpoint"}},
    };
    return rules;
}

// Both ends of a range are allowed, unless the last value of an entry is true: then the lower
// bound itself is refused. The attack frequency of a stage may thus be 0.5 seconds but not 0,
// while goldBonus may be 0. The text is put into the message after "is out of range for", so it
// has to read on from there.
const std::vector<Range>& RangeRules() {
    // The lambda runs once, on the first call; the literal entries come first and the loops below
    // append the ones that repeat across several paths.
    static const std::vector<Range> rules = [] {
        std::vector<Range> r = {
            {kStage, "castleHitPoint", 0, 1000000, "hit points"},
            {kStage, "playerDefaultFoods", -1, kFood, "food, -1 for no fortress"},
            {kStage, "botDefaultFoods", 0, kFood, "food"},
            {kStage, "attackFrequencyMinTime", 0, kSeconds, "seconds", true},
            {kStage, "attackFrequencyMaxTime", 0, kSeconds, "seconds", true},
            {kStage, "spawnFrequencyMinTime", 0, kSeconds, "seconds", true},
            {kStage, "spawnFrequencyMaxTime", 0, kSeconds, "seconds", true},
            {kStage, "powerDiffThresholdToDef", 0, 1, "a share"},
            {kStage, "powerDiffThresholdToAtk", 0, 1, "a share"},
            {kStage, "botTroopSet[].spawnRate", 0, 1, "a chance"},
            {kStage, "botTroopSet[].spawnLimit", 0, kTroops, "a count"},
            {kStage, "botTroopSet[].mutationTalentRate", 0, 1, "a chance"},
            {kStage, "botTroopSet[].mutationSpellRate", 0, 1, "a chance"},
            {kStage, "goldBonus", 0, kMoney, "coins"},
            {kStage, "expBonus", 0, kMoney, "experience"},
            {kStage, "meatPositionChange", -100, 100, "a distance"},
            {kStage, "limitNumberTroop", 1, ConfigConstants::LimitNumberTroopBattle, "a troop limit"},
            {kStage, "numberDefensePerUnit", 1, ConfigConstants::LimitNumberTroopBattle, "a count"},
            {kStage, "limitNumberDefenseEnemy", 0, ConfigConstants::LimitNumberTroopBattle, "a limit"},
            {kStage, "numberDefenseAllyPerUnit", 1, ConfigConstants::LimitNumberTroopBattle, "a count"},
            {kStage, "limitNumberDefenseAlly", 0, ConfigConstants::LimitNumberTroopBattle, "a limit"},
            {kStage, "limitTimeBattleSeconds", 0, 86400, "seconds, 0 for no limit"},
            {kStage, "limitMeatBattle", 0, kFood, "food, 0 for no limit"},
            {kStage, "playerTroopTalentTest[].defaultLevels[]", 0, 10, "a talent level"},
            {"TroopStats", "hudStats.foodCost", 0, kFood, "food"},
            {"TroopStats", "hudStats.preparingDuration", 0, 600, "seconds"},
            {"TroopStats", "hudStats.populationSlots", 0, 255, "population slots"},
            {"TroopStats", "constStats.walkInjuredAdjust", 0, 10, "a speed factor"},
            {"TroopStats", "constStats.normalMoveAdjust", 0, 10, "a speed factor"},
            {"Hunting", "foodPerSec", 0, kFood, "food a second"},
            {"Hunting", "foodPerSecsLevels[]", 0, kFood, "food a second"},
            {"Talent", "limitedLevelUpgrade", 1, 10, "a talent's level cap"},
            {"Talent", "elements[].valuePerLevel", 0, 1000, "a gain per level", true},
            {"GamePlayConfigScriptableObject", "upgradeSkills[].upgradeSkills[].limitEnhanceLevel", 0,
             ConfigConstants::LimitLevelSkill, "an enhance level"},
            {"GodEquipmentScriptableObject", "equipmentSets[].price", 0, kMoney, "coins"},
            {"GodEquipmentScriptableObject", "equipmentSets[].stats[].value", 0, 1000, "a stat"},
            {"MagicBookScriptableObject", "bookItems[].price", 0, kMoney, "coins"},
            {"MagicBookScriptableObject", "bookItems[].firstCooldown", 0, kSeconds, "seconds"},
            {"MagicBookScriptableObject", "bookItems[].cooldown", 0, kSeconds, "seconds"},
            {"MagicBookScriptableObject", "bookItems[].stats[].value", 0, 1000, "a stat"},
            {"OlympusScriptaleObject", "stages[].coinPerDay", 1, kMoney, "coins"},
            {"OlympusScriptaleObject", "stages[].playerDefaultFood", 0, kFood, "food"},
            {"OlympusScriptaleObject", "stages[].iconOffsetX", -1000, 1000, "an offset"},
            {"HellModeScriptableObject", "playertFoods", 0, kFood, "food"},
            {"HellModeScriptableObject", "treasureRate", 0, 100, "a percent"},
            {"RewardConfigScriptableObject", "playAdsRewards.00[].10", 0, kMoney, "a drawing weight"},
            {"RewardConfigScriptableObject", "dailyRewardsVideo[].00[].10", 0, kMoney, "a drawing weight"},
            {"ChestConfigScriptableObject", "treasureChests[].baseChance", 0, 100, "a percent"},
            {"ChestConfigScriptableObject", "treasureChests[].luckyChance", 0, 100, "a percent"},
            {"ChestConfigScriptableObject", "treasureChests[].luckyPointAdd", -1000, 1000, "lucky points"},
            {"ChestConfigScriptableObject", "treasureChests[].luckyThreshold", 0, 100000, "lucky points"},
            {"ChestConfigScriptableObject", "treasureChests[].items[].minAmount", 1, kMoney, "an amount"},
            {"ChestConfigScriptableObject", "treasureChests[].items[].maxAmount", 1, kMoney, "an amount"},
            {"TutorialScriptableObject", "steps[].delayedAwake", 0, 60, "seconds"},
            {"TutorialScriptableObject", "steps[].delayedAppear", 0, 60, "seconds"},
            {"TutorialScriptableObject", "steps[].requiredClickTarget", 1, 100, "a click count"},
        };
        // A wave waits and pushes within a battle, with a mutation chance in percent.
        for (const char* kind : {kStage, "OlympusScriptaleObject", "HellModeScriptableObject"}) {
            // Each of the three kinds is crossed with all four paths, though a kind may not have
            // the member a path starts with. Such a rule does no harm: Visit finds no member of
            // that name and never calls back.
            for (const char* waves : {"waveScenarios[]", "stages[].waveScenarios[]", "nights[].waves[]",
                                      "nightmareNight.waves[]"}) {
                // One deque serves all passes of the loops because it is static. A deque also
                // leaves its earlier strings where they are when it grows, which a vector would
                // not, so the c_str() pointers already stored in rules stay valid.
                static std::deque<std::string> paths;  // the rules keep plain pointers
                for (auto [member, lo, hi, what] :
                     {std::tuple{".delayedSpawnTime", 0.0, kSeconds, "seconds"},
                      std::tuple{".delayedPushTime", 0.0, kSeconds, "seconds"},
                      std::tuple{".mutationRate100", 0.0, 100.0, "a percent"}}) {
                    // The string has to be in the deque before its pointer is taken. For example
                    // "nights[].waves[]" and ".mutationRate100" make
                    // "nights[].waves[].mutationRate100", held to 0 to 100.
                    paths.push_back(std::string(waves) + member);
                    r.push_back({kind, paths.back().c_str(), lo, hi, what});
                }
            }
        }
        // Boss stats in a stage, and every unit's own stats file.
        for (auto [kind, prefix] : {std::pair{kStage, "bosses[].battleStats."},
                                    std::pair{kStage, "battleBosses[].battleStats."},
                                    std::pair{"TroopStats", "battleStats."}, std::pair{"CastleStats", "battleStats."}}) {
            // Keeps the joined paths alive for the rules, in the same way as the deque for the
            // waves; being a static of another scope, it is a separate one.
            static std::deque<std::string> paths;
            for (auto [member, lo, hi, what] : {std::tuple{"hitPoint", 0.0, 10000000.0, "hit points"},
                                                std::tuple{"damageBlock", 0.0, 100000.0, "armour"},
                                                std::tuple{"attackDamage", 0.0, 1000000.0, "damage"},
                                                std::tuple{"attackRange", 0.0, 100.0, "a distance"},
                                                std::tuple{"sightRange", 0.0, 200.0, "a distance"},
                                                std::tuple{"baseAttackTime", 0.0, 60.0, "seconds"},
                                                std::tuple{"movementSpeed", 0.0, 50.0, "a speed"},
                                                std::tuple{"criticalChance", 0.0, 100.0, "a percent"},
                                                std::tuple{"reduceSpawnTimePercent", 0.0, 1.0, "a share"},
                                                std::tuple{"attackKillPercent", 0.0, 1.0, "a share"}}) {
                // Here the prefix brings the dot, not the member: "bosses[].battleStats." and
                // "hitPoint" make "bosses[].battleStats.hitPoint". A new prefix has to end with a
                // dot, or the path would name a member that does not exist and the rule would
                // quietly match nothing.
                paths.push_back(std::string(prefix) + member);
                r.push_back({kind, paths.back().c_str(), lo, hi, what});
            }
        }
        // These members sit on the boss entry itself, beside its battleStats, so they need paths
        // of their own and apply to stages only.
        for (const char* bosses : {"bosses[]", "battleBosses[]"}) {
            static std::deque<std::string> paths;
            for (auto [member, lo, hi, what] : {std::tuple{".autoSpeelChance", 0.0, 100.0, "a percent"},
                                                std::tuple{".delayedSpawnTime", 0.0, kSeconds, "seconds"},
                                                std::tuple{".mutationNotEvadeRate", 0.0, 1.0, "a chance"}}) {
                paths.push_back(std::string(bosses) + member);
                r.push_back({kStage, paths.back().c_str(), lo, hi, what});
            }
        }
        for (const char* quests : {"achievements[]", "m_dayQuestsData[].eventQuests[]"}) {
            // The kind follows from how the path begins: "achievements[]" belongs to the
            // achievements and the other path to the event quests. A third path in this loop would
            // fall to the event quests unless the choice is widened.
            const char* kind =
                std::string_view(quests).starts_with("ach") ? "AchievementScriptableObject" : "EventQuestsScriptableObject";
            static std::deque<std::string> paths;
            for (auto [member, lo, hi, what] :
                 {std::tuple{".count", 1.0, kMoney, "a target count"},
                  // a stage number or a skill enhance level
                  std::tuple{".sourceValue", 0.0, static_cast<double>(ConfigConstants::LimitLevelSkill), "a source value"},
                  std::tuple{".requireMapUnlockedToShow", 0.0, 53.0, "a stage"}}) {
                // Gives for instance "m_dayQuestsData[].eventQuests[].count", which must be at
                // least 1.
                paths.push_back(std::string(quests) + member);
                r.push_back({kind, paths.back().c_str(), lo, hi, what});
            }
        }
        return r;
    }();
    return rules;
}

// The two numbers are the smallest and largest length allowed, and equal numbers demand an exact
// length. A path here ends without "[]" because the rule needs the list itself; with it, Visit
// would hand over the entries one at a time and an empty list would never be seen.
const std::vector<Size>& SizeRules() {
    static const std::vector<Size> rules = {
        {"Talent", "elements", 1, 8, "a talent raises at least one stat"},
        {kStage, "botTroopSet", 0, 64, "troop kinds the enemy trains"},
        {kStage, "waveScenarios[].troops", 1, 200, "a wave's troops"},
        {kStage, "playerTroopTalentTest[].defaultLevels", 0, 8, "one level per talent"},
        {"OlympusScriptaleObject", "stages[].waveScenarios[].troops", 1, 200, "a wave's troops"},
        {"HellModeScriptableObject", "nights[].waves[].troops", 1, 200, "a wave's troops"},
        {"HellModeScriptableObject", "nightmareNight.waves", 1, 100, "the nightmare night's waves"},
        {"GamePlayConfigScriptableObject", "upgradeSkills[].upgradeSkills", 1, 8, "skill slots of a unit kind"},
        // One cost per skill level up to the highest enhance level (10 enhance levels a skill level).
        {"GamePlayConfigScriptableObject", "upgradeSkills[].upgradeSkills[].items", 1,
         ConfigConstants::LimitLevelSkill / ConfigConstants::NumberUpgradeSkillPerLevel, "cost levels of a skill"},
        {"RewardConfigScriptableObject", "SevenDayCheckinRewards", ConfigConstants::SevenDayRewardLimitDay,
         ConfigConstants::SevenDayRewardLimitDay, "one entry per check-in day"},
        {"RewardConfigScriptableObject", "NewSevenDayCheckinRewards", ConfigConstants::SevenDayRewardLimitDay,
         ConfigConstants::SevenDayRewardLimitDay, "one entry per check-in day"},
        {"RewardConfigScriptableObject", "dailyRewardsVideo", ConfigConstants::LimitNumberWatchAdDailyReward,
         ConfigConstants::LimitNumberWatchAdDailyReward, "one entry per daily video"},
        {"EventQuestsScriptableObject", "m_dayQuestsData", ConfigConstants::SevenDayRewardLimitDay,
         ConfigConstants::SevenDayRewardLimitDay, "one entry per event day"},
        {"ChestConfigScriptableObject", "treasureChests[].items", 3, 64, "a chest shows three contents"},
        {"AchievementScriptableObject", "achievements[].rewards.00", 1, 16, "a quest pays something"},
        {"EventQuestsScriptableObject", "m_dayQuestsData[].eventQuests[].rewards.00", 1, 16, "a quest pays something"},
    };
    return rules;
}

// The value at each path is looked up as a key in every language table, so it names a term and is
// not itself the translated text. An empty value is let through, which lets a record leave a text
// out.
const std::vector<Term>& TermRules() {
    // The stage intro, the Olympus header and the tutorial notes are shown or logged as written.
    static const std::vector<Term> rules = {
        {kStage, "introHeader"},
        {kStage, "introBody"},
        {"OlympusScriptaleObject", "stages[].description"},
        {"OlympusScriptaleObject", "stages[].introBody"},
        {"AchievementScriptableObject", "achievements[].name"},
        {"AchievementScriptableObject", "achievements[].description"},
        {"EventQuestsScriptableObject", "m_dayQuestsData[].eventQuests[].name"},
        {"EventQuestsScriptableObject", "m_dayQuestsData[].eventQuests[].description"},
        {"GodEquipmentScriptableObject", "equipmentSets[].description"},
        {"GodEquipmentScriptableObject", "equipmentSets[].fullEquipedDescription"},
        {"MagicBookScriptableObject", "bookItems[].name"},
        {"MagicBookScriptableObject", "bookItems[].description"},
        {"TroopStats", "hudStats.name"},
        {"Talent", "caption"},
        {"Talent", "description"},
    };
    return rules;
}

namespace {

using engine::Json;

// One record of a known kind: a whole file, or one component of a template or a scene.
struct Record {
    // Relative to the resources root, as problems name it.
    std::string file;
    // The "$type" the JSON gives, or for a stats file the "TroopStats" or "CastleStats" that
    // Collect assigns by its name. Rules match on this text exactly.
    std::string kind;
    // Points into a document held in Rules::docs_ and does not own it; for a component it is a
    // node deep inside that document.
    const Json* node;
    std::string at;  // where the record sits in its file ("" for a whole file)
};

// Either side may be empty, and then no dot is added: a whole file has an empty position, and a
// rule about the record itself has an empty member.
std::string Join(const std::string& at, const std::string& member) {
    if (at.empty()) return member;
    if (member.empty()) return at;
    return at + "." + member;
}

// Calls `f` for each value that `path` leads to from `node`, with the member path as written.
void Visit(const Json& node, std::string_view path, const std::string& shown,
           const std::function<void(const Json&, const std::string&)>& f) {
    // The whole path is used up, so this node is the target. A rule with an empty path gets here
    // at once and is called with the record itself.
    if (path.empty()) {
        f(node, shown);
        return;
    }
    // Without a dot, find gives npos, the segment is the whole path and the rest is empty, which
    // ends the recursion at the next call.
    std::size_t dot = path.find('.');
    std::string_view segment = path.substr(0, dot);
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    // "waveScenarios[].troops" gives the segment "waveScenarios[]" and the rest "troops". The
    // brackets are cut off for the lookup and remembered as the order to go through each entry.
    bool each = segment.ends_with("[]");
    if (each) segment.remove_suffix(2);
    // A node of another type ends this branch without a report, because a wrong type is left to
    // the loaders.
    if (!node.is_object()) return;
    auto it = node.find(std::string(segment));
    // An absent member is silent here too. Only the member rules report absence, so a range or
    // size rule on an optional member costs nothing when the member is not there.
    if (it == node.end()) return;
    std::string here = Join(shown, std::string(segment));
    if (!each) {
        Visit(*it, rest, here, f);
        return;
    }
    if (!it->is_array()) return;
    // The shown path gets the real index in place of the empty brackets: "bosses[].battleStats" is
    // reported as "bosses[0].battleStats", then "bosses[1].battleStats". An empty list makes no
    // call.
    for (std::size_t i = 0; i < it->size(); ++i) Visit((*it)[i], rest, here + "[" + std::to_string(i) + "]", f);
}

// Whole values print without a fraction or exponent, so 10000000 stays readable in a message,
// while 0.5 goes through the stream. The bound of 1e15 is tested before the value is printed as an
// integer, which keeps the cast within the range of long long; infinities and NaN take the stream
// as well.
std::string Number(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream s;
    s << v;
    return s.str();
}

// False means the file could not be opened or parsed, and the caller must then leave `out` alone,
// since it may still hold the previous file's document.
bool ReadJson(const std::filesystem::path& file, Json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = engine::JsonRecord::Parse(ss.str(), file.string());
        return true;
    } catch (const std::exception&) {
        return false;  // the loaders' own checks name the fault
    }
}

// Holds the state of one run: the parsed documents, the records that point into them, and the
// problems already reported. Run is meant to be called once on a fresh object, as Check does; a
// second call would collect the same records again.
class Rules {
public:
    // Keeps a reference, so the caller's list must outlive this object. Problems are appended
    // after whatever the list already holds.
    explicit Rules(std::vector<DataCheck::Problem>& out) : out_(out) {}

    void Run() {
        // Has to come first: the rule loops and CheckTerms work only on the records and units
        // gathered here.
        Collect();
        for (const Record& r : records_) {
            for (const Members& rule : MemberRules()) {
                if (rule.kind != r.kind) continue;
                // Starting from r.at puts the record's own place in front of the member, so a
                // prefab component is reported as "components[2].caption" and not just "caption".
                Visit(*r.node, rule.records, r.at, [&](const Json& rec, const std::string& at) {
                    // A list entry that is no object has no members to look for, and its wrong
                    // type is not this rule's concern.
                    if (!rec.is_object()) return;
                    for (const char* m : rule.members) {
                        auto v = rec.find(m);
                        if (v == rec.end())
                            Add(r.file, Join(at, m), "is missing, so the game would take the code's default");
                        else if (v->is_null())
                            Add(r.file, Join(at, m), kNull);
                    }
                });
            }
            for (const Range& rule : RangeRules()) {
                if (rule.kind != r.kind) continue;
                Visit(*r.node, rule.path, r.at, [&](const Json& v, const std::string& at) {
                    // The member rules may report the same null with the same text, and Add then
                    // drops the second one. The range rule still has to look, because it also
                    // reaches list elements such as defaultLevels[], which are no named members.
                    if (v.is_null()) Add(r.file, at, kNull);
                    if (!v.is_number()) return;  // a wrong type is the loader's to report
                    double x = v.get<double>();
                    // The comparisons are negated so that NaN counts as out of range: every
                    // comparison with NaN is false, and a plain x < lo would let it pass. With an
                    // open bound of 0, the value 0 fails !(0 > 0) and is reported as needing to be
                    // above 0.
                    bool low = rule.loOpen ? !(x > rule.lo) : !(x >= rule.lo);
                    if (low || !(x <= rule.hi) || !std::isfinite(x))
                        Add(r.file, at,
                            Number(x) + " is out of range for " + rule.what + " (" +
                                (rule.loOpen ? "above " + Number(rule.lo) + ", up to " : Number(rule.lo) + " to ") +
                                Number(rule.hi) + ")");
                });
            }
            for (const Size& rule : SizeRules()) {
                if (rule.kind != r.kind) continue;
                Visit(*r.node, rule.path, r.at, [&](const Json& v, const std::string& at) {
                    // Null and other types pass by here. A member rule reports the null where one
                    // covers the member.
                    if (!v.is_array()) return;
                    // A chest with two items falls below its lower bound of 3 and is reported as
                    // holding 2 entries where 3 to 64 are needed; an empty list is caught in the
                    // same way.
                    if (v.size() < rule.lo || v.size() > rule.hi)
                        Add(r.file, at,
                            "holds " + std::to_string(v.size()) + " entries, " + rule.why + " needs " +
                                (rule.lo == rule.hi ? std::to_string(rule.lo)
                                                    : std::to_string(rule.lo) + " to " + std::to_string(rule.hi)));
                });
            }
        }
        // Runs after the record rules, so its problems follow theirs in the list.
        CheckTerms();
    }

private:
    // The loaders read a null number as "keep the default" and a null text or list as empty.
    static constexpr const char* kNull = "is null, so the game would take the code's default";

    // A member that two rules cover is reported once.
    void Add(const std::string& file, const std::string& member, const std::string& message) {
        // The line breaks keep the three parts apart, so different splits of the same letters do
        // not make one key. Only an identical message is dropped; two different faults of one
        // member are both listed.
        if (!reported_.insert(file + "\n" + member + "\n" + message).second) return;
        out_.push_back({file, member, message});
    }

    // generic_string writes forward slashes on every platform, so the same data gives the same
    // problem text everywhere.
    static std::string Relative(const std::filesystem::path& f) {
        return std::filesystem::relative(f, engine::Resources::Root()).generic_string();
    }

    // Takes the document by value, so a caller can go on reading the next file into its own
    // variable. The deque does not move earlier documents when it grows, which keeps the pointers
    // already stored in records and units valid; a vector would break them.
    const Json* Keep(Json j) { return &docs_.emplace_back(std::move(j)); }

    // The components of an object and of its children, as records of their "$type".
    void Components(const std::string& file, const Json& object, const std::string& at) {
        // Walks the object tree depth first. The position grows on the way down, so a component of
        // the second child shows as "children[1].components[0]". An entry without a text "$type"
        // has no kind to match and yields no record.
        if (!object.is_object()) return;
        if (auto c = object.find("components"); c != object.end() && c->is_array())
            for (std::size_t i = 0; i < c->size(); ++i)
                if ((*c)[i].is_object() && (*c)[i].contains("$type") && (*c)[i]["$type"].is_string())
                    records_.push_back({file, (*c)[i]["$type"].get<std::string>(), &(*c)[i],
                                        Join(at, "components[" + std::to_string(i) + "]")});
        if (auto c = object.find("children"); c != object.end() && c->is_array())
            for (std::size_t i = 0; i < c->size(); ++i)
                Components(file, (*c)[i], Join(at, "children[" + std::to_string(i) + "]"));
    }

    // Fills records_ and units_ in four passes: assets, unit stats, prefabs and scenes. A file
    // that does not parse is passed over, so the rules only ever see readable data.
    void Collect() {
        namespace fs = std::filesystem;
        // One variable is reused for every file; Keep copies what has to last.
        Json j;
        for (const std::string& p : engine::Resources::ListPaths("", {".asset"})) {
            fs::path f = engine::Resources::FindFile(p, {".asset"});
            // An asset is one record with an empty position. Without a "$type" no rule could apply
            // to it.
            if (ReadJson(f, j) && j.is_object() && j.contains("$type") && j["$type"].is_string())
                records_.push_back({Relative(f), j["$type"].get<std::string>(), Keep(j), ""});
        }
        // Stats files are told apart by name alone: one whose leaf name is in this set becomes
        // "TroopStats", any other under Units becomes "CastleStats". A troop left out of the set
        // would be held to the castle rules and reported for members it never had.
        const std::vector<std::string> names = AllNames<AllTroopName>();
        std::set<std::string> troops(names.begin(), names.end());
        troops.insert({"Achiles", "Zeus", "Goalkeeper"});  // pool templates that AllTroopName lacks
        const std::vector<std::string> text = {".json", ".txt", ".bytes"};
        for (const std::string& p : engine::Resources::ListPaths("Units", text)) {
            fs::path f = engine::Resources::FindFile(p, text);
            // The kind comes from the name here, so a stats file needs no "$type" to be checked.
            if (ReadJson(f, j) && j.is_object())
                records_.push_back(
                    {Relative(f), troops.count(engine::Resources::LeafName(p)) ? "TroopStats" : "CastleStats", Keep(j), ""});
        }
        for (const std::string& p : engine::Resources::ListPaths("", {".prefab"})) {
            fs::path f = engine::Resources::FindFile(p, {".prefab"});
            if (!ReadJson(f, j)) continue;
            // The whole document is kept even when it yields no component records, since units_
            // may need its root as well.
            const Json* root = Keep(j);
            Components(Relative(f), *root, "");
            // Only unit prefabs are remembered for the names the unit view shows. Other prefabs
            // still have their components checked by the tables.
            if (p.starts_with("UnitsPrefabs/")) units_.push_back({Relative(f), engine::Resources::LeafName(p), root});
        }
        for (const std::string& p : engine::Resources::ListPaths("", {".scene"})) {
            fs::path f = engine::Resources::FindFile(p, {".scene"});
            if (!ReadJson(f, j)) continue;
            const Json* root = Keep(j);
            // A scene has no root object of its own but a list, so positions begin with
            // "objects[0]" and go on as in a prefab.
            if (auto o = root->find("objects"); o != root->end() && o->is_array())
                for (std::size_t i = 0; i < o->size(); ++i)
                    Components(Relative(f), (*o)[i], "objects[" + std::to_string(i) + "]");
        }
    }

    struct Language {
        std::string file;
        std::set<std::string, std::less<>> terms;
    };

    // Reads every table under Localization and keeps just the keys; the translated text is not
    // looked at.
    std::vector<Language> Languages() {
        std::vector<Language> out;
        Json j;
        for (const std::string& p : engine::Resources::ListPaths("Localization", {".json"})) {
            auto f = engine::Resources::FindFile(p, {".json"});
            Language lang{Relative(f), {}};
            if (!ReadJson(f, j) || !j.is_object() || !j.contains("terms") || !j["terms"].is_object()) {
                // A broken table is reported once and left out of the result. Were it kept with no
                // terms, each term of the game would be reported as missing from it.
                Add(lang.file, "terms", "is no language table (expected an object with \"terms\")");
                continue;
            }
            for (auto it = j["terms"].begin(); it != j["terms"].end(); ++it) lang.terms.insert(it.key());
            out.push_back(std::move(lang));
        }
        // Also reported when tables exist but none of them could be read, in addition to the
        // problem of each.
        if (out.empty()) Add("Localization", "", "holds no language table");
        return out;
    }

    // A term named at `member` of `file` must be in every language; `why` says who asks for it
    // when the data does not name it outright.
    void Need(const std::vector<Language>& langs, const std::string& term, const std::string& file,
              const std::string& member, const std::string& why = "") {
        // One problem for each language that lacks the term, so a term absent from two tables is
        // listed twice, each time with the table's file.
        for (const Language& l : langs)
            if (!l.terms.count(term))
                Add(file, member, "the term \"" + term + "\" is missing from " + l.file + why);
    }

    void CheckTerms() {
        const std::vector<Language> langs = Languages();
        // With no table there is nothing to look terms up in, and Languages has already said so.
        if (langs.empty()) return;
        for (const Record& r : records_)
            for (const Term& rule : TermRules())
                if (rule.kind == r.kind)
                    Visit(*r.node, rule.path, r.at, [&](const Json& v, const std::string& at) {
                        // An empty text names no term and is skipped, as is a value that is no
                        // string.
                        if (v.is_string() && !v.get_ref<const std::string&>().empty())
                            Need(langs, v.get<std::string>(), r.file, at);
                    });

        // Terms the game builds: a stage's intro from its number, and the unit view's names.
        for (const Record& r : records_) {
            // Records of other kinds, and stage files whose name carries no number in the expected
            // place, get an empty string and are asked for no intro.
            const std::string number = r.kind == kStage ? StageNumber(r.file) : std::string();
            if (number.empty()) continue;
            auto header = r.node->find("introHeader");
            // A stage without a header shows no intro, so the built terms are demanded only when
            // introHeader holds text.
            if (header == r.node->end() || !header->is_string() || header->get_ref<const std::string&>().empty())
                continue;
            // Going through an integer drops leading zeros: "05" becomes 5 and asks for
            // STORYMODE_5_INTRO_CAP and STORYMODE_5_INTRO_DESC.
            const std::string n = std::to_string(std::stoi(number));
            for (const char* part : {"CAP", "DESC"})
                Need(langs, "STORYMODE_" + n + "_INTRO_" + part, r.file, "introHeader", ", which the stage intro shows");
        }
        // Step i of the tutorial speaks the term TUT_STEP_{i+1}.
        for (const Record& r : records_) {
            if (r.kind != "TutorialScriptableObject") continue;
            auto steps = r.node->find("steps");
            if (steps == r.node->end() || !steps->is_array()) continue;
            // The numbering of terms starts at 1 while the list starts at 0, so steps[0] needs
            // TUT_STEP_1. Inserting a step shifts the term of every later one.
            for (std::size_t i = 0; i < steps->size(); ++i)
                Need(langs, "TUT_STEP_" + std::to_string(i + 1), r.file, Join(r.at, "steps[" + std::to_string(i) + "]"),
                     ", which the step's speech body shows");
        }
        for (const auto& [file, name, root] : units_) {
            std::string upper = name;
            // Taking the character as unsigned char keeps negative values away from toupper, for
            // which they are undefined.
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            Need(langs, "UNIT_" + upper, file, "", ", which the unit view shows");
            // Counts the talents of one unit and starts again for the next.
            int talents = 0;
            // Looks at the components of the prefab's root only, not at those of its children.
            Visit(*root, "components[]", "", [&](const Json& c, const std::string& at) {
                // Other components are passed over without counting. With a Talent at
                // components[0] and the next at components[2], the terms end in _1 and _2, so only
                // the order among talents matters.
                if (!c.is_object() || c.value("$type", std::string()) != "Talent") return;
                const std::string key = "TALENT_" + upper + "_" + std::to_string(++talents);
                Need(langs, key + "_ID", file, at, ", which the unit view shows");
                Need(langs, key, file, at, ", which the unit view shows");
            });
        }
        // The name of every item the game can grant or show.
        for (ItemType type : EnumValues<ItemType>::All()) {
            // Magic books and artifacts have one name per id, the other types a single name with
            // id 0. The ids of books run from 0 to TheAuraOfZeus, so a book with a higher value is
            // looked up only once this bound is raised.
            int ids = type == ItemType::MagicBook ? static_cast<int>(MagicBookItems::TheAuraOfZeus) + 1
                      : type == ItemType::Artifact ? ArtifactTypeCount
                                                   : 1;
            for (int id = 0; id < ids; ++id)
                for (const Language& l : langs) {
                    // Built from the numeric value of the type, so type 4 with id 0 asks for
                    // ui/item_name_4_0. Renumbering ItemType would change which terms the tables
                    // need.
                    std::string term = "ui/item_name_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(id);
                    if (!l.terms.count(term))
                        Add(l.file, "terms", "lacks \"" + term + "\", the name of " + ToString(type) + " " + std::to_string(id));
                }
        }
    }

    // A unit prefab kept for the term checks; the root points into docs_, and the name is the
    // prefab's leaf name, from which the terms are made.
    struct Unit {
        std::string file;
        std::string name;
        const Json* root;
    };

    std::vector<DataCheck::Problem>& out_;
    // The keys of problems already added, which Add uses to drop repeats.
    std::set<std::string> reported_;
    // Owns every document that records_ and units_ point into, so nothing may be removed from it
    // while they are in use.
    std::deque<Json> docs_;
    std::vector<Record> records_;
    std::vector<Unit> units_;
};

}  // namespace

namespace {
// The Olympus and endless battles load their environment beside the battle scene by a fixed name.
void CheckModeScenes(std::vector<DataCheck::Problem>& out) {
    // Pairs each mode's asset with the scene its battles need. The names are fixed here, so
    // renaming a scene means changing this table too.
    const std::pair<const char*, const char*> modes[] = {{"OlympusLevelsData", "Olympus_00"},
                                                         {"HellModeSetting", "Hell_01"}};
    for (const auto& [asset, scene] : modes) {
        const std::filesystem::path file = engine::Resources::FindFile(asset, {".asset"});
        // Without the asset there is no file to hold the problem against, so the pair is skipped.
        if (file.empty()) continue;
        // Only the existence of the scene file is tested here; its components are checked by the
        // rules like those of any other scene.
        if (engine::Resources::FindFile(std::string("Scenes/") + scene, {".scene"}).empty())
            out.push_back({std::filesystem::relative(file, engine::Resources::Root()).generic_string(), "",
                           std::string("its battles load the scene ") + scene + ", which is not in Scenes/"});
    }
}
}  // namespace

// Works on the current resources root and appends to `out` without clearing it. The temporary
// Rules lives until its Run returns, and the problems hold copies of their text, so they stay
// valid after the parsed documents are gone.
void Check(std::vector<DataCheck::Problem>& out) {
    Rules(out).Run();
    CheckModeScenes(out);
}

}  // namespace datarules
