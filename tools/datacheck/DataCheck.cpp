/*
 * Loads the game's data files, templates and scenes and gathers what is wrong in them, by file and
 * member. Run drives it: it collects the known effect names, routes engine errors into
 * loaderErrors_ and loads the templates first, because later checks look castles and troops up in
 * templates_. Loads are tied to their errors by comparing the length of loaderErrors_ before and
 * after; errors that no check claims are reported at the end. The stats check fills brokenStats_,
 * which the troop rules read, so it has to run before them.
 */
#include "DataCheck.h"

#include "DataRules.h"
#include "QuestRules.h"
#include "TroopRules.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "game/abilities/Talent.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/BaseData.h"
#include "game/data/ChestConfigScriptableObject.h"
#include "game/data/ConvertData.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/data/GameDataUtility.h"
#include "game/data/GamePlayConfigScriptableObject.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/data/HellModeScriptableObject.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/RewardConfigScriptableObject.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EffectNameConstants.h"
#include "game/frame/Log.h"
#include "game/frame/ParseDataKeyConstants.h"
#include "game/frame/PathObjectConstants.h"
#include "game/quests/EventQuestsManager.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"

namespace {

constexpr const char* kAsset = ".asset";
// The order matters: FileOf names a missing file with the first extension, so an absent stats file
// is reported as .json.
const std::vector<std::string> kTextExtensions = {".json", ".txt", ".bytes"};

// The campaign has this many stages in each of three difficulties, so CheckStages expects 3 * 53 =
// 159 stage assets.
constexpr int kCampaignStages = 53;
// The folder the battle's castle pool takes its templates from.
constexpr const char* kCastleFolder = "Castles";
// The unit manager builds the player's fortress by this name.
constexpr const char* kFortress = "OstrelHorse";
constexpr std::size_t kOlympusStagesShown = 3;    // the mode choice sums the budgets of stages 0 to 2
constexpr std::size_t kTutorialStepsNeeded = 21;  // the highest checkpoint other screens compare with
// What the tutorial's steps may await and the targets that are no object path.
const char* const kTutorialConditions[] = {
    "GIVE_1_BOOK_IF_NEEDED",  "PANEL_HOME_IS_ACTIVE",   "BOWMAN_IS_UNLOCKED", "PLAYER_HUNTER_IS_AVAILABLE",
    "PLAYER_HOPLITE_IS_AVAILABLE", "TWO_SWORDMAN_DEAD", "IN_BATTLE_STAGE_5",  "BUYABLE_1_SWORDMAN",
    "BUYABLE_2_SWORDMAN",     "AVAILABLE_TWO_SWORDMAN", "WAIT_FOR_BOT_ATTACK", "WAIT_FOR_BOT_DEAD",
};
const char* const kTutorialTargets[] = {
    "ANYWHERE",      "SWIPE_SCREEN_SIDEWAYS", "MOVE_GAMEPAD_JOYSTICK", "PLAYER_BOWMAN",
    "PLAYER_HUNTER", "PLAYER_HOPLITE",        "CLEAR_SELECTED_TROOP",
};
// Checkpoints other screens compare with, and what they take them to mean.
struct TutorialLesson {
    // Counted from 1, while the list of steps counts from 0: checkpoint 13 is the one that
    // steps[12] stores.
    int checkpoint;
    const char* meaning;
};
const TutorialLesson kTutorialLessons[] = {
    {13, "the first battle's lessons are done"},
    {15, "the bowman's skill upgrade is done"},
    {18, "the stage popup is in use"},
    {21, "the book lesson is done"},
};
// The first three are sizes, so their highest valid number is one less. kCostumeSets is itself the
// highest set number: equipment entries run from 1 to 10, and the artifact of a troop in a stage
// may also be 0.
constexpr int kQuestTargetTypes = 50;
constexpr int kTalentBuffTypes = 10;
constexpr int kMagicBookTypes = 19;
constexpr int kCostumeSets = 10;

// Effect templates that the game's code asks for by name.
const char* const kCodeEffects[] = {
    "BloodExplosion",
    "BloodBoneExplosionHuge",
    "SmokeOnKnockdownLand",
    "SurfaceImpactDirt",
    "DashGreen",
    "TorchRed",
    "BeamupCylinderGreen",
    "DashRed",
    "SparkleRed",
    "SparkleBlue",
    "SparkleYellow",
    "LinearArrow",
    "SparklePurple",
    "RegenerateRed",
    "GlowZoneYellow",
    "SpikeWaveIce",
    "IceTornado",
    "GroundSlamRed",
    "GroundSlamPink",
    "SpikeMissileRed",
    "CollectableCoinObject_v2",
    "TalentLevelUp",
    "ReleaseStonnedTroop",
};
// Gods whose arrival asks for "{name}SummonMeteor" and "{name}SummonHit".
const char* const kGods[] = {"Hermes", "Achiles", "Zeus", "Godhades", "Venus"};
// Troop templates of the troop pool that are not members of AllTroopName.
const char* const kExtraTroops[] = {"Achiles", "Zeus"};
const char* const kPlayerUnits[] = {"OstrelHorse", "Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"};

// The keys a costume set's stats may use. CheckGodEquipment compares the text exactly, so a new
// key has to be listed here before an asset can use it without a problem being reported.
const char* const kStatKeys[] = {
    ParseDataKeyConstants::TIME,
    ParseDataKeyConstants::VALUE,
    ParseDataKeyConstants::DAMAGE,
    ParseDataKeyConstants::COOLDOWN,
    ParseDataKeyConstants::MEAT_PERCENT,
    ParseDataKeyConstants::DAMAGE_PERCENT,
    ParseDataKeyConstants::ATTACK_SPEED_PERCENT,
    ParseDataKeyConstants::CRIT_RATE_PERCENT,
    ParseDataKeyConstants::CRIT_DAMAGE_PERCENT,
    ParseDataKeyConstants::SPEED_PERCENT,
    ParseDataKeyConstants::RANDOM_RANGE,
    ParseDataKeyConstants::RANDOM_MELEE,
    ParseDataKeyConstants::REDUCE_COST_PERCENT,
    ParseDataKeyConstants::MOVE_SPEED_PERCENT,
    ParseDataKeyConstants::ATTACK_PERCENT,
    ParseDataKeyConstants::NumberBowman,
    ParseDataKeyConstants::NumberHoplite,
    ParseDataKeyConstants::NumberCyclops,
    ParseDataKeyConstants::INCREASE_SPAWN_TIME_PERCENT,
    ParseDataKeyConstants::REDUCE_ATTACK_SPEED_PERCENT,
    ParseDataKeyConstants::MIN_DAMAGE,
    ParseDataKeyConstants::MAX_DAMAGE,
    ParseDataKeyConstants::INCREASE_CRITICAL_PERCENT,
    ParseDataKeyConstants::REDUCE_SPAWN_TIME_PERCENT,
    ParseDataKeyConstants::INCREASE_ARMOR_PERCENT,
    ParseDataKeyConstants::REDUCE_DAMAGE_PERCENT,
    ParseDataKeyConstants::INCREASE_HEALTH_PERCENT,
    ParseDataKeyConstants::REDUCE_MOVE_SPEED_PERCENT,
    ParseDataKeyConstants::BURN_DAMAGE,
    ParseDataKeyConstants::RANDOM_DAMAGE,
    ParseDataKeyConstants::STACK,
    ParseDataKeyConstants::KILL_PERCENT,
    ParseDataKeyConstants::HEALTH_PERCENT,
    ParseDataKeyConstants::MIN_TIME,
    ParseDataKeyConstants::MAX_TIME,
};

// Stats that the books' and powers' effects read; a missing one or a 0 logs an error in battle.
const std::map<int, std::vector<const char*>>& RequiredBookStats() {
    using P = ParseDataKeyConstants;
    // The key is the number of the MagicBookType. Types 2, 5, 6 and 8 have no entry, so nothing is
    // demanded of their stats, though a percent mark on a time or count is still reported for
    // them. The map is built on the first call and shared afterwards.
    static const std::map<int, std::vector<const char*>> m = {
        {0, {P::MEAT_PERCENT, P::TIME}},
        {1, {P::SPEED_PERCENT, P::TIME}},
        {3, {P::DAMAGE_PERCENT, P::TIME}},
        {4, {P::DAMAGE_PERCENT, P::TIME}},
        {7, {P::NumberBowman, P::NumberHoplite, P::NumberCyclops}},
        {9, {P::STACK, P::TIME, P::INCREASE_SPAWN_TIME_PERCENT}},
        {10, {P::STACK, P::TIME, P::REDUCE_ATTACK_SPEED_PERCENT}},
        {11, {P::STACK, P::TIME}},
        {12, {P::STACK, P::TIME, P::MIN_DAMAGE, P::MAX_DAMAGE}},
        {13, {P::STACK, P::TIME}},
        {14, {P::STACK, P::TIME}},
        {15, {P::STACK, P::TIME, P::MIN_DAMAGE, P::MAX_DAMAGE}},
        {16, {P::STACK, P::TIME, P::KILL_PERCENT}},
        {17, {P::STACK, P::TIME}},
        {18, {P::STACK, P::TIME, P::HEALTH_PERCENT}},
    };
    return m;
}

// Read with the percent flag honoured, so a percent mark would turn 15 seconds into 0.15.
bool MustNotBePercent(const std::string& key) {
    using P = ParseDataKeyConstants;
    return key == P::TIME || key == P::STACK || key == P::NumberBowman || key == P::NumberHoplite ||
           key == P::NumberCyclops || key == P::MIN_DAMAGE || key == P::MAX_DAMAGE;
}

// Builds member names as a reader of the file would count them, from 0. Calls nest:
// At(At("bookItems", 2) + ".stats", 0) gives "bookItems[2].stats[0]".
std::string At(const std::string& member, std::size_t i) {
    return member + "[" + std::to_string(i) + "]";
}
// Takes an enumeration's number as it stands in the file. A number outside the enumeration
// survives the cast, so it can be compared with a range and printed, where a name could not be
// looked up.
template <class E>
long long N(E e) {
    return static_cast<long long>(e);
}

template <std::size_t K>
bool Listed(const char* const (&names)[K], const std::string& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}
bool IsTutorialCondition(const std::string& name) { return Listed(kTutorialConditions, name); }
bool IsTutorialTarget(const std::string& name) { return Listed(kTutorialTargets, name); }
template <std::size_t K>
std::string JoinNames(const char* const (&names)[K]) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}
// Why a condition holds in the menu as well as in the battle; none when it waits for one of them.
const char* SeenInBothScenes(const std::string& condition) {
    // The returned words are put into a message right after the condition's name, so they have to
    // read on from it. A null result means that the condition may follow a checkpoint step.
    if (condition == "GIVE_1_BOOK_IF_NEEDED") return "never waits";
    if (condition == "PLAYER_HUNTER_IS_AVAILABLE" || condition == "PLAYER_HOPLITE_IS_AVAILABLE")
        return "also finds the menu's line-up";
    return nullptr;
}

