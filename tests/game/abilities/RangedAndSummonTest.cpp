#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "game/abilities/DoubleStrafe.h"
#include "game/abilities/Encouragement.h"
#include "game/abilities/HellArrowShower.h"
#include "game/abilities/SummonClubman.h"
#include "game/abilities/SummonDemonWolf.h"
#include "game/abilities/Talent.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitSearches.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// "Archer": a troop with a launch point, its volley (index 0) and its burning shot (index 1),
// loaded with the game's own shots. "Priest": a warrior with its clubman call and its cheer, and
// a talent of one extra clubman a level. "WolfCaller": a warrior calling wolves. "Clubman" and
// "DemonWolf" are warriors with their game stats; "Hoplite" here is a plain troop.
class RangedAndSummonTest : public BattleFixture {
protected:
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        engine::GameObject* archer = MakeUnitTemplate(pool, "Archer");
        engine::GameObject::Create("ProjectileLaunchOrigin", archer)->transform().SetLocalPosition({0, 1.5f, 0.3f});
        auto* strafe = archer->AddComponent<DoubleStrafe>();
        strafe->SetProjectileFx("StrafeArrow");
        auto* shower = archer->AddComponent<HellArrowShower>();
        shower->SetProjectileFx("HellFireArrow");
        shower->SetVfxBurningBody("BurningBody");

        engine::GameObject* priest = MakeWarriorTemplate(pool, "Priest");
        auto* call = priest->AddComponent<SummonClubman>();
        call->SetCooldown(0);
        call->SetVfxSpawn("ClubmanSpawn");
        priest->AddComponent<Encouragement>();
        AddSummonTalent(priest, {1.0f});
        MakeWarriorTemplate(pool, "HalfPriest")->AddComponent<SummonClubman>();
        AddSummonTalent(pool->Find("HalfPriest"), {0.5f, 0.5f});

        engine::GameObject* blind = MakeUnitTemplate(pool, "ArcherWithoutLaunchPoint");
        blind->AddComponent<DoubleStrafe>()->SetProjectileFx("StrafeArrow");
        blind->AddComponent<HellArrowShower>()->SetProjectileFx("HellFireArrow");

        MakeWarriorTemplate(pool, "WolfCaller")->AddComponent<SummonDemonWolf>();
        MakeWarriorTemplate(pool, "Clubman");
        MakeWarriorTemplate(pool, "DemonWolf");
        MakeUnitTemplate(pool, "Hoplite");
    }

    static void AddSummonTalent(engine::GameObject* t, std::vector<float> perLevel) {
        engine::Json elements = engine::Json::array();
        for (float v : perLevel)
            elements.push_back({{"typeOfBuff", static_cast<int>(TalentElementBuffType::SummonClubman)},
                                {"valuePerLevel", v},
                                {"valueIsPercent", false}});
        engine::ReadContext ctx;
        Talent::StaticType().FindField("elements")->read(t->AddComponent<Talent>(), elements, ctx);
    }
    Troop* Archer(int maxTarget = 2) {
        Troop* a = SpawnUnit(Stats(100, 10), 1, {0, 0, 0}, {}, "Archer");
        static_cast<DoubleStrafe*>(a->Abilities()[0])->SetMaxTarget(maxTarget);
        return a;
    }
    // Hits taken by the unit as (attacker, dealt).
    struct Hits {
        std::vector<float> dealt;
        void Watch(Unit* u) {
            u->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Lambda(
                u, this, [this](Unit*, float d) { dealt.push_back(d); }));
        }
    };
    TroopWarrior* Priest(int talentLevel = 0, const engine::Vector3& at = {}) {
        const std::int32_t levels[] = {talentLevel};
        return dynamic_cast<TroopWarrior*>(SpawnUnit(Stats(200, 10), 1, at, levels, "Priest"));
    }
    static SummonClubman* CallOf(Troop* t) { return t->GetComponent<SummonClubman>(); }
    // Casts while the skill is ready, at most `tries` times; the number of casts made.
    static int CastWhileReady(SummonClubman* call, int tries) {
        int casts = 0;
        for (int i = 0; i < tries && call->CheckIsReady(); ++i, ++casts) call->OnEventEmit("");
        return casts;
    }
    static int Living(const SummonClubman* call) {
        return static_cast<int>(std::count_if(call->Summoneds().begin(), call->Summoneds().end(),
                                              [](const auto& h) { return h && h->IsAlive(); }));
    }
    static const RuntimeSpellBuff* BuffOf(const Troop* t, TroopSpellBuff kind) {
        for (const RuntimeSpellBuff& b : t->TakenBuffs())
            if (b.buff == kind) return &b;
        return nullptr;
    }
};

