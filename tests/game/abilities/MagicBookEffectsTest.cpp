/*
 * Casts magic books through the battle HUD's popup, or calls the popup's static helpers directly,
 * and checks what happens to the troops on the field. Results are read from the troops' buffs and
 * hit points, from the pools of active troops and effects, and from a recorder that listens on the
 * event bus for each cast. Buffs and healing are checked straight after the cast, while summons,
 * arrow rain, the crowd and cooldowns need the battle stepped first. Tests that count log lines
 * must switch logging back on, because the fixture mutes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/units/VisualFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "game/ui/PopupMagicBook.h"
#include "harness/BattleHudFixture.h"

namespace {

using hellas::test::BattleHudFixture;
using hellas::test::LogCapture;

// Keeps what the bus carried for UseMagicBook.
class UseBookRecorder : public engine::Component {
    HELLAS_COMPONENT(UseBookRecorder)
public:
    std::vector<int> books;
    // The cast throws unless the event carries exactly a MagicBookItems value, so a wrong payload
    // type cannot slip into the list as a number.
    void OnUse(engine::Component*, const EventParam& p) {
        books.push_back(static_cast<int>(std::any_cast<MagicBookItems>(p)));
    }
};
HELLAS_REGISTER_COMPONENT(UseBookRecorder, engine::Component)

// The real troop kinds and gods, the popup of the battle HUD and the game's own book data.
class MagicBookEffectsTest : public BattleHudFixture {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so the flag is already in place while the battle is being
        // built.
        gameTroopKinds = true;
        BattleHudFixture::SetUp();
        // Book data is unloaded here and again in TearDown, so what one test loads is not carried
        // into the next.
        DataUtility::Unload();
        // A global switch: TearDown puts it back to true, and a test using LogCapture turns it on
        // itself before casting.
        Log::isShowLog = false;
        popup = AddMagicBookUI();
        ASSERT_NE(popup, nullptr);
        recorder = engine::GameObject::Create("Recorder")->AddComponent<UseBookRecorder>();
        bus->RegisterListener(EventID::UseMagicBook, EventCallback::Bind(recorder, &UseBookRecorder::OnUse));
    }
    void TearDown() override {
        DataUtility::Unload();
        Log::isShowLog = true;
        BattleHudFixture::TearDown();
    }
    // Attack is zero, which keeps ordinary blows between troops out of the hit point sums below.
    Troop* Spawn(const std::string& kind, std::uint8_t team, const engine::Vector3& at, float hp = 400) {
        Troop* t = SpawnUnit(Stats(hp, 0), team, at, {}, kind);
        // Only an EXPECT, since an ASSERT cannot return from a function that yields a value. The
        // caller still receives the null.
        EXPECT_NE(t, nullptr) << kind;
        return t;
    }
    // Effects of that template now hosted on the troop's chest (the troop itself when it has none).
    int EffectsOn(const Troop* troop, const std::string& effect) const {
        const engine::GameObject* chest = troop->Heart() ? troop->Heart() : troop->gameObject();
        int n = 0;
        // An effect counts when it is active, bears the template's name and targets this very
        // chest object. Handles that no longer resolve are skipped.
        for (const auto& h : fxPool->AllActiveObjects)
            if (VisualFXBehaviour* fx = h.Get(); fx && fx->gameObject()->activeSelf() &&
                                                 fx->gameObject()->name() == effect && fx->TargetObject() == chest)
                ++n;
        return n;
    }
    // Compares the object's name, not the kind it was spawned from, so a renamed troop is found
    // under its new name.
    std::vector<Troop*> ActiveNamed(const std::string& name) const {
        std::vector<Troop*> out;
        for (const auto& h : troopPool->AllActiveObjects)
            if (Troop* t = h.Get(); t && t->gameObject()->activeSelf() && t->gameObject()->name() == name) out.push_back(t);
        return out;
    }

    PopupMagicBook* popup = nullptr;
    UseBookRecorder* recorder = nullptr;
};

// What one book should hand out: value is a percentage, time is in seconds, and takers lists the
// labels given to the bodies in the test, not their template names.
struct BuffCase {
    int book;
    TroopSpellBuff kind;
    float value;
    float time;
    const char* effect;
    // Names of the troops (below) that take it.
    std::vector<std::string> takers;
};

// The books are cast one after another on the same troops, so buffs and effects pile up and only
// the growth per cast is checked. Books 3 and 4 share SparkleYellow: a hoplite that started with
// none has one effect before book 4 and must have two after it.
TEST_F(MagicBookEffectsTest, EachBuffBookReachesItsTroopsWithItsBuffAndChestEffect) {
    struct Body {
        std::string label;
        const char* kind;
        std::uint8_t team;
        const char* rename;
    };
    const std::vector<Body> bodies = {
        {"hunter", "Hunter", 1, nullptr},
        {"swordman", "SwordMan", 1, nullptr},
        {"chinaSwordman", "SwordMan", 1, "China_SwordMan"},
        {"persiaSwordman", "SwordMan", 1, "Persia_Swordman"},
        {"hoplite", "Hoplite", 1, nullptr},
        {"romanHoplite", "Hoplite", 1, "Roman_Hoplite"},
        {"bowman", "Bowman", 1, nullptr},
        {"enemyHunter", "Hunter", 2, nullptr},
        {"enemySwordman", "SwordMan", 2, nullptr},
        {"enemyHoplite", "Hoplite", 2, nullptr},
    };
    std::vector<Troop*> troops;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The two sides stand 60 units apart, each body on its own z from -12 to 10.5, so nobody
        // overlaps.
        const float x = bodies[i].team == 1 ? -30.0f : 30.0f;
        Troop* t = Spawn(bodies[i].kind, bodies[i].team, {x, 0, -12.0f + 2.5f * static_cast<float>(i)});
        ASSERT_NE(t, nullptr);
        // The template stays the same and only the name changes. That alone decides some cases:
        // with book 1 the China_SwordMan is sped up and the Persia_Swordman is not, though both
        // were spawned as SwordMan.
        if (bodies[i].rename) t->gameObject()->SetName(bodies[i].rename);
        troops.push_back(t);
    }
    const std::vector<BuffCase> cases = {
        {0, TroopSpellBuff::ChangeSpeed, 50, 15, "SparkleRed", {"hunter"}},
        {1, TroopSpellBuff::ChangeSpeed, 40, 12, "SparkleBlue", {"swordman", "chinaSwordman"}},
        {3, TroopSpellBuff::ChangeDamage, 50, 12, "SparkleYellow", {"hoplite", "romanHoplite"}},
        {4, TroopSpellBuff::ChangeDamage, 30, 10, "SparkleYellow",
         {"hunter", "swordman", "chinaSwordman", "persiaSwordman", "hoplite", "romanHoplite", "bowman"}},
    };
    for (const BuffCase& c : cases) {
        SCOPED_TRACE("book " + std::to_string(c.book));
        std::vector<std::size_t> buffsBefore;
        std::vector<int> fxBefore;
        for (Troop* t : troops) {
            buffsBefore.push_back(t->TakenBuffs().size());
            fxBefore.push_back(EffectsOn(t, c.effect));
        }
        popup->ImplementBook(c.book);
        for (std::size_t i = 0; i < troops.size(); ++i) {
            SCOPED_TRACE(bodies[i].label);
            const bool takes = std::find(c.takers.begin(), c.takers.end(), bodies[i].label) != c.takers.end();
            const auto& buffs = troops[i]->TakenBuffs();
            // Stops the test on a mismatch, because back() below needs at least one buff to be
            // there.
            ASSERT_EQ(buffs.size(), buffsBefore[i] + (takes ? 1 : 0));
            EXPECT_EQ(EffectsOn(troops[i], c.effect), fxBefore[i] + (takes ? 1 : 0));
            if (!takes) continue;
            EXPECT_EQ(buffs.back().buff, c.kind);
            EXPECT_FLOAT_EQ(buffs.back().value, c.value);  // the percent is passed as written
            EXPECT_TRUE(buffs.back().isPercent);
            EXPECT_FLOAT_EQ(buffs.back().duration, c.time);
        }
    }
    // Each cast is posted exactly once and in casting order, whatever number of troops took the
    // buff.
    EXPECT_EQ(recorder->books, (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(MagicBookEffectsTest, SpellOfHeraHealsFullyBeforeItsBuff) {
    Troop* hurt = Spawn("SwordMan", 1, {-30, 0, 0}, 400);
    // Brings the troop from 400 down to 100, so a heal that stops short of the full 400 would
    // show. No step is run after the cast: healing and buff must both happen within the call.
    hurt->TakeDamage(nullptr, 300, 0);
    ASSERT_FLOAT_EQ(Hp(hurt), 100);
    popup->ImplementBook(static_cast<int>(MagicBookItems::SpellOfHera));
    EXPECT_FLOAT_EQ(Hp(hurt), 400);
    ASSERT_FALSE(hurt->TakenBuffs().empty());
    EXPECT_EQ(hurt->TakenBuffs().back().buff, TroopSpellBuff::ChangeDamage);
}

TEST_F(MagicBookEffectsTest, SummonsArriveForThePlayerUnderTheCamera) {
    // The three axes differ so that the landing point tells them apart: the summons must take x =
    // 12 from the camera but stand at z = 0, not at the camera's -16.
    camera->transform().SetPosition({12, 4, -16});
    ASSERT_EQ(engine::Camera::main(), camera);
    const std::vector<std::pair<int, std::string>> cases = {{5, "Hermes"}, {6, "Achiles"}, {8, "Zeus"}};
    for (const auto& [book, god] : cases) {
        SCOPED_TRACE(god);
        popup->ImplementBook(book);
        StepSeconds(3.0);
        std::vector<Troop*> found = ActiveNamed(god);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->TeamIndex(), 1);
        // SpawnGod lands within a unit of the point it is given.
        EXPECT_NEAR(found[0]->Position().x, 12.0f, 1.5f);
        EXPECT_NEAR(found[0]->Position().z, 0.0f, 1.5f);
        // Takes the god off the field, so the next summon does not share it with him.
        found[0]->gameObject()->SetActive(false);
    }
    EXPECT_EQ(recorder->books, (std::vector<int>{5, 6, 8}));
}

TEST_F(MagicBookEffectsTest, AnArrowHurtsByHowCloseItLands) {
    Troop* enemy = Spawn("SwordMan", 2, {10, 0, 0}, 1000);
    const engine::PooledHandle<Troop> target(enemy);
    // Damage starts at 16 and drops by 4 for each unit of distance: at 3 units 16 - 12 leaves 4,
    // and at 4 units nothing is left. The case at 6 guards the lower end, where the same line
    // would give -8 and heal the target.
    const std::vector<std::pair<float, float>> cases = {{0, 16}, {1, 12}, {2, 8}, {3, 4}, {4, 0}, {6, 0}};
    for (const auto& [distance, damage] : cases) {
        SCOPED_TRACE(distance);
        // Read anew for each arrow, since the same troop takes them all and its hit points keep
        // falling.
        const float before = Hp(enemy);
        PopupMagicBook::ArrowArrived(target, enemy->Position() + engine::Vector3(distance, 0, 0));
        EXPECT_NEAR(before - Hp(enemy), damage, 1e-4f);
    }
}

TEST_F(MagicBookEffectsTest, AnArrowSparesATroopThatIsNoLongerItsEnemyTarget) {
    Troop* enemy = Spawn("SwordMan", 2, {10, 0, 0}, 1000);
    // Taken during the troop's first life and used unchanged to the end of the test, as an arrow
    // in flight would hold it.
    const engine::PooledHandle<Troop> target(enemy);
    // Same life but gone over to the player's side.
    enemy->SetTeamIndex(1);
    PopupMagicBook::ArrowArrived(target, enemy->Position());
    EXPECT_FLOAT_EQ(Hp(enemy), 1000);
    // Dead, then taken again from the pool for the player's side.
    enemy->SetTeamIndex(2);
    enemy->gameObject()->SetActive(false);
    // Gives the pool time to take the instance back before the next spawn asks for one.
    Step(2);
    // It returns on side 2, so a check of sides alone would let the arrow through. The handle from
    // the earlier life is what has to turn it away.
    Troop* reused = Spawn("SwordMan", 2, {10, 0, 0}, 1000);
    ASSERT_EQ(reused, enemy) << "the pool hands out the same instance again";
    PopupMagicBook::ArrowArrived(target, reused->Position());
    EXPECT_FLOAT_EQ(Hp(reused), 1000);
}

TEST_F(MagicBookEffectsTest, ArrowRainFallsForTenSecondsOnTheEnemiesOfTheCast) {
    // Enough hit points to outlast the whole rain: even 500 arrows at the full 16 take 8000.
    Troop* enemy = Spawn("SwordMan", 2, {10, 0, 0}, 100000);
    Troop* ally = Spawn("SwordMan", 1, {-10, 0, 0}, 1000);
    // Passive troops are meant to stay out of the fight, so the drops in hit points counted below
    // come from arrows.
    enemy->SetCurrentBehaviour(TroopBehaviours::Passive);
    ally->SetCurrentBehaviour(TroopBehaviours::Passive);
    // On before the cast; with logging still muted, the count of zero at the end would prove
    // nothing.
    Log::isShowLog = true;
    LogCapture log;
    popup->ImplementBook(static_cast<int>(MagicBookItems::ArrowOfPhiloctetes));
    // A troop that comes later is never aimed at.
    Troop* late = Spawn("SwordMan", 2, {25, 0, 8}, 1000);
    late->SetCurrentBehaviour(TroopBehaviours::Passive);
    int hits = 0;
    float last = Hp(enemy);
    double lastHitAt = 0;
    for (double t = 0; t < 13.0; t += fixedDt) {
        Step();
        // Counts frames in which hit points fell, so arrows landing in the same frame count as
        // one. Ten seconds at one arrow per 0.10 s give 100 and at one per 0.02 s give 500; the
        // lower bound of 90 leaves room for such merged hits.
        if (Hp(enemy) < last) {
            ++hits;
            lastHitAt = t;
            last = Hp(enemy);
        }
    }
    EXPECT_GE(hits, 90);  // one arrow every 0.02 to 0.10 s, at most one landing a frame
    EXPECT_LE(hits, 500);
    EXPECT_GT(lastHitAt, 9.0);
    EXPECT_LT(lastHitAt, 12.5) << "the last arrows are still in the air for a moment";
    EXPECT_FLOAT_EQ(Hp(ally), 1000);
    EXPECT_FLOAT_EQ(Hp(late), 1000);
    EXPECT_EQ(log.Count("[MagicBook]"), 0u);
}

// The rain outlives its target here. After 5 s the enemy leaves, and the same pooled instance
// comes back on the player's side at the same spot, where an arrow that follows the bare pointer
// would hit it.
TEST_F(MagicBookEffectsTest, ArrowRainStopsHittingOnceItsOnlyEnemyIsGone) {
    Troop* enemy = Spawn("SwordMan", 2, {10, 0, 0}, 100000);
    enemy->SetCurrentBehaviour(TroopBehaviours::Passive);
    Log::isShowLog = true;
    LogCapture log;
    popup->ImplementBook(static_cast<int>(MagicBookItems::ArrowOfPhiloctetes));
    StepSeconds(5.0);
    EXPECT_LT(Hp(enemy), 100000);
    enemy->gameObject()->SetActive(false);
    Step(2);
    // The player's troop takes the freed slot where the arrows were falling.
    Troop* reused = Spawn("SwordMan", 1, {10, 0, 0}, 1000);
    reused->SetCurrentBehaviour(TroopBehaviours::Passive);
    ASSERT_EQ(reused, enemy);
    // Carries the test to about 12 s after the cast, beyond the ten seconds of rain.
    StepSeconds(7.0);
    EXPECT_FLOAT_EQ(Hp(reused), 1000);
    // The shortened word matches both "Error" and "error".
    EXPECT_EQ(log.Count("rror"), 0u);
}

TEST_F(MagicBookEffectsTest, TheCrowdArrivesStrongerAndStonedThenChargesTogether) {
    // The arguments are the numbers of bowmen, hoplites and cyclopes, so a crowd of three is
    // expected. The coroutine runs on the unit manager and moves on as the battle is stepped.
    unitManager->StartCoroutine(PopupMagicBook::SpawnCrowdingAllies(2, 1, 0));
    const UnitBattleStats bowman = GameDataUtility::LoadCharactersConfig("Bowman").battleStats * 1.25f;
    const UnitBattleStats hoplite = GameDataUtility::LoadCharactersConfig("Hoplite").battleStats * 1.25f;
    // With empty configuration data both sides of the later comparison would be zero and agree for
    // no reason.
    ASSERT_GT(bowman.hitPoint, 0);
    double t = 0;
    std::vector<Troop*> crowd;
    bool chargedEarly = false;
    double allCharging = -1;
    while (t < 1.0) {
        Step();
        t += fixedDt;
        crowd = ActiveNamed("Bowman");
        for (Troop* h : ActiveNamed("Hoplite")) crowd.push_back(h);
        // The size is tested first because all_of is true for an empty crowd, which would record a
        // charge before anybody has arrived.
        const bool all = crowd.size() == 3 && std::all_of(crowd.begin(), crowd.end(), [](Troop* c) {
                             return c->CurrentBehaviour() == TroopBehaviours::Attack;
                         });
        if (crowd.size() < 3 && std::any_of(crowd.begin(), crowd.end(), [](Troop* c) {
                return c->CurrentBehaviour() == TroopBehaviours::Attack;
            }))
            chargedEarly = true;
        // Keeps the first moment at which all three charge; later frames leave it alone.
        if (all && allCharging < 0) allCharging = t;
    }
    ASSERT_EQ(crowd.size(), 3u);
    EXPECT_FALSE(chargedEarly) << "nobody charges before the last one is in";
    EXPECT_GT(allCharging, 0.0);
    // The whole arrival may take 0.6 s, with two frames of slack for the step in which the change
    // is noticed.
    EXPECT_LE(allCharging, 0.6 + 2 * fixedDt);
    EXPECT_TRUE(ActiveNamed("Cyclops").empty());
    for (Troop* c : crowd) {
        SCOPED_TRACE(c->gameObject()->name());
        EXPECT_EQ(c->TeamIndex(), 1);
        EXPECT_EQ(c->BaseBattleStats(), c->gameObject()->name() == "Bowman" ? bowman : hoplite);
        EXPECT_EQ(c->ClothSetInstance()->EnamelStyle(), TroopEnamelStyle::Stonned);
    }
}

TEST_F(MagicBookEffectsTest, TheCrowdBookSpawnsAtTheLeftEdgeFacingTheEnemy) {
    // The book's own counts: four bowmen, three hoplites and a cyclops; and a fraction counts up.
    popup->ImplementBook(static_cast<int>(MagicBookItems::BattlecryOfHephaestus));
    // Spawn positions, read before anybody walks.
    std::vector<engine::Vector3> seen;
    std::vector<engine::Vector3> facing;
    std::vector<engine::Handle<Troop>> known;
    // Each troop is recorded once, the first time it turns up in the pool's active list. Reading
    // comes before the step, so a newcomer is measured before a further step can move it.
    for (int frame = 0; frame < 180; ++frame) {
        for (const auto& h : troopPool->AllActiveObjects) {
            Troop* t = h.Get();
            if (!t || std::any_of(known.begin(), known.end(), [&](const auto& k) { return k.Get() == t; })) continue;
            known.emplace_back(t);
            seen.push_back(t->Position());
            facing.push_back(t->transform().forward());
        }
        Step();
    }
    EXPECT_EQ(ActiveNamed("Bowman").size(), 4u);
    EXPECT_EQ(ActiveNamed("Hoplite").size(), 3u);
    EXPECT_EQ(ActiveNamed("Cyclops").size(), 1u);
    ASSERT_EQ(seen.size(), 8u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The crowd lines up along one x, spread up to about five units either side of the middle
        // in z, and looks along +x.
        EXPECT_NEAR(seen[i].x, -42.0f, 0.2f);
        EXPECT_LE(std::fabs(seen[i].z), 5.05f);
        EXPECT_NEAR(facing[i].x, 1.0f, 1e-3f);
    }
    EXPECT_EQ(recorder->books, (std::vector<int>{7}));

    // These join the crowd already on the field: 4 + 2 = 6 bowmen, where rounding down would give
    // 5.
    unitManager->StartCoroutine(PopupMagicBook::SpawnCrowdingAllies(1.5f, 0, 0));
    StepSeconds(1.0);
    EXPECT_EQ(ActiveNamed("Bowman").size(), 6u) << "1.5 bowmen are two";
}

// The numbers lie just beyond the highest book cast in these tests and just below zero. Neither
// may be swallowed: each leaves one log line with its number, and the event still goes out with
// the same value.
TEST_F(MagicBookEffectsTest, AnUnknownBookLogsAndIsStillPosted) {
    Log::isShowLog = true;
    LogCapture log;
    popup->ImplementBook(9);
    popup->ImplementBook(-1);
    EXPECT_EQ(log.Count("[MagicBook] MagicBook not implement: 9"), 1u);
    EXPECT_EQ(log.Count("[MagicBook] MagicBook not implement: -1"), 1u);
    EXPECT_EQ(recorder->books, (std::vector<int>{9, -1}));
}

TEST_F(MagicBookEffectsTest, ACastRestartsOnlyThatBooksCooldown) {
    StepSeconds(45.0);  // every first cooldown is over
    MagicBookItemUI* hera = popup->magicBookItems[4].Get();
    MagicBookItemUI* zeus = popup->magicBookItems[8].Get();
    ASSERT_TRUE(hera->IsReady());
    ASSERT_TRUE(zeus->IsReady());
    popup->ImplementBook(4);
    // A full fill marks a cooldown that has just begun.
    EXPECT_FLOAT_EQ(hera->FillAmount(), 1.0f);
    EXPECT_TRUE(zeus->IsReady());
    StepSeconds(59.0);
    EXPECT_FALSE(hera->IsReady());
    // The two waits add up to 60.1 s, so the readiness checks fall on either side of the 60 s
    // mark.
    StepSeconds(1.1);
    EXPECT_TRUE(hera->IsReady()) << "the book's cooldown is 60 s";
}

}  // namespace