// Event quests listen on the menu's bus only, so a kind that counts battles never moves there:
// talent upgrades of the hunter and the horse, skill upgrades of a troop, chests opened, costume
// sets owned and skill levels reached are what the menu can count.
bool CountsInMenu(const AchievementInfo& q) {
    const QuestTargetType target = q.questTargetType;
    const QuestTargetType source = q.sourceTargetType;
    switch (q.questType) {
        // A skill upgrade is judged by its source, the unit whose skill rises. Kelvaran is
        // excluded there although it is accepted as a target of its own: its talents can be raised
        // in the menu, but a skill quest with it as source does not count.
        case QuestType::Upgrade:
            return target == QuestTargetType::Hunter || target == QuestTargetType::Kelvaran ||
                   (target == QuestTargetType::Skill && ConfigConstants::IsTroop(source) &&
                    source != QuestTargetType::Kelvaran);
        case QuestType::Use:
            return target == QuestTargetType::Chest;
        case QuestType::Unlock:
            return ConfigConstants::IsArtifact(target) ||
                   (target == QuestTargetType::LevelSkillReached && ConfigConstants::IsTroop(source));
        default:
            return false;
    }
}

bool ValidItemType(std::int32_t t) {
    // Looks the number up among the existing values and not between two limits, so a number that
    // falls into a gap of the enumeration is refused too. The list is built once, on the first
    // call.
    static const std::vector<ItemType> all = EnumValues<ItemType>::All();
    return std::find(all.begin(), all.end(), static_cast<ItemType>(t)) != all.end();
}

}  // namespace

// Joins the parts that are not empty with ": ". File "a.asset", member "price" and message "must
// be above 0" give "a.asset: price: must be above 0"; with neither file nor member the message
// stands alone.
std::string DataCheck::Problem::Text() const {
    std::string out = file;
    if (!member.empty()) out += (out.empty() ? "" : ": ") + member;
    return out + (out.empty() ? "" : ": ") + message;
}

void DataCheck::Add(const std::string& file, const std::string& member, const std::string& message) {
    problems_.push_back({file, member, message});
}

// Warnings go to a list of their own and are not in what Run returns, so a caller that judges by
// the returned problems is not affected by them.
void DataCheck::Warn(const std::string& file, const std::string& member, const std::string& message) {
    warnings_.push_back({file, member, message});
}

// Turns a resource path into the file name used in reports, relative to the resource root and with
// forward slashes on every platform. A path without a file gets the first extension, so the report
// names the file that was expected. The list of extensions must not be empty.
std::string DataCheck::FileOf(const std::string& path, const std::vector<std::string>& extensions) {
    std::filesystem::path f = engine::Resources::FindFile(path, extensions);
    if (f.empty()) return path + extensions.front();
    return std::filesystem::relative(f, engine::Resources::Root()).generic_string();
}

// Blames the errors logged since a load began on that load's file. The caller takes before from
// loaderErrors_.size() ahead of the load: with 4 before and 6 now, entries 4 and 5 become
// problems. The reported mark keeps an error from being listed twice. The result says whether
// anything was logged at all, including entries already reported.
bool DataCheck::ReportLoadErrors(const std::string& file, std::size_t before) {
    for (std::size_t i = before; i < loaderErrors_.size(); ++i) {
        if (loaderErrors_[i].reported) continue;
        Add(file, "", "does not load: " + loaderErrors_[i].text);
        loaderErrors_[i].reported = true;
    }
    return loaderErrors_.size() > before;
}

// Has to come after all checks, since each of them may still claim an error for its file. What is
// left has no known origin, so the problem carries neither file nor member.
void DataCheck::ReportStrayErrors() {
    for (LoggedError& e : loaderErrors_)
        if (!e.reported) {
            Add("", "", "logged while loading: " + e.text);
            e.reported = true;
        }
}

// Loads an asset and, if that fails, adds the reason, so callers just return on null. The reason
// is the first that fits: errors logged by the load, no such file, or a file that holds another
// type. file is set in either case, and callers use it for all their later reports on the asset.
template <class T>
std::shared_ptr<T> DataCheck::LoadAsset(const std::string& path, std::string& file) {
    std::size_t before = loaderErrors_.size();
    std::shared_ptr<T> asset = BaseData::Instance().GetDataFromResources<T>(path, true);
    file = FileOf(path, {kAsset});
    // When an asset did come back, the errors logged on the way are not claimed here. They stay
    // unreported and come out of ReportStrayErrors without a file name.
    if (asset || ReportLoadErrors(file, before)) return asset;
    if (engine::Resources::FindFile(path, {kAsset}).empty())
        Add(file, "", "is missing");
    else
        Add(file, "$type", std::string("is not a ") + T::StaticType().name);
    return nullptr;
}

// Asks only for the text and does not parse it, so a file with broken contents still counts as
// existing. CheckStatsFiles finds such files and notes them in brokenStats_.
bool DataCheck::StatsFileExists(const std::string& templateName) {
    return BaseData::Instance().GetDataFromResources<engine::TextAsset>(GameDataUtility::StatsPath(templateName),
                                                                        true) != nullptr;
}

bool DataCheck::CastleTemplateExists(const std::string& templateName) {
    return !engine::Resources::FindFile(std::string(kCastleFolder) + "/" + templateName, {".prefab"}).empty();
}

// Either a stats file or a loadable template is enough here. SpawnedTroop is stricter and wants
// both, because a troop with only one of them cannot fight.
bool DataCheck::TemplateExists(const std::string& templateName) {
    return StatsFileExists(templateName) || BaseData::Instance().GetDataFromResources<engine::GameObject>(
                                                PathObjectConstants::GetUnit(templateName), true);
}

// The result lets a caller guard the checks of the entries with it, so an empty list gives one
// problem and no follow-up ones. Where an empty list would make the rest pointless, callers return
// on false.
template <class List>
bool DataCheck::NotEmpty(const std::string& file, const std::string& member, const List& list) {
    if (!list.empty()) return true;
    Add(file, member, "must not be empty");
    return false;
}

void DataCheck::Count(const std::string& file, const std::string& member, std::size_t actual, std::size_t expected) {
    if (actual != expected)
        Add(file, member, "holds " + std::to_string(actual) + " entries, expected " + std::to_string(expected));
}

// The words in why stand between the two numbers and have to lead up to the second one: "holds 2
// entries, the mode choice shows 3". Unlike Count, more entries than needed are accepted.
void DataCheck::AtLeast(const std::string& file, const std::string& member, std::size_t actual, std::size_t needed,
                        const std::string& why) {
    if (actual < needed)
        Add(file, member, "holds " + std::to_string(actual) + " entries, " + why + " " + std::to_string(needed));
}

// Both limits are included, so callers with a count pass the count less one. The value is wide
// enough to hold enumeration numbers and 32-bit fields without loss.
void DataCheck::Range(const std::string& file, const std::string& member, long long value, long long lo, long long hi,
                      const char* what) {
    if (value < lo || value > hi)
        Add(file, member,
            std::to_string(value) + " is out of range for " + what + " (" + std::to_string(lo) + " to " +
                std::to_string(hi) + ")");
}

// Checks the range and the repetition independently, so one key can give two problems. The number
// goes into seen even when it is out of range. The caller keeps seen across all entries and
// afterwards reads from it which keys have no entry.
template <class E>
void DataCheck::UniqueKey(const std::string& file, const std::string& member, E key, long long lo, long long hi,
                          const char* what, std::set<long long>& seen) {
    Range(file, member, N(key), lo, hi, what);
    if (!seen.insert(N(key)).second) Add(file, member, ToString(key) + " is listed twice");
}

// An empty name means that no effect is wanted and passes. Others are looked up in effects_, which
// Run has to fill before the first check, or each name would be reported.
void DataCheck::Effect(const std::string& file, const std::string& member, const std::string& name) {
    if (!name.empty() && !effects_.count(name)) Add(file, member, "no effect template named \"" + name + "\"");
}