// The volley's arrows and their critical bonus for each count of targets.
TEST_F(RangedAndSummonTest, VolleyArrowsShareTheBonusOfTheMissingTargets) {
    struct Case {
        int maxTarget;
        int neighbours;  // of the nearest enemy, within the volley's reach
        std::vector<float> dealt;  // at attack 10, in arrival order
    };
    const Case cases[] = {
        {2, 0, {20}},          // alone with the default 2: one arrow at +100 %
        {2, 1, {10, 10}},      // a neighbour: two arrows, no bonus
        {3, 1, {20, 20}},      // one of two possible neighbours: two arrows at +100 % each
        {3, 2, {10, 10, 10}},  // full volley
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxTarget " << c.maxTarget << ", neighbours " << c.neighbours);
        Troop* archer = Archer(c.maxTarget);
        std::vector<Troop*> enemies = {SpawnUnit(Stats(100), 2, {0, 0, 1.2f})};
        for (int i = 0; i < c.neighbours; ++i)
            enemies.push_back(SpawnUnit(Stats(100), 2, {i == 0 ? 0.6f : -0.6f, 0, 1.3f}));
        Hits hits;
        for (Troop* e : enemies) hits.Watch(e);
        for (int i = 0; i < 60 && !archer->NearestEnemyInAtkRange(); ++i) Step(1);
        ASSERT_EQ(archer->NearestEnemyInAtkRange(), enemies[0]);
        archer->Abilities()[0]->OnEventEmit("");
        Step(60);
        EXPECT_EQ(hits.dealt, c.dealt);
        archer->SetActive(false);
        for (Troop* e : enemies) e->SetActive(false);
        Step(1);
    }
}

TEST_F(RangedAndSummonTest, ShotsWithNobodyInReachOrNoLaunchPointFireNothing) {
    Troop* archer = Archer();
    Troop* far = SpawnUnit(Stats(100), 2, {0, 0, 6});
    Hits hits;
    hits.Watch(far);
    Step(3);
    archer->Abilities()[0]->OnEventEmit("");
    archer->Abilities()[1]->OnEventEmit("");
    Step(60);
    EXPECT_TRUE(hits.dealt.empty());

    Troop* blind = SpawnUnit(Stats(100, 10), 1, {0, 0, 4.8f}, {}, "ArcherWithoutLaunchPoint");
    for (int i = 0; i < 60 && !blind->NearestEnemyInAtkRange(); ++i) Step(1);
    ASSERT_EQ(blind->NearestEnemyInAtkRange(), far);
    blind->Abilities()[0]->OnEventEmit("");
    blind->Abilities()[1]->OnEventEmit("");
    Step(60);
    EXPECT_TRUE(hits.dealt.empty());
}

