/*
 * Checks the food trip from deer to castle: a hunter picks a deer, its cast turns the deer's hit
 * points into HoldingFoods, and the load slows the hunter until it is handed in or lost. The tests
 * begin with the deer alone, go on to the skill with a deer handed in directly, and end with
 * hunters that walk, search and deliver by themselves. Units are pooled: one that is deactivated
 * and followed by a step can come back at the next spawn, and several tests rely on getting the
 * same object again to see what it still remembers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "game/abilities/Hunting.h"
#include "game/abilities/Talent.h"
#include "game/units/Castle.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopHunter.h"
#include "harness/BattleFixture.h"

// The hunting skill with its deer handed in by the test, standing in for the search beside the
// hunter.
class GivenDeerHunting : public Hunting {
    HELLAS_COMPONENT(GivenDeerHunting)
public:
    // Null plays the part of a search that found nothing. The test sets it before the cast,
    // because the skill fixes its target when the cast starts.
    DeadDeer* given = nullptr;

protected:
    DeadDeer* FindDeerBeside() override { return given; }
};
HELLAS_REGISTER_COMPONENT(GivenDeerHunting, Hunting)

namespace hellas::test {
namespace {

// Writes the field through its reflected reader, so the elements arrive as JSON like authored
// data. The function must return void for ASSERT_NE, which leaves this helper only and not the
// test that called it.
void SetElements(Talent* talent, const engine::Json& elements) {
    const engine::FieldInfo* field = Talent::StaticType().FindField("elements");
    ASSERT_NE(field, nullptr);
    engine::ReadContext ctx;
    field->read(talent, elements, ctx);
}

// With percent set, the value is a share of the base rate: 10 at level 2 on a rate of 50 adds 10.
// Without it the value is added as it stands: 4 at level 3 adds 12.
engine::Json HuntingRate(float perLevel, bool percent) {
    return engine::Json::array({{{"typeOfBuff", static_cast<int>(TalentElementBuffType::HuntingRate)},
                                 {"valuePerLevel", perLevel},
                                 {"valueIsPercent", percent}}});
}

class HuntingTest : public BattleFixture {
protected:
    // "Hunter": a 2 s hunting cast at 50 food a second, per-level rates 50, 55, 60, and one
    // talent of hunting rate +10 % a level. "RealHunter": the game's own skill, which looks for
    // its deer beside the hunter.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        engine::GameObject* t = MakeHunterTemplate(pool, "Hunter");
        // The tests reach the skill as ability 0, so it has to stay the first ability of its
        // template.
        auto* skill = t->AddComponent<GivenDeerHunting>();
        Configure(skill);
        SetElements(t->AddComponent<Talent>(), HuntingRate(10, true));
        Configure(MakeHunterTemplate(pool, "RealHunter")->AddComponent<Hunting>());
    }
    static void Configure(Hunting* skill) {
        // With no cooldown, a refused cast must come from the hunter's state: it is casting
        // already or still carries a load.
        skill->SetCooldown(0);
        skill->SetFoodPerSec(50);
        // The list is indexed from 0, so level 2 means 60. A level past its end leaves the rate of
        // 50 in place.
        skill->SetFoodPerSecsLevels({50, 55, 60});
        skill->SetClipPerform(engine::AnimationClip::Create("Hunt", 2.0f, false));
    }

    TroopHunter* SpawnHunter(std::uint8_t team, const engine::Vector3& at = {}, int talentLevel = 0,
                             const std::string& name = "Hunter") {
        // The templates carry at most one talent, so one level is enough; level 0 gives no bonus.
        const std::int32_t levels[] = {talentLevel};
        auto* h = dynamic_cast<TroopHunter*>(SpawnUnit(Stats(100), team, at, levels, name));
        EXPECT_NE(h, nullptr);
        return h;
    }
    static Hunting* SkillOf(TroopHunter* h) { return static_cast<Hunting*>(h->Abilities()[0]); }
    // Valid for hunters of the "Hunter" template alone. "RealHunter" carries a plain Hunting, for
    // which this unchecked cast would be wrong; SkillOf fits both.
    static GivenDeerHunting* GivenOf(TroopHunter* h) { return static_cast<GivenDeerHunting*>(h->Abilities()[0]); }
    static float DeerHp(const DeadDeer* d) { return d->RuntimeBattleStats().hitPoint; }
    // Returns the clip now in the slot, so comparing two results tells whether the slot holds the
    // same clip object.
    static std::shared_ptr<engine::AnimationClip> Clip(TroopHunter* h, std::string_view slot) {
        return h->AnimatorOverride()->GetClip(slot);
    }
};

// Dead deer

TEST_F(HuntingTest, ADeerLosesTheRawAmountAndNegativeDamageNeverAddsFood) {
    // A deer is a food store and not a fighter, so neither critical nor armour nor block changes
    // the amount; the one correction is that a negative hit becomes 0. Without it, a hit of -40
    // would raise the store from 1000 to 1040.
    struct Case {
        const char* what;
        std::function<void(DeadDeer*)> prepare;
        bool withAttacker;
        float damage, critical, lost;
    } cases[] = {
        {"the raw amount", [](DeadDeer*) {}, true, 30, 0, 30},
        {"no critical bonus", [](DeadDeer*) {}, true, 30, 100, 30},
        {"no minimum for a zero hit", [](DeadDeer*) {}, true, 0, 0, 0},
        {"no block and no damage-taken multiplier",
         [](DeadDeer* d) {
             d->TakeSpellBuff(TroopSpellBuff::ChangeArmor, 50, false, 10);
             d->TakeSpellBuff(TroopSpellBuff::BlockDmgPercent, 50, false, 10);
         },
         true, 30, 0, 30},
        {"negative damage is nothing, even with an attacker", [](DeadDeer*) {}, true, -1, 0, 0},
        {"negative damage without an attacker is nothing", [](DeadDeer*) {}, false, -1, 0, 0},
        {"a splash fall-off gone below zero is nothing", [](DeadDeer*) {}, false, -40, 0, 0},
    };
    Troop* attacker = SpawnUnit(Stats(100, 12), 1, {0, 0, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeadDeer* deer = SpawnDeer({3, 0, 0}, 1000);
        c.prepare(deer);
        Step();
        // Starts at a value that is not expected in any row, so a callback that did not run fails
        // the rows that expect 0 as well.
        float reported = -1;
        deer->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Lambda(
            deer, this, [&](Unit*, float dealt) { reported = dealt; }));
        deer->TakeDamage(c.withAttacker ? attacker : nullptr, c.damage, c.critical);
        EXPECT_FLOAT_EQ(DeerHp(deer), 1000 - c.lost);
        EXPECT_FLOAT_EQ(reported, c.lost);
        deer->SetActive(false);
        Step();
    }
}

// Three hits of 60 on 100 leave 40, -20 and -80. The second one kills, and the third still lowers
// the store but must not report another death.
TEST_F(HuntingTest, AnEmptiedDeerDiesOnceSinksTwoRadiiAndGoesBackToItsPool) {
    DeadDeer* deer = SpawnDeer({3, 0, 0}, 100);
    int deaths = 0;
    deer->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(deer, this, [&](Unit*) { ++deaths; }));
    deer->TakeDamage(nullptr, 60, 0);
    EXPECT_EQ(deaths, 0);
    deer->TakeDamage(nullptr, 60, 0);
    deer->TakeDamage(nullptr, 60, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(DeerHp(deer), -80) << "the store goes below zero";
    EXPECT_FALSE(deer->IsThisValidForAttack());
    EXPECT_TRUE(deer->IsSinking());

    // Radius 0.5: one unit down at 0.15 a second, a little under 6.7 s.
    StepSeconds(3.0);
    EXPECT_TRUE(deer->gameObject()->activeSelf()) << "never taken away at once";
    EXPECT_NEAR(deer->Position().y, -0.45f, 0.02f);
    EXPECT_FLOAT_EQ(deer->Position().x, 3.0f) << "straight down";
    // 6.3 s in all. At 0.15 a second the deer reaches -0.9 after 6.0 s, which is close enough to
    // its resting point at -1 to end the sinking there.
    StepSeconds(3.3);
    EXPECT_FALSE(deer->gameObject()->activeSelf());
    EXPECT_NEAR(deer->Position().y, -0.9f, 0.01f) << "within 0.1 of its resting point";
    Step();

    DeadDeer* again = SpawnDeer({-3, 0, 0}, 100);
    EXPECT_EQ(again, deer) << "reused from the pool";
    EXPECT_FLOAT_EQ(DeerHp(again), 100);
    // The second life gets its own counter. That the first one stays at 1 shows that a callback
    // added in one life does not fire in the next.
    int secondDeaths = 0;
    again->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(again, this, [&](Unit*) { ++secondDeaths; }));
    again->TakeDamage(nullptr, 100, 0);
    EXPECT_EQ(secondDeaths, 1) << "a new life dies again";
    EXPECT_EQ(deaths, 1);
}

TEST_F(HuntingTest, AnInactiveDeerDoesNotStartSinking) {
    DeadDeer* deer = SpawnDeer({3, 0, 0}, 100);
    deer->SetActive(false);
    // Called directly, without a death before it: the deer is already off the field, so it must
    // neither be marked as sinking nor move.
    deer->BackToTheDust();
    EXPECT_FALSE(deer->IsSinking());
    EXPECT_FLOAT_EQ(deer->Position().y, 0.0f);
}

// Hunting

TEST_F(HuntingTest, ACastOfTwoSecondsAtFiftyLoadsAboutAHundredAndTheDeerLosesTheSame) {
    TroopHunter* h = SpawnHunter(1);
    DeadDeer* deer = SpawnDeer({1, 0, 0}, 1000);
    // The deer has to be in place before CastSpell, which picks the target and turns the hunter
    // toward it.
    GivenOf(h)->given = deer;
    Step();
    ASSERT_TRUE(h->CastSpell(0));
    EXPECT_EQ(SkillOf(h)->LastDeerDeterminated(), deer);
    EXPECT_GT(h->LookDirection.x, 0.9f) << "turns to its deer";
    EXPECT_FALSE(h->CastSpell(0)) << "casting already";
    // Half a second more than the clip, so the cast and its fades are over. The load comes to (2 -
    // 0.14) x 50 = 93.
    StepSeconds(2.5);
    EXPECT_NE(h->CurrentState, TroopState::Skill);
    // The fade into the cast (0.14 s) harvests nothing yet.
    EXPECT_NEAR(h->HoldingFoods, 100.0f - 50 * 0.14f, 1.0f);
    // Compared much more tightly than the load itself: both numbers grow from the same harvest, so
    // they must agree whatever the frame timing does to the total.
    EXPECT_NEAR(1000 - DeerHp(deer), h->HoldingFoods, 0.01f);
    EXPECT_EQ(h->CurrentBehaviour(), TroopBehaviours::Defense) << "a cast that ends loaded takes the hunter home";
    EXPECT_FALSE(h->CastSpell(0)) << "one cast is one load";
}

// Both hunters harvest their full 93 from a deer of 30, because the skill does not stop at an
// empty store. The deer dies early in the casts, but its slow sinking keeps it on the field until
// both are over, and its death is still reported once.
TEST_F(HuntingTest, AHarvestIsNotLimitedByWhatIsLeftAndTwoHuntersEmptyADeerOnce) {
    TroopHunter* a = SpawnHunter(1, {0, 0, 0.6f});
    TroopHunter* b = SpawnHunter(1, {0, 0, -0.6f});
    DeadDeer* deer = SpawnDeer({1, 0, 0}, 30);
    int deaths = 0;
    deer->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(deer, this, [&](Unit*) { ++deaths; }));
    GivenOf(a)->given = deer;
    GivenOf(b)->given = deer;
    Step();
    ASSERT_TRUE(a->CastSpell(0));
    ASSERT_TRUE(b->CastSpell(0));
    StepSeconds(2.5);
    EXPECT_NEAR(a->HoldingFoods, 93.0f, 1.0f) << "the full amount for every frame";
    EXPECT_NEAR(b->HoldingFoods, 93.0f, 1.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(deer->IsSinking());
}

TEST_F(HuntingTest, ACastWithNoDeerHarvestsNothingAndLeavesTheBehaviour) {
    TroopHunter* h = SpawnHunter(1);
    Step();
    h->SetCurrentBehaviour(TroopBehaviours::Patrol);
    // The cast itself is accepted without a deer. Nothing is harvested, so the hunter ends with
    // empty hands and has no reason to change from patrol to going home.
    ASSERT_TRUE(h->CastSpell(0));
    StepSeconds(2.5);
    EXPECT_FLOAT_EQ(h->HoldingFoods, 0.0f);
    EXPECT_EQ(h->CurrentBehaviour(), TroopBehaviours::Patrol);
}

// OnEnd is called without a cast, so the load and the behaviour before it are the whole input. A
// load turns the behaviour to Defense, which is the way home, except for a hunter that is evading.
TEST_F(HuntingTest, TheEndOfACastSendsALoadedHunterHomeUnlessItIsEvading) {
    struct Case {
        const char* what;
        float load;
        TroopBehaviours before, after;
    } cases[] = {
        {"loaded", 40, TroopBehaviours::Passive, TroopBehaviours::Defense},
        {"loaded while patrolling", 40, TroopBehaviours::Patrol, TroopBehaviours::Defense},
        {"loaded while evading", 40, TroopBehaviours::Evade, TroopBehaviours::Evade},
        {"empty hands", 0, TroopBehaviours::Passive, TroopBehaviours::Passive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TroopHunter* h = SpawnHunter(1);
        h->SetCurrentBehaviour(c.before);
        h->HoldingFoods = c.load;
        SkillOf(h)->OnEnd();
        EXPECT_EQ(h->CurrentBehaviour(), c.after);
        h->SetActive(false);
        Step();
    }
}

// The rate is the level's rate plus the talent's bonus, and one update of 0.5 s harvests half of
// it: 50 + 12 = 62 a second gives 31 food, and the deer loses the same 31.
TEST_F(HuntingTest, TheRateComesFromTheLevelAndTheTalentAddsItsBonus) {
    struct Case {
        const char* what;
        engine::Json talent;
        int talentLevel;
        int skillLevel;  // -1: no Init with a level
        float bonus, perSecond;
    } cases[] = {
        {"template rate, no talent", HuntingRate(10, true), 0, -1, 0, 50},
        {"10 % a level at level 2", HuntingRate(10, true), 2, -1, 10, 60},
        {"4 a level at level 3", HuntingRate(4, false), 3, -1, 12, 62},
        {"skill level 2 of the list", HuntingRate(10, true), 0, 2, 0, 60},
        {"a level past the list keeps the rate", HuntingRate(10, true), 0, 9, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This first hunter is spawned just to be put back: the talent is rewritten while it waits
        // in the pool, and the next spawn works out its bonus from the new elements.
        TroopHunter* h = SpawnHunter(1);
        h->SetActive(false);
        Step();
        // Authored again on the pooled hunter, then spawned as the battle does.
        SetElements(h->GetComponent<Talent>(), c.talent);
        h = SpawnHunter(1, {}, c.talentLevel);
        Hunting* skill = SkillOf(h);
        // Follows the spawn, which has already worked out the bonus. In the row for level 2 the
        // rate rises to 60 while the bonus stays 0.
        if (c.skillLevel >= 0) skill->Init(c.skillLevel);
        EXPECT_FLOAT_EQ(skill->BonusFoodPerSec, c.bonus);
        DeadDeer* deer = SpawnDeer({1, 0, 0}, 1000);
        GivenOf(h)->given = deer;
        // Picks the deer for the update below. Calling both by hand leaves out the cast's fade, so
        // the amounts can be compared exactly.
        skill->DetermineTarget();
        skill->OnUpdate(0.5f);
        EXPECT_FLOAT_EQ(h->HoldingFoods, c.perSecond * 0.5f);
        EXPECT_FLOAT_EQ(DeerHp(deer), 1000 - c.perSecond * 0.5f);
        h->SetActive(false);
        deer->SetActive(false);
        Step();
        // The hunter outlives this case in the pool, so it gets the template's talent back before
        // anyone spawns it again.
        SetElements(h->GetComponent<Talent>(), HuntingRate(10, true));
    }
}

// Guards against a rate that creeps up through the pool. Init raises the rate to 60; if the next
// spawn started from that, the talent's 20 % at level 2 would give 12 and not 10. Reused on the
// other team, the same object must also be back at 50.
TEST_F(HuntingTest, APooledHunterStartsItsNextSpawnFromTheTemplateRate) {
    TroopHunter* h = SpawnHunter(1, {}, 2);
    Hunting* skill = SkillOf(h);
    skill->Init(2);
    EXPECT_FLOAT_EQ(skill->DefaultFoodPerSec(), 60);
    h->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(skill->BonusFoodPerSec, 0) << "the bonus goes with the hunter";

    TroopHunter* again = SpawnHunter(1, {}, 2);
    ASSERT_EQ(again, h);
    EXPECT_FLOAT_EQ(skill->BonusFoodPerSec, 10) << "the same bonus as a new hunter, not 10 % of 60";
    TroopHunter* enemy = again;
    enemy->SetActive(false);
    Step();
    enemy = SpawnHunter(2);
    ASSERT_EQ(enemy, h);
    EXPECT_FLOAT_EQ(skill->DefaultFoodPerSec(), 50) << "no rate of the player's level on the other side";
}

// Hunters

TEST_F(HuntingTest, ALoadedHunterWalksAtHalfSpeedAndShowsTheMeatWithTheCarryClips) {
    TroopHunter* h = SpawnHunter(1);
    ASSERT_NE(h->MeatPiece(), nullptr);
    EXPECT_FALSE(h->MeatPiece()->activeSelf()) << "hidden until carrying, from the first frame";
    Step();
    const auto walk = Clip(h, "Walk");
    const auto idle = Clip(h, "Idle");
    const float full = h->CalculateCurrentMoveSpeed();
    EXPECT_FLOAT_EQ(full, 3.0f);

    // The speed answers to the load at once, without a step. The meat and the clips follow in the
    // hunter's update, which is why a step comes before they are checked.
    h->HoldingFoods = 20;
    EXPECT_FLOAT_EQ(h->CalculateCurrentMoveSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(h->MovementSpeed(), 3.0f) << "the field keeps the speed before halving";
    Step();
    EXPECT_TRUE(h->MeatPiece()->activeSelf());
    EXPECT_EQ(Clip(h, "Walk"), h->clipTransportMeat);
    EXPECT_EQ(Clip(h, "Idle"), h->clipIdleWithMeat);

    // The meat trails the middle of the hands, offset in the frame that looks from the right hand
    // to the left: turned a quarter, the hands lie along +X and the offset's forward is +X.
    h->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // The meat follows the hands gradually and needs this time to settle before its place can be
    // checked to 0.01.
    StepSeconds(1.0);
    const engine::Vector3 mid =
        (h->LeftHand()->transform().position() + h->RightHand()->transform().position()) * 0.5f;
    EXPECT_NEAR(engine::Vector3::Distance(h->MeatPiece()->transform().position(), mid + engine::Vector3(0.2f, 0.1f, 0)),
                0.0f, 0.01f);
    EXPECT_LT(engine::Quaternion::Angle(h->MeatPiece()->transform().rotation(),
                                        engine::Quaternion::Euler(0, 90, 0) * engine::Quaternion::Euler(0, 0, 30)),
              1.0f);

    struct Case {
        const char* what;
        TroopState state;
        bool shown;
    } cases[] = {{"attacking", TroopState::Attack, false},
                 {"casting", TroopState::Skill, false},
                 {"standing", TroopState::Idle, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is forced and the display switched by hand, with no step between them that
        // could change the state again. Hiding the meat must bring back the original walk and idle
        // clips.
        h->CurrentState = c.state;
        h->SetTransportState(h->HoldingFoods > 0 && c.state != TroopState::Attack && c.state != TroopState::Skill);
        EXPECT_EQ(h->MeatPiece()->activeSelf(), c.shown);
        EXPECT_EQ(Clip(h, "Walk"), c.shown ? h->clipTransportMeat : walk);
        EXPECT_EQ(Clip(h, "Idle"), c.shown ? h->clipIdleWithMeat : idle);
        EXPECT_FLOAT_EQ(h->CalculateCurrentMoveSpeed(), 1.5f) << "half speed whatever it shows";
    }

    h->HoldingFoods = 0;
    Step();
    EXPECT_FALSE(h->MeatPiece()->activeSelf());
    EXPECT_EQ(Clip(h, "Walk"), walk);
    EXPECT_FLOAT_EQ(h->CalculateCurrentMoveSpeed(), 3.0f);
}

// Death has to undo everything the load changed, because the body goes back to the pool: the
// amount, the visible meat and the walk clip. Otherwise the next hunter spawned from it would
// start loaded and slow.
TEST_F(HuntingTest, AHunterThatDiesLosesItsLoad) {
    TroopHunter* h = SpawnHunter(1);
    const auto walk = Clip(h, "Walk");
    h->HoldingFoods = 80;
    Step();
    ASSERT_TRUE(h->MeatPiece()->activeSelf());
    h->TakeDamage(nullptr, 1000, 0);
    // Long enough for the dead hunter to be taken off the field, which the next line requires
    // before the rest is checked.
    StepSeconds(16);
    ASSERT_FALSE(h->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(h->HoldingFoods, 0.0f);
    EXPECT_FALSE(h->MeatPiece()->activeSelf());
    EXPECT_EQ(Clip(h, "Walk"), walk);

    TroopHunter* again = SpawnHunter(1);
    ASSERT_EQ(again, h);
    EXPECT_FLOAT_EQ(again->HoldingFoods, 0.0f);
    EXPECT_FLOAT_EQ(again->CalculateCurrentMoveSpeed(), 3.0f);
}

// Follows one full round: walk, cast, turn for home. The walk of just under 10 units takes a
// little over 3 s and the cast 2 s more, so 6 s cover both.
TEST_F(HuntingTest, AHunterWalksToItsDeerHarvestsAndCarriesTheLoadHome) {
    Castle* castle = AddCastle(1, 1000, {-20, 0, 0});
    TroopHunter* h = SpawnHunter(1, {-10, 0, 0});
    DeadDeer* deer = SpawnDeer({0, 0, 0}, 1000);
    GivenOf(h)->given = deer;
    h->SetCurrentBehaviour(TroopBehaviours::Defense);
    h->SetOnWorkingTarget(deer);
    Step();
    EXPECT_FLOAT_EQ(h->MoveDestination.x, 0.0f);
    EXPECT_FLOAT_EQ(h->MoveStoppingDist(), 0.5f) << "stops at the deer's collider";

    // 10 units at up to 3 a second, then a 2 s cast.
    StepSeconds(6.0);
    EXPECT_GT(h->Position().x, -1.0f);
    EXPECT_GT(h->HoldingFoods, 90.0f);
    EXPECT_LT(DeerHp(deer), 910.0f);

    Step();
    EXPECT_FLOAT_EQ(h->MoveDestination.x, castle->Position().x) << "goes home with its load";
    // Home is reached when the two colliders touch, so both radii count; at the deer it stops at
    // the deer's radius alone.
    EXPECT_FLOAT_EQ(h->MoveStoppingDist(), castle->ColliderRadius() + h->ColliderRadius());
    const float from = h->Position().x;
    // Loaded, it walks 1.5 a second and covers 3 units here. At full speed it would be 6, far
    // outside the tolerance of 0.6.
    StepSeconds(2.0);
    EXPECT_NEAR(from - h->Position().x, 3.0f, 0.6f) << "at half speed";
    EXPECT_EQ(h->OnWorkingTarget(), deer) << "keeps its deer for the next load";
}

// Without a living castle the load cannot be delivered. The hunter keeps it and ignores an enemy 3
// units away until that enemy has hit it. A destroyed castle must count the same as none.
TEST_F(HuntingTest, ALoadedHunterWithNoCastleLeftFightsOnlyItsLastAttackerOrWanders) {
    struct Case {
        const char* what;
        bool castleDead;
    } cases[] = {{"no castle", false}, {"a destroyed castle", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Castle* castle = c.castleDead ? AddCastle(1, 1000, {-20, 0, 0}) : nullptr;
        if (castle) castle->TakeDamage(nullptr, 5000, 0);
        TroopHunter* h = SpawnHunter(1);
        h->HoldingFoods = 40;
        h->SetCurrentBehaviour(TroopBehaviours::Defense);
        Troop* enemy = SpawnUnit(Stats(100), 2, {3, 0, 0});
        Step();
        // Not its attacker: it wanders around itself within its sight.
        StepSeconds(0.5);
        const engine::Vector3 wander = h->MoveDestination;
        EXPECT_NE(h->CurrentState, TroopState::Attack);
        // The extra 1 allows for the hunter's own movement: it may have walked up to 0.75 in this
        // half second at its loaded speed of 1.5, and the point is chosen around where it stood.
        EXPECT_LE(engine::Vector3::Distance(wander, {0, 0, 0}), 8.0f + 1.0f);
        EXPECT_FLOAT_EQ(h->HoldingFoods, 40.0f) << "keeps its load";

        // The hit is what makes this enemy the last attacker; standing close by was not enough in
        // the steps before.
        enemy->DealDamage(h, 0);
        h->SetNearestEnemyInSightRange(enemy);
        StepSeconds(0.5);
        EXPECT_EQ(h->LastAttackerEnemy(), enemy);
        EXPECT_LE(engine::Vector3::Distance(h->MoveDestination, enemy->Position()), 1.5f + 1e-3f)
            << "goes for its attacker";
        h->SetActive(false);
        enemy->SetActive(false);
        if (castle) castle->SetActive(false);
        Step();
    }
}

// A wave of a castle-less stage pushes every troop to attack, its hunters too; one that kept its
// deer from hunting must still go for the enemy, or the stage waits on it.
TEST_F(HuntingTest, AHunterSentToAttackLeavesItsDeerForTheEnemy) {
    TroopHunter* h = SpawnHunter(1);
    DeadDeer* deer = SpawnDeer({-4, 0, 0}, 1000);
    GivenOf(h)->given = deer;
    h->SetCurrentBehaviour(TroopBehaviours::Defense);
    h->SetOnWorkingTarget(deer);
    // Enemy and deer lie on opposite sides, so the sign of the hunter's position shows which one
    // it walks to. At 30 units the enemy is also too far away to be seen.
    Troop* enemy = SpawnUnit(Stats(100), 2, {30, 0, 0});
    Step();
    // The order comes after a step in which the hunter already had its deer, since what is checked
    // is the switch from one target to the other.
    h->SetCurrentBehaviour(TroopBehaviours::Attack);
    StepSeconds(0.5);
    EXPECT_EQ(h->OnWorkingTarget(), enemy) << "out of its sight, found by the search";
    StepSeconds(3.0);
    EXPECT_GT(h->Position().x, 3.0f) << "walks toward the enemy";
}

// Needs the castle's food stock.
TEST_F(HuntingTest, AHunterWithinReachOfItsCastleDeliversItsRoundedLoad) {
    // The load is rounded to whole food, with halves going to the even number: 49.5 becomes 50 and
    // 48.5 becomes 48. The reach ends between 0.2 and 0.3 past the touching colliders.
    struct Case {
        const char* what;
        float load;
        float gap;  // past the two colliders' edges
        bool alive;
        int delivered;
    } cases[] = {
        {"49.5 rounds to 50", 49.5f, 0.2f, true, 50},
        {"48.5 rounds to the even 48", 48.5f, 0.2f, true, 48},
        {"just beyond reach", 40, 0.3f, true, 0},
        {"a dead hunter's load is lost", 40, 0.2f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Castle* castle = AddCastle(1, 1000, {-20, 0, 0});
        // The stock is compared with its value before the delivery, so the test does not depend on
        // what a castle starts with.
        const int before = castle->ManufacturedFoods;
        TroopHunter* h = SpawnHunter(1, {-20 + castle->ColliderRadius() + 0.4f + c.gap, 0, 0});
        h->HoldingFoods = c.load;
        if (!c.alive) h->TakeDamage(nullptr, 1000, 0);
        Step();
        EXPECT_EQ(castle->ManufacturedFoods - before, c.delivered);
        if (c.delivered > 0) {
            EXPECT_FLOAT_EQ(h->HoldingFoods, 0.0f);
        }
        h->SetActive(false);
        castle->SetActive(false);
        Step();
    }

    Castle* castle = AddCastle(1, 1000, {-20, 0, 0});
    const int before = castle->ManufacturedFoods;
    // At 10 units from the castle the hunter is far out of reach, so the 30 food can arrive only
    // through the garrison call.
    TroopHunter* h = SpawnHunter(1, {-10, 0, 0});
    h->HoldingFoods = 30;
    h->OnEnteredSafeCastle();
    EXPECT_EQ(castle->ManufacturedFoods - before, 30) << "taken into the garrison, it hands its load in";
    EXPECT_FLOAT_EQ(h->HoldingFoods, 0.0f);
}

// Needs the deer search.
TEST_F(HuntingTest, AHunterPrefersANearDeerThenTheOneWithFewestHunters) {
    // A deer at 30 is never chosen while one lies within 15.
    TroopHunter* h = SpawnHunter(1);
    // The near deer lies at 14, just inside the limit of 15, and neither deer has a hunter yet, so
    // distance alone decides.
    DeadDeer* far = SpawnDeer({30, 0, 0}, 1000);
    DeadDeer* near = SpawnDeer({0, 0, 14}, 1000);
    h->SetCurrentBehaviour(TroopBehaviours::Defense);
    Step();
    EXPECT_EQ(h->OnWorkingTarget(), near);
    // The first hunter and both deer have to leave, or they would take part in the second search.
    h->SetActive(false);
    for (DeadDeer* d : {near, far}) d->SetActive(false);
    Step();

    // All beyond 15: the deer with the fewest hunters wins over the nearer one.
    TroopHunter* g = SpawnHunter(1, {-40, 0, 0});
    DeadDeer* crowded = SpawnDeer({-20, 0, 0}, 1000);
    DeadDeer* quiet = SpawnDeer({-60, 0, 5}, 1000);
    // Two hunters are given the nearer deer, 20 away from g. The quiet one is about 20.6 away, so
    // g must accept the longer walk to choose it.
    for (int i = 0; i < 2; ++i) SpawnHunter(1, {-20, 0, 3.0f + i})->SetOnWorkingTarget(crowded);
    g->SetCurrentBehaviour(TroopBehaviours::Defense);
    Step();
    EXPECT_EQ(g->OnWorkingTarget(), quiet);
}

// Needs the deer search of both the hunter and its skill.
TEST_F(HuntingTest, TwoHuntersFindAndEmptyADeerThatDiesOnce) {
    // The whole chain without a deer handed in: the hunters find the deer for themselves, and so
    // does the skill when it casts.
    AddCastle(1, 1000, {-20, 0, 0});
    TroopHunter* a = SpawnHunter(1, {-5, 0, 1}, 0, "RealHunter");
    TroopHunter* b = SpawnHunter(1, {-5, 0, -1}, 0, "RealHunter");
    // 150 is less than the two loads of about 93 together, so the deer is sure to be emptied
    // during the casts.
    DeadDeer* deer = SpawnDeer({0, 0, 0}, 150);
    int deaths = 0;
    deer->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(deer, this, [&](Unit*) { ++deaths; }));
    a->SetCurrentBehaviour(TroopBehaviours::Defense);
    b->SetCurrentBehaviour(TroopBehaviours::Defense);
    StepSeconds(6);
    EXPECT_GT(a->HoldingFoods, 50.0f);
    EXPECT_GT(b->HoldingFoods, 50.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->OnWorkingTarget(), nullptr) << "an emptied deer is no target";
    // Sinking takes about 6 s from the moment of death, so 10 s more are enough wherever in the
    // first 6 s the deer died.
    StepSeconds(10);
    EXPECT_FALSE(deer->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hellas::test