// Checks the numbers only, not whether a template or a stats file exists; SpawnedTroops does that.
// With playerKindsOnly the limit is the six kinds 0 to 5, as in the waves of the Olympus stages.
void DataCheck::Troops(const std::string& file, const std::string& member, const std::vector<AllTroopName>& troops,
                       bool playerKindsOnly) {
    for (std::size_t i = 0; i < troops.size(); ++i) {
        if (playerKindsOnly)
            Range(file, At(member, i), N(troops[i]), 0, 5, "the player's troop kinds");
        else
            Range(file, At(member, i), N(troops[i]), 0, AllTroopNameCount - 1, "AllTroopName");
    }
}

// Tests that a troop named by a stage or a night can really be built. The number is checked first,
// because a name and a path can be formed only for a member of the enumeration. The template comes
// next and the stats file last, so a troop that lacks both is reported for the template alone.
void DataCheck::SpawnedTroop(const std::string& file, const std::string& member, AllTroopName troop) {
    const auto i = N(troop);
    if (i < 0 || i >= AllTroopNameCount) {
        Range(file, member, i, 0, AllTroopNameCount - 1, "AllTroopName");
        return;
    }
    const std::string name = ToString(troop);
    if (engine::Resources::FindFile(PathObjectConstants::GetUnit(name), {".prefab"}).empty())
        Add(file, member, "no template named \"" + name + "\" in " + PathObjectConstants::GetUnit(""));
    else if (!StatsFileExists(name))
        Add(file, member, "\"" + name + "\" has no stats file " + GameDataUtility::StatsPath(name));
}

void DataCheck::SpawnedTroops(const std::string& file, const std::string& member,
                              const std::vector<AllTroopName>& troops) {
    for (std::size_t i = 0; i < troops.size(); ++i) SpawnedTroop(file, At(member, i), troops[i]);
}

void DataCheck::Items(const std::string& file, const std::string& member, const std::vector<BaseItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BaseItem& item = items[i];
        std::string m = At(member, i);
        if (!ValidItemType(item.type)) Add(file, m + ".type", std::to_string(item.type) + " is no ItemType");
        if (item.quantity <= 0) Add(file, m + ".quantity", "must be above 0");
        // The id has a meaning of its own for books and is checked for this type alone; for the
        // other types whatever id the file holds is accepted.
        if (item.ItemType() == ItemType::MagicBook) Range(file, m + ".id", item.id, 0, 8, "MagicBookItems");
    }
}

// Checks a list from which one item is drawn by weight. An empty list is reported once and left. A
// negative weight is reported and still added to the sum, so weights of 5 and -5 give two
// problems: one for the entry, and one because the total of 0 leaves nothing to draw.
void DataCheck::RandomItems(const std::string& file, const std::string& member, const std::vector<RandomItem>& items) {
    if (!NotEmpty(file, member, items)) return;
    Items(file, member, std::vector<BaseItem>(items.begin(), items.end()));
    long long total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].point < 0) Add(file, At(member, i) + ".point", "must not be below 0");
        total += items[i].point;
    }
    if (total <= 0) Add(file, member, "the drawing weights add up to nothing");
}

// An empty list of waves passes, so a caller that needs waves has to test that itself with
// NotEmpty. A wave without troops is reported here.
void DataCheck::Waves(const std::string& file, const std::string& member, const std::vector<WaveScenario>& waves,
                      bool playerKindsOnly) {
    for (std::size_t i = 0; i < waves.size(); ++i) {
        std::string m = At(member, i);
        if (waves[i].delayedSpawnTime < 0) Add(file, m + ".delayedSpawnTime", "must not be below 0");
        if (NotEmpty(file, m + ".troops", waves[i].troops))
            Troops(file, m + ".troops", waves[i].troops, playerKindsOnly);
    }
}

// The checks that achievements and event quests share. It adds problems but returns nothing, so a
// caller that goes on to interpret the three enumerations has to test their ranges again itself.
void DataCheck::Quest(const std::string& file, const std::string& member, const AchievementInfo& q) {
    Range(file, member + ".questType", N(q.questType), 0, 6, "QuestType");
    Range(file, member + ".questTargetType", N(q.questTargetType), 0, kQuestTargetTypes - 1, "QuestTargetType");
    Range(file, member + ".sourceTargetType", N(q.sourceTargetType), 0, kQuestTargetTypes - 1, "QuestTargetType");
    if (q.count <= 0) Add(file, member + ".count", "must be above 0");
    if (NotEmpty(file, member + ".rewards", q.Rewards())) Items(file, member + ".rewards", q.Rewards());
}

// Finds entries with the same id. emplace leaves the first holder of an id in the map, so later
// ones are all compared with it: for the ids 4, 7, 4 the problem is put on entry 2 and names entry
// 0. With warnOnly the finding goes to the warnings.
void DataCheck::UniqueIds(const std::string& file, const std::string& member,
                          const std::vector<AchievementInfo>& quests, bool warnOnly) {
    std::map<std::int32_t, std::size_t> seen;
    for (std::size_t i = 0; i < quests.size(); ++i) {
        auto [it, fresh] = seen.emplace(quests[i].id, i);
        if (fresh) continue;
        const std::string message = std::to_string(quests[i].id) + " is also the id of " + At(member, it->second) +
                                    " (both share one saved progress item)";
        if (warnOnly)
            Warn(file, At(member, i) + ".id", message);
        else
            Add(file, At(member, i) + ".id", message);
    }
}

// Checks the skill costs of each unit and that the six troop kinds all have an entry. The map
// remembers which entry first used a unit type, so a repetition can name it; the keys then serve
// to find the kinds that are absent.
void DataCheck::CheckGamePlay() {
    std::string file;
    auto data = LoadAsset<GamePlayConfigScriptableObject>(PathObjectConstants::GetGamePlayData(), file);
    if (!data) return;
    if (!NotEmpty(file, "upgradeSkills", data->upgradeSkills)) return;
    std::map<long long, std::size_t> seen;
    for (std::size_t u = 0; u < data->upgradeSkills.size(); ++u) {
        const UpgradeSkill& unit = data->upgradeSkills[u];
        std::string m = At("upgradeSkills", u);
        Range(file, m + ".unitType", N(unit.unitType), -1, 9, "UnitType");
        if (!seen.emplace(N(unit.unitType), u).second)
            Add(file, m + ".unitType",
                ToString(unit.unitType) + " also has the entry " + At("upgradeSkills", seen[N(unit.unitType)]));
        for (std::size_t k = 0; k < unit.upgradeSkills.size(); ++k) {
            const UpgradeSkillItem& slot = unit.upgradeSkills[k];
            std::string sm = At(m + ".upgradeSkills", k);
            Range(file, sm + ".limitEnhanceLevel", slot.limitEnhanceLevel, 0, ConfigConstants::LimitLevelSkill,
                  "an enhance level");
            // The unit view asks for the cost of every skill level below the highest enhance level.
            std::size_t levels = static_cast<std::size_t>(
                (std::max(0, slot.limitEnhanceLevel) + ConfigConstants::NumberUpgradeSkillPerLevel - 1) /
                ConfigConstants::NumberUpgradeSkillPerLevel);
            // levels is the enhance limit divided by NumberUpgradeSkillPerLevel and rounded up: if
            // that constant were 10, a limit of 25 would need (25 + 9) / 10 = 3 cost levels.
            // std::max treats a negative limit as 0, which keeps the unsigned result from becoming
            // huge. A skill that cannot be upgraded may have fewer levels, but those it has are
            // still checked below.
            if (slot.canUpgradeSkill && slot.items.size() < levels)
                Add(file, sm + ".items",
                    "holds " + std::to_string(slot.items.size()) + " cost levels, the enhance limit " +
                        std::to_string(slot.limitEnhanceLevel) + " needs " + std::to_string(levels));
            for (std::size_t l = 0; l < slot.items.size(); ++l) {
                std::string lm = At(sm + ".items", l);
                if (NotEmpty(file, lm, slot.items[l].items)) Items(file, lm, slot.items[l].items);
            }
        }
    }
    // Only these six are demanded. The range above also allows other unit types, -1 included, and
    // their entries may be left out.
    for (UnitType kind : {UnitType::Hunter, UnitType::SwordMan, UnitType::Bowman, UnitType::Hoplite, UnitType::Priest,
                          UnitType::Cyclops})
        if (!seen.count(N(kind))) Add(file, "upgradeSkills", "has no entry for the troop kind " + ToString(kind));
}

// Checks the costume sets in both directions: each entry has to name a set from 1 to 10 that no
// earlier entry names, and each of the ten sets has to have an entry. A list without any entries
// is reported once, so that the ten missing sets are not listed as well.
void DataCheck::CheckGodEquipment() {
    std::string file;
    auto data = LoadAsset<GodEquipmentScriptableObject>(PathObjectConstants::GetGodEquipmentData(), file);
    if (!data) return;
    if (!NotEmpty(file, "equipmentSets", data->equipmentSets)) return;
    std::set<long long> seen;
    for (std::size_t i = 0; i < data->equipmentSets.size(); ++i) {
        const GodEquipmentItemByType& e = data->equipmentSets[i];
        std::string m = At("equipmentSets", i);
        UniqueKey(file, m + ".equipment", e.equipment, 1, kCostumeSets, "a costume set", seen);
        if (e.price < 0) Add(file, m + ".price", "must not be below 0");
        Effect(file, m + ".vfxEquips", e.vfxEquips);
        // Made anew for each set, because a key may return in another set but not within one.
        std::set<std::string> keys;
        // A set without a stats member is treated as one with an empty list and gives no problem
        // here.
        const std::vector<StatValue> stats = e.stats.value_or(std::vector<StatValue>{});
        for (std::size_t s = 0; s < stats.size(); ++s) {
            std::string sm = At(m + ".stats", s) + ".key";
            if (std::find(std::begin(kStatKeys), std::end(kStatKeys), stats[s].key) == std::end(kStatKeys))
                Add(file, sm, "\"" + stats[s].key + "\" is no stat key");
            else if (!keys.insert(stats[s].key).second)
                Add(file, sm, "\"" + stats[s].key + "\" is listed twice; only the first is read");
        }
    }
    for (int set = 1; set <= kCostumeSets; ++set)
        if (!seen.count(set))
            Add(file, "equipmentSets", "has no entry for the set " + ToString(static_cast<TroopClothSets>(set)));
}