// At defaults: 12 a second for 3 s at the point of impact, 3 - 0.5 x 3 x 0.8 = 1.8 s half a unit
// away, and a hit at attack damage for each; an ally of the archer there is left alone.
TEST_F(RangedAndSummonTest, BurningShotBleedsTheEnemiesRoundItsImpactWithFallOff) {
    Troop* archer = Archer();
    Troop* centre = SpawnUnit(Stats(100), 2, {0, 0, 1.2f});
    Troop* side = SpawnUnit(Stats(100), 2, {0.5f, 0, 1.2f});
    Troop* friendly = SpawnUnit(Stats(100), 1, {-0.5f, 0, 1.2f});
    for (int i = 0; i < 60 && !archer->NearestEnemyInAtkRange(); ++i) Step(1);
    ASSERT_EQ(archer->NearestEnemyInAtkRange(), centre);
    archer->Abilities()[1]->OnEventEmit("");
    for (int i = 0; i < 120 && !BuffOf(centre, TroopSpellBuff::LeakBloodPS); ++i) Step(1);

    const RuntimeSpellBuff* atCentre = BuffOf(centre, TroopSpellBuff::LeakBloodPS);
    const RuntimeSpellBuff* aside = BuffOf(side, TroopSpellBuff::LeakBloodPS);
    ASSERT_NE(atCentre, nullptr);
    ASSERT_NE(aside, nullptr);
    EXPECT_FLOAT_EQ(atCentre->value, 12.0f);
    EXPECT_FALSE(atCentre->isPercent);
    EXPECT_NEAR(atCentre->duration, 3.0f, 0.05f);
    EXPECT_NEAR(aside->duration, 1.8f, 0.05f);
    EXPECT_EQ(BuffOf(friendly, TroopSpellBuff::LeakBloodPS), nullptr);
    EXPECT_FLOAT_EQ(Hp(friendly), 100.0f);
    EXPECT_NEAR(Hp(centre), 90.0f, 0.5f);

    StepSeconds(3.5);
    EXPECT_NEAR(Hp(centre), 100.0f - 10.0f - 36.0f, 1.0f);
    EXPECT_NEAR(Hp(side), 100.0f - 10.0f - 12.0f * 1.8f, 1.0f);
}

// Both shots land after their archer fell, while its body is still on the field; once the archer
// is another spawn, neither does anything, and a burning shot whose archer left the field burns
// nobody, friend or foe.
TEST_F(RangedAndSummonTest, ShotsInFlightLandWhileTheirFallenArcherLies) {
    enum class Then { Falls, Respawns, Leaves };
    const struct Case {
        int skill;
        Then then;
        bool lands;
    } cases[] = {{0, Then::Falls, true},     {1, Then::Falls, true}, {0, Then::Respawns, false},
                 {1, Then::Respawns, false}, {1, Then::Leaves, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", then " << static_cast<int>(c.then));
        Troop* archer = Archer();
        Troop* enemy = SpawnUnit(Stats(100), 2, {0, 0, 1.2f});
        Troop* friendly = SpawnUnit(Stats(100), 1, {0.4f, 0, 1.2f});
        Hits hits;
        hits.Watch(enemy);
        for (int i = 0; i < 60 && !archer->NearestEnemyInAtkRange(); ++i) Step(1);
        ASSERT_EQ(archer->NearestEnemyInAtkRange(), enemy);
        archer->Abilities()[static_cast<std::size_t>(c.skill)]->OnEventEmit("");
        Troop* again = nullptr;
        if (c.then == Then::Falls) archer->Suicide();
        else archer->TryDeactive();
        if (c.then == Then::Respawns) {
            Step(1);
            again = SpawnUnit(Stats(100, 10), 1, {0, 0, -6}, {}, "Archer");
            ASSERT_EQ(again, archer) << "the pool hands the archer out again";
        }
        Step(60);
        EXPECT_EQ(hits.dealt.size(), c.lands ? 1u : 0u);
        if (c.skill == 1) {
            EXPECT_EQ(BuffOf(enemy, TroopSpellBuff::LeakBloodPS) != nullptr, c.lands);
            EXPECT_EQ(BuffOf(friendly, TroopSpellBuff::LeakBloodPS), nullptr);
        }
        archer->TryDeactive();
        enemy->SetActive(false);
        friendly->SetActive(false);
        Step(1);
    }
}

