/*
 * Defines the numbers and names by which units, their states and their buffs are known, and the
 * record that holds a moving unit's animation clips. Several enumerations list the same troop
 * kinds from different starting points, so a number must be converted, not just cast, when it
 * passes between them. UnitType and AllTroopName also carry name tables, which the shared
 * enumeration templates use to turn values into text and back. The clip record reaches its clips
 * by field name through reflection, or by slot index through SlotNames and At, which follow one
 * order.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimCodec.h"
#include "engine/anim/AnimationClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/EnumNames.h"

// The unit kinds shared by the battlefield, the saved record and the configuration assets.
// Their numbers are stored, so they never change.

// Player unit kinds: the index of a unit save record and of a troop's skill levels.
enum class UnitType : std::int32_t {
    // As -1 it cannot serve as an index; check for it before using a unit type to pick a record or
    // skill list.
    None = -1,
    OstrelHorse = 0,
    // Hunter to Cyclops, 1 to 6, are the troop kinds on which the costume piece numbers are built:
    // a piece's place in its block is this number minus 1.
    Hunter = 1,
    SwordMan = 2,
    Bowman = 3,
    Hoplite = 4,
    Priest = 5,
    Cyclops = 6,
    Hermes = 7,
    Achilles = 8,
    Zeus = 9,
};

// None comes first, so a member's row is its number plus 1: Hunter (1) is in row 2. NameOf allows
// for this by subtracting the first row's value.
inline constexpr EnumName<UnitType> UnitTypeNames[] = {
    {UnitType::None, "None"}, {UnitType::OstrelHorse, "OstrelHorse"}, {UnitType::Hunter, "Hunter"},
    {UnitType::SwordMan, "SwordMan"}, {UnitType::Bowman, "Bowman"}, {UnitType::Hoplite, "Hoplite"},
    {UnitType::Priest, "Priest"}, {UnitType::Cyclops, "Cyclops"}, {UnitType::Hermes, "Hermes"},
    {UnitType::Achilles, "Achilles"}, {UnitType::Zeus, "Zeus"},
};
// Rows must stay in rising number order with unique, non-empty names, or the build stops here.
static_assert(IsNameTable(UnitTypeNames));
// Argument-dependent lookup finds this overload from the type of the value, so it has to stay in
// the same namespace as the enumeration.
constexpr std::span<const EnumName<UnitType>> NameTable(UnitType) { return UnitTypeNames; }

// The kind of enemy a troop prefers as its target.
enum class PriorityUnitType : std::int32_t {
    // Default takes 0, which moves the kinds up by one against UnitType: OstrelHorse goes from 0
    // to 1 and Cyclops from 6 to 7. UnitType's None (-1) lands on Default, while Hermes, Achilles
    // and Zeus have no counterpart.
    Default = 0,
    OstrelHorse = 1,
    Hunter = 2,
    SwordMan = 3,
    Bowman = 4,
    Hoplite = 5,
    Priest = 6,
    Cyclops = 7,
};

// Template names of every troop, monster, hero and god; the member name is the template name.
enum class AllTroopName : std::int32_t {
    // The six plain troops are the UnitType number minus 1, so Hunter is 0 here and 1 there. A
    // direct cast would pick the neighbouring troop.
    Hunter = 0,
    SwordMan = 1,
    Bowman = 2,
    Hoplite = 3,
    Priest = 4,
    Cyclops = 5,
    Clubman = 6,
    DemonWolf = 7,
    CyclopsPolyphemus = 8,
    ArmyOfCirce = 9,
    Circe = 10,
    Helios = 11,
    Poseidon = 12,
    Laestrygonians = 13,
    Chimera = 14,
    Dragonide = 15,
    Ghoul = 16,
    Golem = 17,
    Harpy = 18,
    Hydra = 19,
    Orge = 20,
    Skeleton = 21,
    Werewolf = 22,
    HarpyFly = 23,
    Chimera4Leg = 24,
    Werewolf4Leg = 25,
    // The Persia templates do not follow the troop kind order and include extra kinds such as
    // Cavalry, so no offset leads from a UnitType to them.
    Persia_Bowman = 26,
    Persia_Cavalry = 27,
    Persia_Clubman = 28,
    Persia_Cyclops = 29,
    Persia_Hoplite = 30,
    Persia_Priest = 31,
    // Spelled "Swordman" here and in Chap4, but "SwordMan" in the plain and costume templates.
    // TryParse is case-sensitive, so a name put together from a prefix and a kind must use the
    // right spelling.
    Persia_Swordman = 32,
    Persia_Woman_Bowman = 33,
    Persia_Woman_Hoplite = 34,
    Persia_Hunter = 35,
    Chap4_Swordman = 36,
    Chap4_Bowman = 37,
    Chap4_Hoplite = 38,
    Chap4_Monster = 39,
    Chap4_Rhino = 40,
    Chap4_Priest = 41,
    Chap4_Xerxes = 42,
    Chap4_Hunter = 43,
    // The same name has the number 7 in UnitType; go by the name, not the number, between the two.
    Hermes = 44,
    // The China, Spain and Roman blocks share one order: Hunter, SwordMan, Bowman, Hoplite,
    // Priest, Cyclops, Clubman. Within them a troop is the block start plus UnitType minus 1, so
    // China_Priest is 45 + 5 - 1 = 49.
    China_Hunter = 45,
    China_SwordMan = 46,
    China_Bowman = 47,
    China_Hoplite = 48,
    China_Priest = 49,
    China_Cyclops = 50,
    China_Clubman = 51,
    Germany_Hunter = 52,
    // Bowman comes before SwordMan in this block, unlike in China, Spain and Roman. The offset
    // that gives China_SwordMan (45 + 1) would give Germany_Bowman here.
    Germany_Bowman = 53,
    Germany_SwordMan = 54,
    Germany_Hoplite = 55,
    Germany_Priest = 56,
    Germany_Cyclops = 57,
    Germany_Clubman = 58,
    Spain_Hunter = 59,
    Spain_SwordMan = 60,
    Spain_Bowman = 61,
    Spain_Hoplite = 62,
    Spain_Priest = 63,
    Spain_Cyclops = 64,
    Spain_Clubman = 65,
    Roman_Hunter = 66,
    Roman_SwordMan = 67,
    Roman_Bowman = 68,
    Roman_Hoplite = 69,
    Roman_Priest = 70,
    Roman_Cyclops = 71,
    Roman_Clubman = 72,
    Venus = 73,
    Godhades = 74,
    // This block starts with SwordMan and has Hunter at 80, after Cyclops, so the offset used for
    // the China block fails here too. Looking a template up by its name avoids these differences.
    JoanofArc_SwordMan = 75,
    JoanofArc_Bowman = 76,
    JoanofArc_Hoplite = 77,
    JoanofArc_Priest = 78,
    JoanofArc_Cyclops = 79,
    JoanofArc_Hunter = 80,
    JoanofArc_Clubman = 81,
};

// The rows run from 0 to 81 without a gap, so NameOf finds a member in the row equal to its
// number. A missing row would push the later members onto the slower scan, though their names
// would still come out right.
inline constexpr EnumName<AllTroopName> AllTroopNames[] = {
    {AllTroopName::Hunter, "Hunter"}, {AllTroopName::SwordMan, "SwordMan"}, {AllTroopName::Bowman, "Bowman"},
    {AllTroopName::Hoplite, "Hoplite"}, {AllTroopName::Priest, "Priest"}, {AllTroopName::Cyclops, "Cyclops"},
    {AllTroopName::Clubman, "Clubman"}, {AllTroopName::DemonWolf, "DemonWolf"},
    {AllTroopName::CyclopsPolyphemus, "CyclopsPolyphemus"}, {AllTroopName::ArmyOfCirce, "ArmyOfCirce"},
    {AllTroopName::Circe, "Circe"}, {AllTroopName::Helios, "Helios"}, {AllTroopName::Poseidon, "Poseidon"},
    {AllTroopName::Laestrygonians, "Laestrygonians"}, {AllTroopName::Chimera, "Chimera"},
    {AllTroopName::Dragonide, "Dragonide"}, {AllTroopName::Ghoul, "Ghoul"}, {AllTroopName::Golem, "Golem"},
    {AllTroopName::Harpy, "Harpy"}, {AllTroopName::Hydra, "Hydra"}, {AllTroopName::Orge, "Orge"},
    {AllTroopName::Skeleton, "Skeleton"}, {AllTroopName::Werewolf, "Werewolf"}, {AllTroopName::HarpyFly, "HarpyFly"},
    {AllTroopName::Chimera4Leg, "Chimera4Leg"}, {AllTroopName::Werewolf4Leg, "Werewolf4Leg"},
    {AllTroopName::Persia_Bowman, "Persia_Bowman"}, {AllTroopName::Persia_Cavalry, "Persia_Cavalry"},
    {AllTroopName::Persia_Clubman, "Persia_Clubman"}, {AllTroopName::Persia_Cyclops, "Persia_Cyclops"},
    {AllTroopName::Persia_Hoplite, "Persia_Hoplite"}, {AllTroopName::Persia_Priest, "Persia_Priest"},
    {AllTroopName::Persia_Swordman, "Persia_Swordman"}, {AllTroopName::Persia_Woman_Bowman, "Persia_Woman_Bowman"},
    {AllTroopName::Persia_Woman_Hoplite, "Persia_Woman_Hoplite"}, {AllTroopName::Persia_Hunter, "Persia_Hunter"},
    {AllTroopName::Chap4_Swordman, "Chap4_Swordman"}, {AllTroopName::Chap4_Bowman, "Chap4_Bowman"},
    {AllTroopName::Chap4_Hoplite, "Chap4_Hoplite"}, {AllTroopName::Chap4_Monster, "Chap4_Monster"},
    {AllTroopName::Chap4_Rhino, "Chap4_Rhino"}, {AllTroopName::Chap4_Priest, "Chap4_Priest"},
    {AllTroopName::Chap4_Xerxes, "Chap4_Xerxes"}, {AllTroopName::Chap4_Hunter, "Chap4_Hunter"},
    {AllTroopName::Hermes, "Hermes"}, {AllTroopName::China_Hunter, "China_Hunter"},
    {AllTroopName::China_SwordMan, "China_SwordMan"}, {AllTroopName::China_Bowman, "China_Bowman"},
    {AllTroopName::China_Hoplite, "China_Hoplite"}, {AllTroopName::China_Priest, "China_Priest"},
    {AllTroopName::China_Cyclops, "China_Cyclops"}, {AllTroopName::China_Clubman, "China_Clubman"},
    {AllTroopName::Germany_Hunter, "Germany_Hunter"}, {AllTroopName::Germany_Bowman, "Germany_Bowman"},
    {AllTroopName::Germany_SwordMan, "Germany_SwordMan"}, {AllTroopName::Germany_Hoplite, "Germany_Hoplite"},
    {AllTroopName::Germany_Priest, "Germany_Priest"}, {AllTroopName::Germany_Cyclops, "Germany_Cyclops"},
    {AllTroopName::Germany_Clubman, "Germany_Clubman"}, {AllTroopName::Spain_Hunter, "Spain_Hunter"},
    {AllTroopName::Spain_SwordMan, "Spain_SwordMan"}, {AllTroopName::Spain_Bowman, "Spain_Bowman"},
    {AllTroopName::Spain_Hoplite, "Spain_Hoplite"}, {AllTroopName::Spain_Priest, "Spain_Priest"},
    {AllTroopName::Spain_Cyclops, "Spain_Cyclops"}, {AllTroopName::Spain_Clubman, "Spain_Clubman"},
    {AllTroopName::Roman_Hunter, "Roman_Hunter"}, {AllTroopName::Roman_SwordMan, "Roman_SwordMan"},
    {AllTroopName::Roman_Bowman, "Roman_Bowman"}, {AllTroopName::Roman_Hoplite, "Roman_Hoplite"},
    {AllTroopName::Roman_Priest, "Roman_Priest"}, {AllTroopName::Roman_Cyclops, "Roman_Cyclops"},
    {AllTroopName::Roman_Clubman, "Roman_Clubman"}, {AllTroopName::Venus, "Venus"},
    {AllTroopName::Godhades, "Godhades"}, {AllTroopName::JoanofArc_SwordMan, "JoanofArc_SwordMan"},
    {AllTroopName::JoanofArc_Bowman, "JoanofArc_Bowman"}, {AllTroopName::JoanofArc_Hoplite, "JoanofArc_Hoplite"},
    {AllTroopName::JoanofArc_Priest, "JoanofArc_Priest"}, {AllTroopName::JoanofArc_Cyclops, "JoanofArc_Cyclops"},
    {AllTroopName::JoanofArc_Hunter, "JoanofArc_Hunter"}, {AllTroopName::JoanofArc_Clubman, "JoanofArc_Clubman"},
};
// The check compares each pair of names, 82 x 81 / 2 = 3321 of them, while compiling, so it costs
// nothing at run time.
static_assert(IsNameTable(AllTroopNames));
constexpr std::span<const EnumName<AllTroopName>> NameTable(AllTroopName) { return AllTroopNames; }

// Valid numbers run from 0 to one less than this.
inline constexpr std::int32_t AllTroopNameCount = 82;
// Ties the count to the table's rows, so adding a template means changing the enumeration, the
// table and the count together.
static_assert(std::size(AllTroopNames) == AllTroopNameCount);

// The guardian god of a stage.
enum class AllGodsName : std::int32_t { None = 0, Hermes = 1, Achiles = 2, Zeus = 3 };

// Unit kinds of a stage's test talents: the fortress and the six troop kinds.
enum class PlayerOwnedUnits : std::int32_t {
    // The fortress takes the 0 that UnitType gives to OstrelHorse. The six troop kinds have the
    // same numbers in both, so a cast is right only for 1 to 6.
    Castle = 0,
    Hunter = 1,
    SwordMan = 2,
    Bowman = 3,
    Hoplite = 4,
    Priest = 5,
    Cyclops = 6,
};

// The troop kinds a new player lacks and a campaign win may unlock.
enum class DefaultLockedTroops : std::int32_t { Bowman = 3, Hoplite = 4, Priest = 5, Cyclops = 6 };

// The one animation and action state of a troop.
enum class TroopState : std::int32_t { Idle = 0, Move = 1, Attack = 2, Hurt = 3, Skill = 4, Disable = 5, Death = 6 };

// A troop's AI behaviour; a side's army order maps to behaviour order + 1.
enum class TroopBehaviours : std::int32_t { Passive = 0, Evade = 1, Defense = 2, Attack = 3, Patrol = 4 };

// Disabling statuses; the numbers order them for the rule of which may replace which.
enum class TroopStatus : std::int32_t { None = 0, Fall = 1, Stun = 2, Stoned = 3 };

// Whole-body looks laid over a troop's textures.
enum class TroopEnamelStyle : std::int32_t { None = 0, Golded = 1, Stonned = 2 };

// A moving unit's body material: it picks the sounds the unit makes when struck.
enum class DynamicUnitMaterial : std::int32_t { Organic = 0, Wood = 1, Stone = 2, Metal = 3 };

// Kinds of timed buff.
enum class TroopSpellBuff : std::int32_t {
    // There is no None: 0 is a real buff, so a value left at zero reads as RestoreHP.
    RestoreHP = 0,
    ChangeSpeed = 1,
    ChangeDamage = 2,
    ChangeArmor = 3,
    LeakBloodPS = 4,
    LeakBloodClot = 5,
    BlockDmgPercent = 6,
    AttackKillPercent = 7,
    ReduceSpawnTimePercent = 8,
};

// The 16 clips of a moving unit; a troop installs them under the slot names without "clip".
class TroopAnimationSet {
public:
    HELLAS_RECORD(TroopAnimationSet)
    static void Reflect(engine::TypeBuilder<TroopAnimationSet>& t) {
        // The text is given separately from the member pointer, so renaming a member does not
        // change its reflected name. Leaving a clip out here still compiles, but reflection then
        // does not know the field.
        t.Field("clipIdle", &TroopAnimationSet::clipIdle)
            .Field("clipIdleInjured", &TroopAnimationSet::clipIdleInjured)
            .Field("clipWalk", &TroopAnimationSet::clipWalk)
            .Field("clipWalkInjured", &TroopAnimationSet::clipWalkInjured)
            .Field("clipRun", &TroopAnimationSet::clipRun)
            .Field("clipHit", &TroopAnimationSet::clipHit)
            .Field("clipAttack1", &TroopAnimationSet::clipAttack1)
            .Field("clipAttack2", &TroopAnimationSet::clipAttack2)
            .Field("clipCritical", &TroopAnimationSet::clipCritical)
            .Field("clipKnockdown", &TroopAnimationSet::clipKnockdown)
            .Field("clipStandup", &TroopAnimationSet::clipStandup)
            .Field("clipDeath", &TroopAnimationSet::clipDeath)
            .Field("clipAbility1", &TroopAnimationSet::clipAbility1)
            .Field("clipAbility2", &TroopAnimationSet::clipAbility2)
            .Field("clipAbility3", &TroopAnimationSet::clipAbility3)
            .Field("clipStunned", &TroopAnimationSet::clipStunned);
    }

    using Clip = std::shared_ptr<engine::AnimationClip>;
    // Clips are held by shared pointer and start out null. Copying a set shares its clips and does
    // not duplicate them.
    Clip clipIdle, clipIdleInjured, clipWalk, clipWalkInjured, clipRun, clipHit, clipAttack1, clipAttack2,
        clipCritical, clipKnockdown, clipStandup, clipDeath, clipAbility1, clipAbility2, clipAbility3, clipStunned;

    // Sizes both SlotNames and the list in At. Raising it without adding entries still compiles,
    // but leaves an empty name in the first and a null pointer in the second, which At would then
    // dereference.
    static constexpr std::size_t SlotCount = 16;
    // The slot names in clip order.
    static constexpr std::array<std::string_view, SlotCount> SlotNames = {
        "Idle", "IdleInjured", "Walk", "WalkInjured", "Run", "Hit", "Attack1", "Attack2",
        "Critical", "Knockdown", "Standup", "Death", "Ability1", "Ability2", "Ability3", "Stunned"};
    // The clip of slot i in the order above; none past the end.
    const Clip& At(std::size_t i) const {
        // Static, so the reference returned for an index past the end stays valid after the call.
        static const Clip none;
        // Holds pointers to the members, so no clip is copied and the returned reference points
        // into this set; it must not outlive the set. The order has to match SlotNames: slot 6 is
        // "Attack1" and clipAttack1.
        const Clip* all[SlotCount] = {&clipIdle, &clipIdleInjured, &clipWalk, &clipWalkInjured, &clipRun, &clipHit,
                                      &clipAttack1, &clipAttack2, &clipCritical, &clipKnockdown, &clipStandup,
                                      &clipDeath, &clipAbility1, &clipAbility2, &clipAbility3, &clipStunned};
        // The range is tested before the list is read: At(15) gives clipStunned and At(16) the
        // empty clip. A null result can also mean a valid slot whose clip was not set.
        return i < SlotCount ? *all[i] : none;
    }
};