// Checks prices, cooldowns and stats of the books, and that each type from 0 to 18 has an entry.
// What a book's stats must contain comes from RequiredBookStats, by the number of its type.
void DataCheck::CheckMagicBooks() {
    std::string file;
    auto data = LoadAsset<MagicBookScriptableObject>(PathObjectConstants::GetMagicBookData(), file);
    if (!data) return;
    if (!NotEmpty(file, "bookItems", data->bookItems)) return;
    std::set<long long> seen;
    for (std::size_t i = 0; i < data->bookItems.size(); ++i) {
        const MagicBookItem& b = data->bookItems[i];
        std::string m = At("bookItems", i);
        UniqueKey(file, m + ".MagicBookType", b.MagicBookType, 0, kMagicBookTypes - 1, "MagicBookType", seen);
        if (b.price < 0) Add(file, m + ".price", "must not be below 0");
        if (b.firstCooldown < 0 || b.cooldown < 0) Add(file, m + ".cooldown", "cooldowns must not be below 0");
        const std::vector<StatValue> stats = b.stats.value_or(std::vector<StatValue>{});
        for (std::size_t s = 0; s < stats.size(); ++s)
            if (stats[s].isPercent && MustNotBePercent(stats[s].key))
                Add(file, At(m + ".stats", s) + ".isPercent",
                    "\"" + stats[s].key + "\" is a count or a time, never a percent");
        // Each required stat has to be there and differ from 0. Book type 0 needs MEAT_PERCENT and
        // TIME: if TIME is absent the problem is put on the stats list, and if its value is 0 it
        // is put on that stat. find_if stops at the first stat with the key, so a second one with
        // the same key is not looked at.
        auto required = RequiredBookStats().find(static_cast<int>(b.MagicBookType));
        if (required == RequiredBookStats().end()) continue;
        for (const char* key : required->second) {
            auto it = std::find_if(stats.begin(), stats.end(), [&](const StatValue& s) { return s.key == key; });
            if (it == stats.end())
                Add(file, m + ".stats", std::string("lacks the stat \"") + key + "\"");
            else if (it->value == 0.0f)
                Add(file, At(m + ".stats", static_cast<std::size_t>(it - stats.begin())) + ".value",
                    std::string("\"") + key + "\" must not be 0");
        }
    }
    for (int t = 0; t < kMagicBookTypes; ++t)
        if (!seen.count(t)) Add(file, "bookItems", "has no entry for " + ToString(static_cast<MagicBookType>(t)));
}

// Checks the Olympus stages. More stages than the mode choice shows are allowed and are checked in
// the same way.
void DataCheck::CheckOlympus() {
    std::string file;
    auto data = LoadAsset<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), file);
    if (!data) return;
    AtLeast(file, "stages", data->stages.size(), kOlympusStagesShown, "the mode choice shows");
    for (std::size_t i = 0; i < data->stages.size(); ++i) {
        const OlympusStage& s = data->stages[i];
        std::string m = At("stages", i);
        // Being a file is not enough: the leader has to be one of kGods, whose summon effects Run
        // registers under their names. The template is looked for only once the name is known to
        // be a god's.
        if (std::find(std::begin(kGods), std::end(kGods), s.leader) == std::end(kGods))
            Add(file, m + ".leader", "\"" + s.leader + "\" is no god template");
        else if (!TemplateExists(s.leader))
            Add(file, m + ".leader", "no template named \"" + s.leader + "\"");
        if (s.coinPerDay <= 0) Add(file, m + ".coinPerDay", "must be above 0");
        if (s.playerDefaultFood < 0) Add(file, m + ".playerDefaultFood", "must not be below 0");
        Troops(file, m + ".playerDefaultTroops", s.playerDefaultTroops);
        // Without a usable fortress template there is no limit to compare with, so the step is
        // skipped; CheckCastleTemplates reports the missing fortress once, and it is not repeated
        // for each stage.
        if (const Castle* fortress = CastleTemplate(kFortress))
            StartingTroops(file, m + ".playerDefaultTroops", s.playerDefaultTroops, fortress->LimitPopulation(),
                           "limitPopulation of the player's fortress");
        if (NotEmpty(file, m + ".waveScenarios", s.waveScenarios))
            Waves(file, m + ".waveScenarios", s.waveScenarios, true);
    }
}

// Checks the hell mode's starting troops, its nights and the nightmare night. Unlike the Olympus
// waves, these may hold any member of AllTroopName, so playerKindsOnly stays at its default.
void DataCheck::CheckHellMode() {
    const std::string path = "HellModeSetting";
    std::string file;
    auto data = LoadAsset<HellModeScriptableObject>(path, file);
    if (!data) return;
    if (data->playertFoods < 0) Add(file, "playertFoods", "must not be below 0, or the mode has no fortress");
    Troops(file, "playerTroops", data->playerTroops);
    if (const Castle* fortress = CastleTemplate(kFortress))
        StartingTroops(file, "playerTroops", data->playerTroops, fortress->LimitPopulation(),
                       "limitPopulation of the player's fortress");
    Range(file, "treasureRate", static_cast<long long>(data->treasureRate), 0, 100, "a percent");
    if (NotEmpty(file, "nights", data->nights)) {
        for (std::size_t i = 0; i < data->nights.size(); ++i) {
            std::string m = At("nights", i) + ".waves";
            if (NotEmpty(file, m, data->nights[i].waves)) Waves(file, m, data->nights[i].waves);
            // A troop without a template is skipped at night; a night of nothing else never comes.
            for (std::size_t w = 0; w < data->nights[i].waves.size(); ++w)
                SpawnedTroops(file, At(m, w) + ".troops", data->nights[i].waves[w].troops);
        }
    }
    // The nightmare night has no NotEmpty test, so leaving its waves empty is accepted, whereas an
    // ordinary night without waves is a problem. Its troops are checked by number only.
    Waves(file, "nightmareNight.waves", data->nightmareNight.waves);
}

void DataCheck::CheckRewards() {
    std::string file;
    auto data = LoadAsset<RewardConfigScriptableObject>(PathObjectConstants::RewardConfigData(), file);
    if (!data) return;
    // Both check-in calendars follow the same rules, so the loop pairs each member name with a
    // pointer to its list. Each must have exactly SevenDayRewardLimitDay days, and no day may be
    // without items.
    for (auto [member, days] : {std::pair{"SevenDayCheckinRewards", &data->SevenDayCheckinRewards},
                                std::pair{"NewSevenDayCheckinRewards", &data->NewSevenDayCheckinRewards}}) {
        Count(file, member, days->size(), ConfigConstants::SevenDayRewardLimitDay);
        for (std::size_t d = 0; d < days->size(); ++d)
            if (NotEmpty(file, At(member, d), (*days)[d].items)) Items(file, At(member, d), (*days)[d].items);
    }
    RandomItems(file, "playAdsRewards", data->playAdsRewards.items);
    // The number of lists has to equal the number of adds a player may watch in a day; each list
    // is then one weighted draw of its own.
    Count(file, "dailyRewardsVideo", data->dailyRewardsVideo.size(), ConfigConstants::LimitNumberWatchAdDailyReward);
    for (std::size_t i = 0; i < data->dailyRewardsVideo.size(); ++i)
        RandomItems(file, At("dailyRewardsVideo", i), data->dailyRewardsVideo[i].items);
}

// Checks the tiers a chest can be drawn from: the chances of each tier, its contents, and finally
// that the tiers together can always yield one.
void DataCheck::CheckChests() {
    const std::string path = "ChestConfiguration";
    std::string file;
    auto data = LoadAsset<ChestConfigScriptableObject>(path, file);
    if (!data) return;
    NotEmpty(file, "icons", data->icons);
    if (!NotEmpty(file, "treasureChests", data->treasureChests)) return;
    for (std::size_t i = 0; i < data->treasureChests.size(); ++i) {
        const TreasureChestConfig& tier = data->treasureChests[i];
        std::string m = At("treasureChests", i);
        Range(file, m + ".baseChance", tier.baseChance, 0, 100, "a percent");
        Range(file, m + ".luckyChance", tier.luckyChance, 0, 100, "a percent");
        // A chest shows three different kinds of content of its tier.
        std::set<TreasureItems> kinds;
        // Counts kinds and not entries: four items of the types 0, 0, 1 and 1 are only two kinds,
        // which is too few for a chest.
        for (const TreasureItemConfig& item : tier.items) kinds.insert(item.itemType);
        if (kinds.size() < 3)
            Add(file, m + ".items",
                "holds " + std::to_string(kinds.size()) + " different itemType values; a chest shows 3 different kinds");
        for (std::size_t k = 0; k < tier.items.size(); ++k) {
            const TreasureItemConfig& item = tier.items[k];
            std::string km = At(m + ".items", k);
            Range(file, km + ".itemType", N(item.itemType), 0, TreasureItemsCount - 1, "TreasureItems");
            if (item.minAmount < 1) Add(file, km + ".minAmount", "must be at least 1");
            if (item.maxAmount < item.minAmount) Add(file, km + ".maxAmount", "must not be below minAmount");
        }
    }
    // The draw walks the tiers until one is drawn, so every lucky point needs a tier with a chance.
    std::set<std::int32_t> points = {0};
    // A tier changes its chance only where the lucky points reach its threshold, so testing 0 and
    // the thresholds covers the values in between. With thresholds of 10 and 50, the points 0, 10
    // and 50 are tested; 30 behaves like 10. The set drops thresholds that several tiers share.
    for (const TreasureChestConfig& tier : data->treasureChests) points.insert(tier.luckyThreshold);
    for (std::int32_t point : points) {
        // At point 10 a tier with the threshold 10 already uses luckyChance, while one with 50
        // still uses baseChance. One tier with a chance above 0 is enough.
        bool any =
            std::any_of(data->treasureChests.begin(), data->treasureChests.end(), [&](const TreasureChestConfig& t) {
                return (point >= t.luckyThreshold ? t.luckyChance : t.baseChance) > 0;
            });
        if (!any)
            Add(file, "treasureChests",
                "no tier can be drawn at lucky point " + std::to_string(point) + " (every chance is 0)");
    }
}