TEST_F(RangedAndSummonTest, LeveledRangedValuesComeFromTheirListsAndGoBackOnTheNextSpawn) {
    Troop* archer = Archer();
    auto* strafe = static_cast<DoubleStrafe*>(archer->Abilities()[0]);
    auto* shower = static_cast<HellArrowShower*>(archer->Abilities()[1]);
    strafe->SetNumberArrows({2, 2.9f, 4});
    shower->SetBurnDurations({3, 3.5f, 4.5f});
    strafe->Init(1);
    shower->Init(2);
    EXPECT_EQ(strafe->MaxTarget(), 2);  // truncated
    EXPECT_FLOAT_EQ(shower->BurnDuration(), 4.5f);
    EXPECT_NEAR(std::any_cast<float>(shower->GetDetailsParams(0)[0]), 0.5f, 1e-5f);
    EXPECT_EQ(std::any_cast<std::int32_t>(shower->GetDetailsParams(2)[0]), 0);
    shower->Init(7);  // beyond the list: kept
    EXPECT_FLOAT_EQ(shower->BurnDuration(), 4.5f);
    shower->RestoreTemplateValues();
    EXPECT_FLOAT_EQ(shower->BurnDuration(), 3.0f);
}

TEST_F(RangedAndSummonTest, CheerTextsShowTheRiseOverTheFirstLevel) {
    auto* cheer = Priest()->GetComponent<Encouragement>();
    cheer->SetAttackSpeedBuffPercents({50, 60, 75});
    EXPECT_EQ(std::any_cast<std::string>(cheer->GetDescriptionParams(0)[0]), "");
    EXPECT_EQ(std::any_cast<std::string>(cheer->GetDescriptionParams(2)[0]), "50%");
    EXPECT_EQ(std::any_cast<std::int32_t>(cheer->GetDetailsParams(0)[0]), 20);
    EXPECT_EQ(std::any_cast<std::int32_t>(cheer->GetDetailsParams(2)[0]), 0);
    cheer->SetAttackSpeedBuffPercents({0, 10});
    EXPECT_EQ(std::any_cast<std::string>(cheer->GetDescriptionParams(1)[0]), "0%");
    cheer->Init(1);
    EXPECT_FLOAT_EQ(cheer->AttackSpeedBuffPercent(), 10.0f);
}

// Limit 1 plus a talent of 2: three clubmen, never more, a new one called only after one falls.
TEST_F(RangedAndSummonTest, SummonerKeepsItsClubmenWithinTheLimitAcrossTheirDeaths) {
    AddBattlefield();
    TroopWarrior* priest = Priest(2);
    ASSERT_NE(priest, nullptr);
    SummonClubman* call = CallOf(priest);
    EXPECT_EQ(call->BonusSummonLimit, 2);
    EXPECT_EQ(CastWhileReady(call, 6), 3);
    Step(1);
    EXPECT_EQ(Living(call), 3);
    EXPECT_EQ(playerSide->ManagedTroops().size(), 3u);

    for (int round = 0; round < 3; ++round) {
        call->Summoneds().front()->Suicide();
        Step(1);
        EXPECT_EQ(call->Summoneds().size(), 2u);
        EXPECT_EQ(CastWhileReady(call, 6), 1);
        Step(1);
        EXPECT_EQ(Living(call), 3);
    }
}

// Each talent element adds its whole clubmen only: two halves at level 1 add none.
TEST_F(RangedAndSummonTest, SummonTalentAddsWholeClubmenPerElement) {
    const std::int32_t one[] = {1}, two[] = {2};
    EXPECT_EQ(CallOf(SpawnUnit(Stats(100), 1, {}, one, "HalfPriest"))->BonusSummonLimit, 0);
    EXPECT_EQ(CallOf(SpawnUnit(Stats(100), 1, {2, 0, 0}, two, "HalfPriest"))->BonusSummonLimit, 2);
}