// Checks the achievements one by one and against each other. A shared id is a warning, but a
// shared identifier is a problem. The last step asks the quest rules whether an achievement can
// ever make progress in a campaign of kCampaignStages stages.
void DataCheck::CheckAchievements() {
    std::string file;
    auto data = LoadAsset<AchievementScriptableObject>(PathObjectConstants::GetAchievementData(), file);
    if (!data) return;
    if (!NotEmpty(file, "achievements", data->achievements)) return;
    // Allowed: the later entry goes on from the earlier one's progress.
    UniqueIds(file, "achievements", data->achievements, true);
    std::map<std::string, std::size_t> identifiers;
    for (std::size_t i = 0; i < data->achievements.size(); ++i) {
        const AchievementInfo& a = data->achievements[i];
        std::string m = At("achievements", i);
        if (!a.IsValid())
            Add(file, m + ".identifier", "must not be empty");
        else if (auto [it, fresh] = identifiers.emplace(a.identifier, i); !fresh)
            Add(file, m + ".identifier",
                "\"" + a.identifier + "\" is also the identifier of " + At("achievements", it->second));
        Range(file, m + ".requireMapUnlockedToShow", a.requireMapUnlockedToShow, 0, kCampaignStages, "a stage");
        // The list's cell shows it beside the title.
        if (engine::Resources::FindFile(a.icon, {".png", ".jpg"}).empty())
            Add(file, m + ".icon", "names the picture \"" + a.icon + "\", which is not in the resources");
        Quest(file, m, a);
        // Numbers outside their enumerations are reported by Quest.
        if (N(a.questType) < 0 || N(a.questType) > 6) continue;
        // WhyNeverCounts is given only numbers that belong to their enumerations, so these tests
        // have to stay ahead of the call.
        if (N(a.questTargetType) < 0 || N(a.questTargetType) >= kQuestTargetTypes) continue;
        if (N(a.sourceTargetType) < 0 || N(a.sourceTargetType) >= kQuestTargetTypes) continue;
        // An empty answer means that the achievement can count. Otherwise the text is split at its
        // first ": ", the member before it and the reason after it: "count: is too high" would be
        // filed under achievements[3].count with the message "is too high". A new rule has to keep
        // this form.
        if (const std::string why = questrules::WhyNeverCounts(a, kCampaignStages); !why.empty()) {
            const std::size_t colon = why.find(": ");
            Add(file, m + "." + why.substr(0, colon), why.substr(colon + 2));
        }
    }
}

// Checks the quests of the event day by day. Ids have to be unique within a day; the same id on
// two different days is not reported. Each quest must pass the common checks and also be of a kind
// that CountsInMenu accepts, or the player could never finish it.
void DataCheck::CheckEventQuests() {
    std::string file;
    auto data = LoadAsset<EventQuestsScriptableObject>(PathObjectConstants::GetEventQuestsData(), file);
    if (!data) return;
    Count(file, "m_dayQuestsData", data->m_dayQuestsData.size(), EventQuestsManager::sumDay);
    for (std::size_t d = 0; d < data->m_dayQuestsData.size(); ++d) {
        const DayQuestData& day = data->m_dayQuestsData[d];
        std::string m = At("m_dayQuestsData", d) + ".eventQuests";
        if (!NotEmpty(file, m, day.eventQuests)) continue;
        UniqueIds(file, m, day.eventQuests);
        for (std::size_t i = 0; i < day.eventQuests.size(); ++i) {
            const AchievementInfo& q = day.eventQuests[i];
            Quest(file, At(m, i), q);
            if (!CountsInMenu(q))
                Add(file, At(m, i),
                    "a quest of kind " + std::to_string(N(q.questType)) + " with target " +
                        std::string(NameOf(q.questTargetType)) + " and source " +
                        std::string(NameOf(q.sourceTargetType)) + " never counts in the menu (event quests count talent and skill upgrades, chests and "
                        "unlocks)");
        }
    }
}

// Checks each tutorial step by itself, then the places where a reload can resume, then the
// checkpoints that other screens rely on, and hands over to TutorialStages for what the steps need
// from other files.
void DataCheck::CheckTutorial() {
    std::string file;
    auto data = LoadAsset<TutorialScriptableObject>(PathObjectConstants::GetTutorialData(), file);
    if (!data) return;
    const std::vector<TutorialStep>& steps = data->steps;
    AtLeast(file, "steps", steps.size(), kTutorialStepsNeeded, "the menus expect checkpoints up to");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TutorialStep& s = steps[i];
        std::string m = At("steps", i);
        Range(file, m + ".arrowStyle", N(s.arrowStyle), 0, 1, "TutorialArrowStyle");
        if (s.requiredClickTarget < 1) Add(file, m + ".requiredClickTarget", "must be at least 1");
        if (s.delayedAwake < 0 || s.delayedAppear < 0) Add(file, m, "delays must not be below 0");
        // A target with a slash is taken for an object path and accepted as it is; whether the
        // object exists is not tested. A target without one has to match a special name exactly,
        // so a misspelt name is found but a misspelt path is not.
        if (s.targetButton.empty())
            Add(file, m + ".targetButton", "must not be empty");
        else if (s.targetButton.find('/') == std::string::npos && !IsTutorialTarget(s.targetButton))
            Add(file, m + ".targetButton",
                "\"" + s.targetButton + "\" is no object path (\"Root/Child\") and no special target (" +
                    JoinNames(kTutorialTargets) + ")");
        // An empty condition passes here, since most steps may simply follow the one before. It is
        // refused further down for a step at which a reload can resume.
        if (!s.awakeCondition.empty() && !IsTutorialCondition(s.awakeCondition))
            Add(file, m + ".awakeCondition",
                "\"" + s.awakeCondition + "\" is no condition (" + JoinNames(kTutorialConditions) + ")");

        // A reload resumes at the first step after the last checkpoint step, in whichever scene is
        // loaded then; a step there must wait for its own scene or it shows over the wrong one.
        if (i > 0 && !steps[i - 1].isCheckpoint) continue;
        // Reached for the first step and for a step right behind a checkpoint step. If steps[12]
        // is a checkpoint, steps[13] is examined, and the message offers two ways out: another
        // condition, or no checkpoint at steps[12]. The first step has no step before it, so it
        // gets the first way only.
        const std::string instead = i == 0 ? "" : " (or " + At("steps", i - 1) + " must be no checkpoint step)";
        if (s.awakeCondition.empty())
            Add(file, m + ".awakeCondition",
                "a reload resumes here in whichever scene is loaded, so the step must await a condition of its "
                "own scene" + instead);
        else if (const char* why = SeenInBothScenes(s.awakeCondition))
            Add(file, m + ".awakeCondition",
                "a reload resumes here in whichever scene is loaded, and \"" + s.awakeCondition + "\" " + why +
                    instead);
    }
    // Other screens read these checkpoints as lessons done.
    for (const TutorialLesson& lesson : kTutorialLessons) {
        // Turns the checkpoint number into an index: 13 becomes steps[12]. A list too short to
        // have that step was reported by AtLeast above, so here it is passed over.
        const std::size_t i = static_cast<std::size_t>(lesson.checkpoint - 1);
        if (i < steps.size() && !steps[i].isCheckpoint)
            Add(file, At("steps", i) + ".isCheckpoint",
                "must be true: the checkpoint " + std::to_string(lesson.checkpoint) + " it stores means " +
                    lesson.meaning);
    }
    TutorialStages(file, steps);
}