TEST_F(RangedAndSummonTest, SummonLimitStopsAtTheEscortSlots) {
    AddBattlefield();
    TroopWarrior* priest = Priest(3);
    SummonClubman* call = CallOf(priest);
    call->SetLimit(4);
    EXPECT_EQ(call->SummonLimit(), SummonClubman::MaxSummons);
    EXPECT_EQ(CastWhileReady(call, 10), SummonClubman::MaxSummons);
    StepSeconds(0.5);  // the escort step runs over every slot
}

// Left to its own behaviour the summoner hands it to a clubman that strays beyond 3; one nearer
// keeps its own. Steered, it calls the straggler back and hands over its attacker.
TEST_F(RangedAndSummonTest, ClubmenFollowTheirSummonersBehaviour) {
    AddBattlefield();
    TroopWarrior* priest = Priest();
    SummonClubman* call = CallOf(priest);
    call->OnEventEmit("");
    TroopWarrior* clubman = call->Summoneds().at(0).Get();
    ASSERT_NE(clubman, nullptr);

    priest->SetCurrentBehaviour(TroopBehaviours::Attack);
    clubman->JumpToPosition(priest->Position() + engine::Vector3(2.5f, 0, 0));
    clubman->SetCurrentBehaviour(TroopBehaviours::Defense);
    Step(1);
    EXPECT_EQ(clubman->CurrentBehaviour(), TroopBehaviours::Defense);
    clubman->JumpToPosition(priest->Position() + engine::Vector3(4.0f, 0, 0));
    Step(1);
    EXPECT_EQ(clubman->CurrentBehaviour(), TroopBehaviours::Attack);

    Troop* enemy = SpawnUnit(Stats(100), 2, priest->Position() + engine::Vector3(0, 0, 1.0f));
    priest->SetCurrentBehaviour(TroopBehaviours::Passive);
    priest->IsSelectedByController = true;
    priest->ReportSpecialAttacker(enemy);
    clubman->JumpToPosition(priest->Position() + engine::Vector3(5.0f, 0, 0));
    clubman->SetCurrentBehaviour(TroopBehaviours::Defense);
    Step(1);
    EXPECT_EQ(clubman->CurrentBehaviour(), TroopBehaviours::Passive);
    EXPECT_EQ(clubman->LastAttackerEnemy(), enemy);
    EXPECT_LT(engine::Vector3::Distance(clubman->MoveDestination, priest->Position()), 4.5f);
}

// A summoner back from its pool starts with no clubmen and no bonus; the old clubmen stay on the
// field unsteered, and their fall no longer edits the summoner's list.
TEST_F(RangedAndSummonTest, SummonersListIsEmptiedWhenItLeavesTheField) {
    AddBattlefield();
    TroopWarrior* priest = Priest(1);
    SummonClubman* call = CallOf(priest);
    EXPECT_EQ(CastWhileReady(call, 5), 2);
    engine::PooledHandle<TroopWarrior> old(call->Summoneds().at(0).Get());
    priest->SetActive(false);
    Step(1);
    EXPECT_TRUE(call->Summoneds().empty());
    EXPECT_EQ(call->BonusSummonLimit, 0);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->IsAlive());

    TroopWarrior* again = Priest(0);
    ASSERT_EQ(again, priest);  // the pool hands the same summoner out again
    EXPECT_TRUE(call->CheckIsReady());
    call->OnEventEmit("");
    ASSERT_EQ(call->Summoneds().size(), 1u);
    old->Suicide();
    Step(1);
    EXPECT_EQ(call->Summoneds().size(), 1u);
    EXPECT_FALSE(call->CheckIsReady());
}