// Checks that the campaign gives the player what the tutorial waits for. The problems are filed
// under the stage or the gameplay asset, because that is where the value stands; the tutorial's
// file name appears only in the text.
void DataCheck::TutorialStages(const std::string& file, const std::vector<TutorialStep>& steps) {
    // The demands below hold only while some step awaits the condition, so removing a lesson from
    // the tutorial also lifts the demand on the stages.
    const auto uses = [&](const char* condition) {
        return std::any_of(steps.begin(), steps.end(),
                           [&](const TutorialStep& s) { return s.awakeCondition == condition; });
    };
    // The lessons of the freed bowman and of the hoplite in stage 5 need those stages to free them.
    struct Unlock {
        const char* condition;
        // The stage of normal difficulty whose unlockTroops must contain the troop. Freeing it in
        // another stage does not satisfy the check.
        int stage;
        DefaultLockedTroops troop;
        const char* name;
    };
    const Unlock unlocks[] = {
        {"BOWMAN_IS_UNLOCKED", 1, DefaultLockedTroops::Bowman, "Bowman"},
        {"PLAYER_HOPLITE_IS_AVAILABLE", 4, DefaultLockedTroops::Hoplite, "Hoplite"},
    };
    // Stage records that do not load are reported by CheckStages.
    const auto normalStage = [this](int number, std::string& stageFile) {
        const std::string path = PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, number);
        // Set before the load is tried, so the caller has a name for its report whatever the load
        // returns.
        stageFile = FileOf(path, {kAsset});
        return BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true);
    };
    for (const Unlock& u : unlocks) {
        if (!uses(u.condition)) continue;
        std::string stageFile;
        auto stage = normalStage(u.stage, stageFile);
        if (!stage) continue;
        const auto& freed = stage->unlockTroops;
        if (std::find(freed.begin(), freed.end(), u.troop) == freed.end())
            Add(stageFile, "unlockTroops",
                std::string("must free the ") + u.name + ": the tutorial's " + u.condition + " lesson (" + file +
                    ") waits for it after stage " + std::to_string(u.stage));
    }

    // The freed bowman's first skill upgrade is paid with what stage 1 earns a new player.
    if (!uses("BOWMAN_IS_UNLOCKED")) return;
    std::string stageFile;
    auto stage = normalStage(1, stageFile);
    const std::string playFile = FileOf(PathObjectConstants::GetGamePlayData(), {kAsset});
    auto play = BaseData::Instance().GetDataFromResources<GamePlayConfigScriptableObject>(
        PathObjectConstants::GetGamePlayData(), true);
    if (!stage || !play) return;
    // The two zeros select the first skill and its first cost level. No cost at all is a problem
    // too, because the tutorial asks the player to buy this upgrade.
    const auto cost = play->GetUpgradeSkillCost(UnitType::Bowman, 0, 0);
    if (!cost) {
        Add(playFile, "upgradeSkills", "has no first cost of the Bowman's first skill, which the tutorial raises");
        return;
    }
    for (const BaseItem& item : *cost) {
        const bool exp = item.type == static_cast<std::int32_t>(ItemType::Exp);
        const bool coin = item.type == static_cast<std::int32_t>(ItemType::Coin);
        // Experience is compared with the stage's expBonus and coins with its goldBonus; a cost in
        // another kind of item counts as 0 earned, so any amount above 0 is reported. With a
        // goldBonus of 100 a cost of 100 coins passes and one of 120 does not.
        const std::int32_t earned = exp ? stage->expBonus : coin ? stage->goldBonus : 0;
        if (item.quantity > earned)
            Add(playFile, "upgradeSkills",
                "the Bowman's first skill costs " + std::to_string(item.quantity) + " " +
                    ToString(static_cast<ItemType>(item.type)) + ", more than a new player has after stage 1 (" +
                    std::to_string(earned) + " from " + stageFile + "), yet the tutorial has it raised then");
    }
}

// Checks each stage of the three difficulties on its own. The fields depend on each other through
// two choices: whether the player has a fortress, which a playerDefaultFoods below 0 rules out,
// and whether there is an enemy castle, which an empty castleTemplate rules out.
void DataCheck::CheckStages() {
    for (DifficultyType difficulty : {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD}) {
        for (int stage = 1; stage <= kCampaignStages; ++stage) {
            const std::string path = PathObjectConstants::GetCampaignStage(difficulty, stage);
            std::string file;
            auto s = LoadAsset<StageScenarioScriptableObject>(path, file);
            if (!s) continue;
            Range(file, "playerDefaultGuardian", N(s->playerDefaultGuardian), 0, 3, "AllGodsName");
            // Guards the array access below. 0 passes the range check but names no god, and a
            // number outside the range has already been reported.
            if (const auto g = N(s->playerDefaultGuardian); g >= 1 && g <= 3) {
                const std::string god = kGods[g - 1];  // Hermes 1, Achiles 2, Zeus 3
                if (engine::Resources::FindFile(PathObjectConstants::GetUnit(god), {".prefab"}).empty())
                    Add(file, "playerDefaultGuardian", "no template named \"" + god + "\" in " +
                                                           PathObjectConstants::GetUnit(""));
            }
            SpawnedTroops(file, "playerDefaultTroops", s->playerDefaultTroops);
            // Without a fortress nothing can be trained, so the starting troops are all the player
            // has.
            if (s->playerDefaultFoods < 0 && s->playerDefaultTroops.empty())
                Add(file, "playerDefaultTroops", "must not be empty in a stage without the player's fortress");
            // An empty name means that the stage sets no other castle for the player; it is not an
            // error.
            if (!s->playerAlterCastle.empty() && !CastleTemplateExists(s->playerAlterCastle))
                Add(file, "playerAlterCastle",
                    "no template named \"" + s->playerAlterCastle + "\" in " + kCastleFolder + "/");
            for (std::size_t i = 0; i < s->playerTroopTalentTest.size(); ++i)
                Range(file, At("playerTroopTalentTest", i) + ".troop", N(s->playerTroopTalentTest[i].troop), 0, 6,
                      "PlayerOwnedUnits");
            // A stage needs some opponent. Without a castle that has to be the waves, and bosses
            // that belong to a castle battle are out of place. With a castle, the castle must
            // exist, have hit points and be given food of at least 0, while the waves may be
            // empty.
            if (s->castleTemplate.empty()) {
                if (s->waveScenarios.empty())
                    Add(file, "waveScenarios", "must not be empty in a stage without an enemy castle");
                if (!s->battleBosses.empty()) Add(file, "battleBosses", "need an enemy castle");
            } else {
                if (!CastleTemplateExists(s->castleTemplate))
                    Add(file, "castleTemplate",
                        "no template named \"" + s->castleTemplate + "\" in " + kCastleFolder + "/");
                if (s->botDefaultFoods < 0)
                    Add(file, "botDefaultFoods", "must not be below 0, or no enemy castle is built");
                if (s->castleHitPoint <= 0) Add(file, "castleHitPoint", "must be above 0");
            }
            SpawnedTroops(file, "botDefaultTroops", s->botDefaultTroops);
            SpawnedTroops(file, "botReinforcementTroops", s->botReinforcementTroops);
            // Equal limits are allowed here and in the next two pairs; they fix the value instead
            // of giving a span.
            if (s->attackFrequencyMinTime > s->attackFrequencyMaxTime)
                Add(file, "attackFrequencyMinTime", "must not be above attackFrequencyMaxTime");
            if (s->spawnFrequencyMinTime > s->spawnFrequencyMaxTime)
                Add(file, "spawnFrequencyMinTime", "must not be above spawnFrequencyMaxTime");
            if (s->powerDiffThresholdToDef > s->powerDiffThresholdToAtk)
                Add(file, "powerDiffThresholdToDef", "must not be above powerDiffThresholdToAtk");
            for (std::size_t i = 0; i < s->botTroopSet.size(); ++i) {
                const BotTroopSet& b = s->botTroopSet[i];
                std::string m = At("botTroopSet", i);
                SpawnedTroop(file, m + ".troop", b.troop);
                if (b.spawnRate < 0 || b.spawnRate > 1) Add(file, m + ".spawnRate", "must be a chance from 0 to 1");
                if (b.spawnLimit < 0) Add(file, m + ".spawnLimit", "must not be below 0");
                Range(file, m + ".artifact", N(b.artifact), 0, kCostumeSets, "TroopClothSets");
                Range(file, m + ".priorityDetectEnemy", N(b.priorityDetectEnemy), 0, 7, "PriorityUnitType");
            }
            // An empty list is fine where there is a castle: the opponent's production fights alone.
            for (std::size_t i = 0; i < s->waveScenarios.size(); ++i) {
                const WaveScenario& w = s->waveScenarios[i];
                std::string m = At("waveScenarios", i);
                if (w.delayedSpawnTime < 0) Add(file, m + ".delayedSpawnTime", "must not be below 0");
                if (NotEmpty(file, m + ".troops", w.troops)) SpawnedTroops(file, m + ".troops", w.troops);
            }
            for (std::size_t i = 0; i < s->unlockTroops.size(); ++i)
                Range(file, At("unlockTroops", i), N(s->unlockTroops[i]), 3, 6, "DefaultLockedTroops");
            if (s->goldBonus < 0) Add(file, "goldBonus", "must not be below 0");
            if (s->expBonus < 0) Add(file, "expBonus", "must not be below 0");
            Range(file, "environmentStyle", N(s->environmentStyle), 0, 3, "EnvironmentStyle");
            // The test keeps the name at two digits: style 2 gives "Level_02", while a number
            // above 9 would give three. A style outside the range has been reported just before
            // and has no scene to look for.
            if (const auto style = N(s->environmentStyle); style >= 0 && style <= 3) {
                // The battle loads "Level_" and the style in two digits beside itself.
                const std::string scene = "Level_0" + std::to_string(style);
                if (engine::SceneManager::SceneFile(scene).empty())
                    Add(file, "environmentStyle", "no scene " + scene + " in Scenes/");
            }
            // The two boss lists have the same entries and rules; the pair carries the member
            // name, so a problem says which of the lists it is in.
            for (auto [member, list] : {std::pair{"bosses", &s->bosses}, std::pair{"battleBosses", &s->battleBosses}}) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const LateGameBoss& b = (*list)[i];
                    std::string m = At(member, i);
                    SpawnedTroop(file, m + ".troopName", b.troopName);
                    Range(file, m + ".artifact", N(b.artifact), 0, kCostumeSets, "TroopClothSets");
                    Range(file, m + ".priorityDetectEnemy", N(b.priorityDetectEnemy), 0, 7, "PriorityUnitType");
                    Range(file, m + ".autoSpeelChance", b.autoSpeelChance, 0, 100, "a percent");
                    if (b.battleStats.hitPoint <= 0) Add(file, m + ".battleStats.hitPoint", "must be above 0");
                    Effect(file, m + ".vfxReveal", b.vfxReveal);
                }
            }
            if (s->limitNumberTroop <= 0) Add(file, "limitNumberTroop", "must be above 0");
            // The limit matters only to a fortress that trains more troops. In a stage without one
            // the starting troops may exceed it, because nothing waits for a free place.
            if (s->playerDefaultFoods >= 0)
                StartingTroops(file, "playerDefaultTroops", s->playerDefaultTroops, s->limitNumberTroop,
                               "limitNumberTroop");
            // Gives null for an empty name as well as for one without a template, so a stage
            // without an enemy castle needs no test of its own here. A wrong name was reported
            // above.
            if (const Castle* castle = CastleTemplate(s->castleTemplate))
                StartingTroops(file, "botDefaultTroops", s->botDefaultTroops, castle->LimitPopulation(),
                               "limitPopulation of " + FileOf(std::string(kCastleFolder) + "/" + s->castleTemplate,
                                                              {".prefab"}));
            if (s->numberDefensePerUnit <= 0) Add(file, "numberDefensePerUnit", "must be above 0");
            if (s->numberDefenseAllyPerUnit <= 0) Add(file, "numberDefenseAllyPerUnit", "must be above 0");
            for (std::size_t i = 0; i < s->lockTroops.size(); ++i)
                Range(file, At("lockTroops", i), N(s->lockTroops[i]), -1, 9, "UnitType");
            // 0 is accepted, so only a negative time is a problem.
            if (s->limitTimeBattleSeconds < 0) Add(file, "limitTimeBattleSeconds", "must not be below 0");
        }
    }
}