TEST_F(RangedAndSummonTest, DisableAllSendsTheClubmenBack) {
    AddBattlefield();
    SummonClubman* call = CallOf(Priest(1));
    CastWhileReady(call, 5);
    std::vector<TroopWarrior*> clubmen;
    for (const auto& h : call->Summoneds()) clubmen.push_back(h.Get());
    call->DisableAll();
    EXPECT_TRUE(call->Summoneds().empty());
    for (TroopWarrior* c : clubmen) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(RangedAndSummonTest, SummonOfATroopThatIsNoWarriorIsRefused) {
    AddBattlefield();
    SummonClubman* call = CallOf(Priest());
    call->summonTroop = AllTroopName::Hoplite;
    call->OnEventEmit("");
    EXPECT_TRUE(call->Summoneds().empty());
    std::vector<Troop*> standing;
    UnitSearches::FindTroopsAll(1, standing);
    EXPECT_EQ(standing.size(), 1u);  // the summoner alone: the plain troop went back
}

// Without a battle the clubman holds a defence point beside its castle.
TEST_F(RangedAndSummonTest, ClubmanOutsideABattleDefendsItsCastle) {
    Castle* castle = AddCastle(1, 500, {-10, 0, 0});
    SummonClubman* call = CallOf(Priest());
    call->OnEventEmit("");
    TroopWarrior* clubman = call->Summoneds().at(0).Get();
    ASSERT_NE(clubman, nullptr);
    const engine::Transform& c = castle->transform();
    EXPECT_EQ(clubman->CurrentBehaviour(), TroopBehaviours::Defense);
    EXPECT_LT(engine::Vector3::Distance(clubman->DefensePosition, c.position() + c.forward() * 4.0f - c.right() * 2.0f),
              1e-4f);
}

TEST_F(RangedAndSummonTest, EncouragementHealsAndSpeedsUpEveryLivingClubman) {
    AddBattlefield();
    TroopWarrior* priest = Priest(1);
    Step(1);
    SummonClubman* call = CallOf(priest);
    auto* cheer = priest->GetComponent<Encouragement>();
    EXPECT_FALSE(cheer->CheckIsReady());
    EXPECT_EQ(cheer->DetermineTarget(), nullptr);
    CastWhileReady(call, 2);
    ASSERT_TRUE(cheer->CheckIsReady());
    Step(1);
    for (const auto& h : call->Summoneds()) h->TakeDamage(nullptr, h->BaseBattleStats().hitPoint / 2, 0);
    cheer->ActivateCharacterEffect2();
    for (const auto& h : call->Summoneds()) {
        EXPECT_FLOAT_EQ(h->RuntimeBattleStats().hitPoint, h->BaseBattleStats().hitPoint);
        const RuntimeSpellBuff* speed = BuffOf(h.Get(), TroopSpellBuff::ChangeSpeed);
        ASSERT_NE(speed, nullptr);
        EXPECT_FLOAT_EQ(speed->value, 50.0f);
        EXPECT_TRUE(speed->isPercent);
        EXPECT_FLOAT_EQ(speed->duration, 5.0f);
    }
}

// Five wolves at the caster's defence point, attacking, that fall once their time is up.
TEST_F(RangedAndSummonTest, WolvesAttackAndFallAfterTheirLifeTime) {
    auto* caster = dynamic_cast<TroopWarrior*>(SpawnUnit(Stats(100), 1, {}, {}, "WolfCaller"));
    caster->DefensePosition = {-3, 0, 2};
    caster->DefenseDirection = {1, 0, 0};
    auto* skill = caster->GetComponent<SummonDemonWolf>();
    skill->OnEventEmit("");
    ASSERT_EQ(skill->Summoned().size(), 5u);
    std::vector<engine::PooledHandle<Troop>> wolves = skill->Summoned();
    for (const auto& w : wolves) {
        auto* wolf = dynamic_cast<TroopWarrior*>(w.Get());
        ASSERT_NE(wolf, nullptr);
        EXPECT_EQ(wolf->CurrentBehaviour(), TroopBehaviours::Attack);
        EXPECT_EQ(wolf->DefensePosition, caster->DefensePosition);
        EXPECT_EQ(wolf->TeamIndex(), 1);
        EXPECT_LT(engine::Vector3::Distance(wolf->Position(), caster->Position()), 2.0f);
    }
    StepSeconds(14.8);
    for (const auto& w : wolves) EXPECT_TRUE(w && w->IsAlive());
    StepSeconds(0.4);
    EXPECT_TRUE(skill->Summoned().empty());
    for (const auto& w : wolves) EXPECT_FALSE(w && w->IsAlive());
}

TEST_F(RangedAndSummonTest, WolvesOutliveACasterThatLeftTheField) {
    auto* caster = SpawnUnit(Stats(100), 1, {}, {}, "WolfCaller");
    auto* skill = caster->GetComponent<SummonDemonWolf>();
    skill->SetMaxLifeTime(1.0f);
    skill->SetMaxUnit(2);
    skill->OnEventEmit("");
    std::vector<engine::PooledHandle<Troop>> wolves = skill->Summoned();
    StepSeconds(0.5);
    caster->SetActive(false);
    StepSeconds(1.5);
    for (const auto& w : wolves) EXPECT_TRUE(w && w->IsAlive());
}

// A wolf killed early and handed out again by the pool is not ended by the first wolf's timer.
TEST_F(RangedAndSummonTest, WolfTimerLeavesARecycledWolfAlone) {
    auto* caster = SpawnUnit(Stats(100), 1, {}, {}, "WolfCaller");
    auto* skill = caster->GetComponent<SummonDemonWolf>();
    skill->SetMaxLifeTime(2.0f);
    skill->SetMaxUnit(1);
    skill->OnEventEmit("");
    Troop* wolf = skill->Summoned().at(0).Get();
    wolf->TryDeactive();
    Step(1);
    EXPECT_TRUE(skill->Summoned().empty());
    Troop* reused = SpawnUnit(Stats(100), 1, {4, 0, 0}, {}, "DemonWolf");
    ASSERT_EQ(reused, wolf);
    StepSeconds(2.5);
    EXPECT_TRUE(reused->IsAlive());
    EXPECT_TRUE(reused->gameObject()->activeSelf());
}

TEST_F(RangedAndSummonTest, NoWolvesWithACountOfZeroOrACasterThatIsNoWarrior) {
    auto* caster = SpawnUnit(Stats(100), 1, {}, {}, "WolfCaller");
    auto* skill = caster->GetComponent<SummonDemonWolf>();
    skill->SetMaxUnit(0);
    skill->OnEventEmit("");
    EXPECT_TRUE(skill->Summoned().empty());

    Troop* plain = SpawnUnit(Stats(100), 1, {3, 0, 0});
    auto* stray = plain->gameObject()->AddComponent<SummonDemonWolf>();
    stray->OnEventEmit("");
    EXPECT_TRUE(stray->Summoned().empty());
}

// The game's own templates: the shooting and summoning troops carry these skills, the summons are
// warriors.
TEST_F(RangedAndSummonTest, GameTemplatesCarryTheRangedAndSummoningSkills) {
    Troop* bowman = SpawnKind("Bowman", 1);
    ASSERT_NE(bowman, nullptr);
    EXPECT_NE(bowman->GetComponent<DoubleStrafe>(), nullptr);
    EXPECT_NE(bowman->GetComponent<HellArrowShower>(), nullptr);
    Troop* priest = SpawnKind("Priest", 1, {3, 0, 0});
    ASSERT_NE(priest, nullptr);
    EXPECT_NE(priest->GetComponent<SummonClubman>(), nullptr);
    EXPECT_NE(priest->GetComponent<Encouragement>(), nullptr);
    EXPECT_NE(dynamic_cast<TroopWarrior*>(SpawnKind("Clubman", 1, {6, 0, 0})), nullptr);
    EXPECT_NE(dynamic_cast<TroopWarrior*>(SpawnKind("DemonWolf", 1, {9, 0, 0})), nullptr);
}

}  // namespace
}  // namespace hellas::test