// Works in two passes. The first goes by the names that have to exist and reports files that are
// missing; the second goes by the files that are there and checks their contents. A file that
// nobody in the list asks for is thus still tested for loading and for hit points.
void DataCheck::CheckStatsFiles() {
    // Every template the pools may spawn, the castle archers and the player's fortress.
    std::vector<std::string> troops = AllNames<AllTroopName>();
    troops.insert(troops.end(), std::begin(kExtraTroops), std::end(kExtraTroops));
    troops.push_back("Goalkeeper");
    for (const std::string& name : troops)
        if (!StatsFileExists(name)) Add(FileOf(GameDataUtility::StatsPath(name), kTextExtensions), "", "is missing");
    // Tested apart from the others on purpose: the name is not in troops, so the second pass
    // treats the fortress like a castle and asks for hit points only. In the list it would need an
    // attack time as well.
    if (!StatsFileExists("OstrelHorse"))
        Add(FileOf(GameDataUtility::StatsPath("OstrelHorse"), kTextExtensions), "", "is missing");

    for (const std::string& path : engine::Resources::ListPaths("Units", kTextExtensions)) {
        // Cuts off the folder: "Units/Hunter" becomes "Hunter", the form that LoadCharactersConfig
        // and the list of troops use.
        const std::string name = path.substr(path.find('/') + 1);
        const std::string file = FileOf(path, kTextExtensions);
        std::size_t before = loaderErrors_.size();
        CharacterDataSet stats = GameDataUtility::LoadCharactersConfig(name);
        if (ReportLoadErrors(file, before)) {
            // CheckTroopTemplates looks here and does not load these files again. Their values are
            // not checked further, since they may be defaults and not what the file says.
            brokenStats_.insert(name);
            continue;
        }
        const UnitBattleStats& b = stats.battleStats;
        if (b.hitPoint <= 0) Add(file, "battleStats.hitPoint", "must be above 0");
        if (std::find(troops.begin(), troops.end(), name) == troops.end()) continue;  // castles need hit points only
        if (b.baseAttackTime <= 0) Add(file, "battleStats.baseAttackTime", "must be above 0");
        if (b.movementSpeed < 0) Add(file, "battleStats.movementSpeed", "must not be below 0");
        Range(file, "battleStats.criticalChance", static_cast<long long>(b.criticalChance), 0, 100, "a percent");
        // These percents are stored as fractions: a quarter is 0.25, and 25 would be reported.
        // criticalChance above is on the scale from 0 to 100.
        if (b.reduceSpawnTimePercent < 0 || b.reduceSpawnTimePercent > 1)
            Add(file, "battleStats.reduceSpawnTimePercent", "must be a fraction from 0 to 1");
        if (b.attackKillPercent < 0 || b.attackKillPercent > 1)
            Add(file, "battleStats.attackKillPercent", "must be a fraction from 0 to 1");
        Effect(file, "constStats.projectileName", stats.constStats.projectileName);
        if (stats.hudStats.foodCost < 0) Add(file, "hudStats.foodCost", "must not be below 0");
        if (stats.hudStats.preparingDuration < 0) Add(file, "hudStats.preparingDuration", "must not be below 0");
        if (stats.hudStats.populationSlots < 0) Add(file, "hudStats.populationSlots", "must not be below 0");
        // The six kinds of the spawn bar.
        if (TryParse<AllTroopName>(name).value_or(AllTroopName::Hermes) <= AllTroopName::Cyclops) {
            // Zero was accepted above for troops in general, but a troop that the player buys has
            // to cost food and take up population. A name that does not parse is taken for Hermes,
            // which keeps extra templates such as Zeus out of this branch.
            if (stats.hudStats.foodCost <= 0)
                Add(file, "hudStats.foodCost", "must be above 0 for a troop of the spawn bar");
            if (stats.hudStats.populationSlots <= 0)
                Add(file, "hudStats.populationSlots", "must be above 0 for a troop of the spawn bar");
        }
    }
}

// Fills templates_ for all the checks that look up castles, troops and talents, so it has to be
// the first to load templates while the error sink is in place.
void DataCheck::LoadTemplates() {
    // Once each, so what the loader logs is seen: a template can load and still have lost a
    // member (a clip or a sprite that names nothing).
    for (const std::string& path : engine::Resources::ListPaths("", {".prefab"})) {
        const std::string file = FileOf(path, {".prefab"});
        std::size_t before = loaderErrors_.size();
        engine::GameObject* go = BaseData::Instance().GetDataFromResources<engine::GameObject>(path, true);
        // ReportLoadErrors stands first so that it runs whether or not an object came back. The
        // plain "does not load" is left for a template that failed without logging a reason.
        if (!ReportLoadErrors(file, before) && !go) Add(file, "", "does not load");
        // A template that logged errors but loaded is kept, and later checks examine it too. The
        // key is the resource path without extension, such as "Castles/OstrelHorse", which is how
        // the lookups build it. The map holds plain pointers and does not delete them.
        if (go) templates_[path] = go;
    }
}

// Checks first that the scenes of the build list have files, then that the scene files found in
// the resources can be built, whether the build list names them or not.
void DataCheck::CheckScenes() {
    for (const std::string& name : engine::SceneManager::BuildList())
        if (engine::SceneManager::SceneFile(name).empty())
            Add("BuildSettings.json", "scenes", "names the scene " + name + ", which is not in Scenes/");
    // Built as a scene load builds them, asleep and outside the world.
    for (const std::string& path : engine::Resources::ListPaths("", {".scene"})) {
        const std::string file = FileOf(path, {".scene"});
        std::size_t before = loaderErrors_.size();
        // The exception becomes a problem of this file, so one broken scene does not end the whole
        // run. Errors logged before the throw are picked up after the block and listed beside it.
        try {
            engine::SceneLoader::PrepareSceneFile(engine::Resources::FindFile(path, {".scene"}).string());
        } catch (const std::exception& e) {
            Add(file, "", std::string("does not load: ") + e.what());
        }
        ReportLoadErrors(file, before);
    }
}

// Checks the talents of the units the player owns, the fortress among them. They are taken from
// templates_ and not loaded again, so LoadTemplates has to have run.
void DataCheck::CheckTemplates() {
    for (const char* unit : kPlayerUnits) {
        const std::string path = PathObjectConstants::GetUnit(unit);
        const std::string file = FileOf(path, {".prefab"});
        auto found = templates_.find(path);
        if (found == templates_.end()) {
            // A template that is absent from templates_ though its file exists failed to load, and
            // LoadTemplates has reported that. Only a file that is not there is new here.
            if (engine::Resources::FindFile(path, {".prefab"}).empty()) Add(file, "", "is missing");
            continue;
        }
        engine::GameObject* go = found->second;
        // The number of talents is the length of a new player's saved talent levels.
        std::vector<Talent*> talents = go->GetComponents<Talent>();
        if (talents.empty()) Add(file, "components", "holds no Talent, so the unit has no talent levels");
        for (std::size_t i = 0; i < talents.size(); ++i) {
            std::string m = At("Talent", i);
            // The count of levels is tested and not the field itself; the message names the field
            // because that is what can be changed in the file.
            if (talents[i]->LevelUpgradeableCount() < 1) Add(file, m + ".limitedLevelUpgrade", "must not be below 0");
            const std::vector<TalentElement>& elements = talents[i]->Elements();
            for (std::size_t e = 0; e < elements.size(); ++e)
                Range(file, At(m + ".elements", e) + ".typeOfBuff", N(elements[e].typeOfBuff), 0, kTalentBuffTypes - 1,
                      "TalentElementBuffType");
        }
    }
}

// Does two things: it reports the templates in the folder that have no stats file, and returns
// those that loaded. A template without stats is still returned, so its other members get checked.
// One that did not load is left out, but its missing stats are reported all the same.
std::vector<engine::GameObject*> DataCheck::TemplatesWithStats(const std::string& folder) {
    std::vector<engine::GameObject*> out;
    for (const std::string& path : engine::Resources::ListPaths(folder, {".prefab"})) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string file = FileOf(path, {".prefab"});
        // A unit without its numbers would spawn with 0 hit points and die in its first frame.
        if (!StatsFileExists(name))
            Add(file, "", "has no stats file " + FileOf(GameDataUtility::StatsPath(name), kTextExtensions) +
                              ", so the unit would spawn with 0 hit points");
        if (auto found = templates_.find(path); found != templates_.end()) out.push_back(found->second);
    }
    return out;
}

// Null stands for an empty name, an unknown one, a template that did not load and one without a
// Castle. Callers skip their comparison on null and leave the report to the checks that deal with
// those cases.
const Castle* DataCheck::CastleTemplate(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto found = templates_.find(std::string(kCastleFolder) + "/" + name);
    return found == templates_.end() ? nullptr : found->second->GetComponent<Castle>();
}

// The number must be a member of AllTroopName, since it is turned into a name; StartingTroops sees
// to that. A troop without a usable template counts as 0, and so does a negative population, which
// therefore cannot offset the others in a sum.
std::int32_t DataCheck::Population(AllTroopName troop) const {
    auto found = templates_.find(PathObjectConstants::GetUnit(ToString(troop)));
    const Troop* t = found == templates_.end() ? nullptr : found->second->GetComponent<Troop>();
    return t ? std::max(0, t->population) : 0;
}

// Adds up the places the starting troops take and compares the sum with the castle's limit. Troops
// of 6, 6 and 9 make 21 and exceed a limit of 20; a sum of exactly 20 passes. Numbers outside the
// enumeration are left out, as the callers report them separately.
void DataCheck::StartingTroops(const std::string& file, const std::string& member,
                               const std::vector<AllTroopName>& troops, std::int32_t limit,
                               const std::string& limitName) {
    long long population = 0;
    for (AllTroopName troop : troops)
        if (N(troop) >= 0 && N(troop) < AllTroopNameCount) population += Population(troop);
    // Past the limit, the castle trains nothing until enough of them fall.
    if (population > limit)
        Add(file, member,
            "take " + std::to_string(population) + " population, past the troop limit of " + std::to_string(limit) +
                " (" + limitName + ")");
}

// Runs the rules of trooprules over each template in the troop folder that has a Troop; others in
// the folder are passed over. The rules know nothing of files: they report a member and a message,
// and the callback adds the file.
void DataCheck::CheckTroopTemplates() {
    const std::string folder = PathObjectConstants::GetUnit("");
    for (const auto& [path, go] : templates_) {
        const Troop* troop = path.starts_with(folder) ? go->GetComponent<Troop>() : nullptr;
        if (!troop) continue;
        const std::string name = engine::Resources::LeafName(path);
        std::optional<CharacterDataSet> stats;
        // A file that failed before is not loaded again, because that would log its errors a
        // second time and they would come out as stray ones. The rules then get a null stats
        // pointer and have to allow for it. Otherwise the pointer leads into this local value and
        // is valid for this pass only.
        if (StatsFileExists(name) && !brokenStats_.count(name)) stats = GameDataUtility::LoadCharactersConfig(name);
        const trooprules::TroopTemplate t{name, *go, *troop, stats ? &*stats : nullptr};
        const std::string file = FileOf(path, {".prefab"});
        for (trooprules::Rule rule : trooprules::Rules())
            rule(t, [&](const std::string& member, const std::string& message) { Add(file, member, message); });
    }
}

// Checks the stats of both folders and the castles themselves. For the troops the returned list is
// dropped, since the call is made just for the problems it adds.
void DataCheck::CheckCastleTemplates() {
    std::string troopFolder = PathObjectConstants::GetUnit("");
    troopFolder.pop_back();  // the troop pool's folder, without the separator
    TemplatesWithStats(troopFolder);
    // The unit manager builds the player's fortress by this name.
    if (!CastleTemplateExists(kFortress))
        Add(FileOf(std::string(kCastleFolder) + "/" + kFortress, {".prefab"}), "",
            "is missing: the player's fortress cannot be built");
    for (engine::GameObject* go : TemplatesWithStats(kCastleFolder)) {
        const std::string file = FileOf(std::string(kCastleFolder) + "/" + go->name(), {".prefab"});
        const Castle* castle = go->GetComponent<Castle>();
        // Without the component there is nothing to ask for the breaking effect, so the rest is
        // skipped. CastleTemplate gives null for such a template, which is why the population
        // checks do not mention it.
        if (!castle) {
            Add(file, "components", "holds no Castle, so the castle pool cannot take it");
            continue;
        }
        Effect(file, "Castle.vfxBreaking", castle->VfxBreaking());
    }
}

void DataCheck::CheckEveryTroopNameSpawns() {
    // Configuration assets name troops by these numbers, and sets 6 to 10 pick their own
    // templates by name: a member without a template never spawns and its order is refunded.
    for (const std::string& name : AllNames<AllTroopName>()) {
        const std::string path = PathObjectConstants::GetUnit(name);
        if (engine::Resources::FindFile(path, {".prefab"}).empty())
            Add(FileOf(path, {".prefab"}), "", "is missing: the troop " + name + " cannot be spawned");
        else if (!StatsFileExists(name))
            Add(FileOf(GameDataUtility::StatsPath(name), kTextExtensions), "",
                "is missing: the troop " + name + " would spawn with 0 hit points");
    }
}

// Makes sure that each troop has a place where hits can show blood. A named heart settles it;
// failing that, the chest bone found through the animator will do. Only a troop with neither is
// reported.
void DataCheck::CheckTroopHearts() {
    std::string troopFolder = PathObjectConstants::GetUnit("");
    troopFolder.pop_back();  // the troop pool's folder, without the separator
    for (const std::string& path : engine::Resources::ListPaths(troopFolder, {".prefab"})) {
        // Asked for by path and not taken from templates_, so a template that did not load comes
        // back as null and is passed over.
        engine::GameObject* go = BaseData::Instance().GetDataFromResources<engine::GameObject>(path, true);
        const Troop* troop = go ? go->GetComponent<Troop>() : nullptr;
        if (!troop || troop->Heart()) continue;
        // A troop without a named heart falls back on the chest bone of its model.
        const engine::Animator* animator = go->GetComponentInChildren<engine::Animator>(true);
        if (animator && engine::FindHumanBone(animator->gameObject(), engine::HumanBodyBones::Chest)) continue;
        Add(FileOf(path, {".prefab"}), "Heart", "names no heart anchor, so hits on it show no blood");
    }
}

// Runs all checks and returns a copy of the problems. The state is cleared first, so a second call
// starts afresh and does not repeat the old findings. While it runs, the process-wide log sink and
// the log switch are taken over; both are changed back at the end, so other code should not depend
// on them during the call.
std::vector<DataCheck::Problem> DataCheck::Run() {
    problems_.clear();
    warnings_.clear();
    loaderErrors_.clear();
    templates_.clear();
    brokenStats_.clear();
    effects_.clear();
    // The effect names have to be complete before the checks start, because Effect reports
    // whatever is not among them. They come from the code's own names, two for each god, and the
    // template files.
    for (const char* name : kCodeEffects) effects_.insert(name);
    effects_.insert(EffectNameConstants::SelectionBuffAura);
    effects_.insert(EffectNameConstants::SelectionBuffAuraEnemy);
    for (const char* god : kGods) {
        effects_.insert(std::string(god) + "SummonMeteor");
        effects_.insert(std::string(god) + "SummonHit");
    }
    // Effect templates authored as files count by their names too (unit templates are no effects).
    for (const std::string& p : engine::Resources::ListPaths("", {".prefab"}))
        if (!p.starts_with(PathObjectConstants::GetUnit("")) && !p.starts_with(std::string(kCastleFolder) + "/"))
            effects_.insert(std::filesystem::path(p).filename().string());

    const bool showLog = Log::isShowLog;
    Log::isShowLog = true;
    // Only errors and exceptions are collected; warnings and plain messages are dropped. The
    // game's own log switch is turned on above so that its messages get here too. The sink keeps a
    // pointer to this object, so it has to be removed before the object can go.
    engine::Debug::SetSink([this](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception)
            loaderErrors_.push_back({std::string(message)});
    });
    // Nothing that reads templates_ may move above this call: CastleTemplate would find no castle
    // and the population checks would be skipped without a word.
    LoadTemplates();
    CheckScenes();
    CheckGamePlay();
    CheckGodEquipment();
    CheckMagicBooks();
    CheckOlympus();
    CheckHellMode();
    CheckRewards();
    CheckChests();
    CheckAchievements();
    CheckEventQuests();
    CheckTutorial();
    CheckStages();
    CheckStatsFiles();
    CheckTemplates();
    CheckCastleTemplates();
    // Needs brokenStats_ from CheckStatsFiles. Run earlier, it would load broken stats files
    // itself and hand their values to the rules.
    CheckTroopTemplates();
    CheckEveryTroopNameSpawns();
    CheckTroopHearts();
    // Adds its findings straight to the same list. It stands ahead of ReportStrayErrors, so errors
    // that are logged during these rules are still reported.
    datarules::Check(problems_);
    ReportStrayErrors();
    // An empty function takes the place of the sink that refers to this object; the log switch
    // then gets back the value it had before the run.
    engine::Debug::SetSink({});
    Log::isShowLog = showLog;
    return problems_;
}
