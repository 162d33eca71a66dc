/*
 * Checks the health bars and floating texts shown over units in battle. Damage and healing make
 * the HUD manager take a bar or text from its pools; stepping the clock then moves, fades and
 * returns it. The tests hold on to the shown object and compare its position, colour, text and
 * active state at chosen moments. Pooled objects are reused, so a test waits for earlier bars and
 * texts to run out before it relies on a fresh count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/HUDHealthBarBehaviour.h"
#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextBehaviour.h"
#include "game/abilities/HUDTextPool.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace {

using hellas::test::BattleFixture;

class BattleHUDTest : public BattleFixture {
protected:
    // Lists the active texts made from one template, which is how the tests tell normal hits,
    // critical hits and heals apart.
    std::vector<HUDTextBehaviour*> ShownTexts(const std::string& name) {
        std::vector<HUDTextBehaviour*> out;
        hud->TextPool()->ForEachAllActive([&](HUDTextBehaviour* t) {
            if (t->gameObject()->name() == name) out.push_back(t);
        });
        return out;
    }
    // Counts the bars in use across all units, so a second bar for the same unit would show up
    // here.
    int BusyBars() {
        int n = 0;
        hud->HealthBarPool()->ForEachAllActive([&](HUDHealthBarBehaviour*) { ++n; });
        return n;
    }
    // The coloured part of a bar, whose width shows the hit points left. It relies on the bar
    // having a child of this name with a sprite renderer.
    static engine::SpriteRenderer* Fill(HUDHealthBarBehaviour* bar) {
        return bar->gameObject()->Find("Foreground")->GetComponent<engine::SpriteRenderer>();
    }
};

// A unit at the edge of the view, or half out of it, shows its whole bar inside the view.
TEST_F(BattleHUDTest, ABarNearTheViewsEdgeStaysWholeInsideIt) {
    ASSERT_NE(camera, nullptr);
    const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
    // Turns a screen point into a world point at the depth of the world's origin, so cases can be
    // given in pixels and still be placed in the plane of the battle.
    auto worldAt = [&](float sx, float sy) {
        const float depth = camera->WorldToScreenPoint({0, 0, 0}).z;
        return camera->ScreenToWorldPoint({sx, sy, depth});
    };
    struct Case {
        const char* where;
        float sx, sy;
    };
    // Two of the points lie outside the view, at x = -20 and x = w + 5, where a bar simply
    // following its unit would be cut off. The middle case guards the opposite: a bar that fits
    // must not be shifted.
    for (const Case c : {Case{"top left", 2, h - 2}, Case{"left, half out", -20, h * 0.5f}, Case{"right", w + 5, h * 0.4f},
                         Case{"bottom", w * 0.5f, 1}, Case{"middle", w * 0.5f, h * 0.5f}}) {
        SCOPED_TRACE(c.where);
        Troop* u = SpawnUnit(Stats(100), 1, worldAt(c.sx, c.sy) - engine::Vector3{0, 1, 0});
        u->TakeDamage(nullptr, 30, 0);
        HUDHealthBarBehaviour* bar = u->StickedHealthBar();
        ASSERT_NE(bar, nullptr);
        Step(1);
        const engine::Vector3 centre = bar->transform().position();
        // The bar is treated as 1 wide and 0.1 high in the world; its four edges are projected to
        // the screen, because a centre inside the view does not mean the whole bar is.
        const engine::Vector3 left = camera->WorldToScreenPoint(centre - engine::Vector3::right * 0.5f);
        const engine::Vector3 right = camera->WorldToScreenPoint(centre + engine::Vector3::right * 0.5f);
        const engine::Vector3 top = camera->WorldToScreenPoint(centre + engine::Vector3::up * 0.05f);
        const engine::Vector3 bottom = camera->WorldToScreenPoint(centre - engine::Vector3::up * 0.05f);
        EXPECT_GE(left.x, 0.0f);
        EXPECT_LE(right.x, w);
        EXPECT_LE(top.y, h);
        EXPECT_GE(bottom.y, 0.0f);
        if (std::string(c.where) == "middle") {
            EXPECT_NEAR((centre - u->HeadHUDPosition()).magnitude(), 0.0f, 1e-3f) << "a bar in the view stays over its unit";
        }
        u->Suicide();
        // A bar outlasts the last hit by a second, so this wait clears it before the next case.
        StepSeconds(1.2);
    }
}

// Gives units of several teams two hits and follows the bar through colour, fill, renewal and
// return to the pool.
TEST_F(BattleHUDTest, OneBarPerUnitStaysASecondAfterTheLastHitInItsTeamColour) {
    struct Case {
        std::uint8_t team;
        engine::Color color;
    };
    // Team 9 has no colour of its own and gets the white of team 0, which covers the fallback.
    const Case cases[] = {{1, engine::Color::green}, {2, engine::Color::red}, {0, engine::Color::white},
                          {3, engine::Color::yellow}, {9, engine::Color::white}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.team));
        Troop* u = SpawnUnit(Stats(100), c.team);
        u->TakeDamage(nullptr, 60, 0);
        HUDHealthBarBehaviour* bar = u->StickedHealthBar();
        ASSERT_NE(bar, nullptr);
        // Scaling the colour scales its alpha as well, hence the 0.8 expected for it below.
        const engine::Color expected = c.color * 0.8f;
        EXPECT_FLOAT_EQ(bar->Color().r, expected.r);
        EXPECT_FLOAT_EQ(bar->Color().g, expected.g);
        EXPECT_FLOAT_EQ(bar->Color().a, 0.8f);
        // 40 % left: the fill is 0.4 of the full width and keeps its left edge.
        Step(1);
        engine::SpriteRenderer* fill = Fill(bar);
        // The full width is 0.98. At 40 % the fill is 0.392 wide and its centre moves to -0.294,
        // which keeps the left edge at -0.49.
        const float full = 1.0f - 0.02f;
        EXPECT_NEAR(fill->size.x, 0.4f * full, 1e-4f);
        EXPECT_NEAR(fill->transform().localPosition().x - fill->size.x / 2, -full / 2, 1e-4f);
        EXPECT_NEAR(bar->transform().position().y, u->HeadHUDPosition().y, 1e-4f);

        // The second hit comes half a second after the first. Another 0.9 seconds makes 1.4 since
        // the first hit, so a bar still showing proves the timer was restarted; 0.2 more makes 1.1
        // since the last hit, and it is gone.
        StepSeconds(0.5);
        u->TakeDamage(nullptr, 10, 0);
        EXPECT_EQ(u->StickedHealthBar(), bar) << "renewed, not a second bar";
        EXPECT_EQ(BusyBars(), 1);
        StepSeconds(0.9);
        EXPECT_TRUE(bar->gameObject()->activeSelf());
        StepSeconds(0.2);
        EXPECT_FALSE(bar->gameObject()->activeSelf());
        // The unit lets go of its bar a step after the bar has ended, so the link is checked after
        // this step.
        Step(1);
        EXPECT_EQ(u->StickedHealthBar(), nullptr);
        EXPECT_EQ(BusyBars(), 0);
        u->SetActive(false);
        Step(1);
    }
}

TEST_F(BattleHUDTest, ABarOfAUnitWithoutHitPointsIsEmptyAndALostHostDrainsIt) {
    // With no hit points at all the share left would be zero divided by zero, so the bar must read
    // as empty and the fill's width must stay a finite number.
    Troop* empty = SpawnUnit(Stats(0), 1);
    ASSERT_TRUE(hud->PoolHealthBar(empty));
    HUDHealthBarBehaviour* bar = empty->StickedHealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->LastNormHPSeeked(), 0.0f);
    Step(1);
    EXPECT_TRUE(std::isfinite(Fill(bar)->size.x));

    Troop* u = SpawnUnit(Stats(100), 2, {4, 0, 0});
    u->TakeDamage(nullptr, 20, 0);
    HUDHealthBarBehaviour* bar2 = u->StickedHealthBar();
    ASSERT_NE(bar2, nullptr);
    Step(1);
    const engine::Vector3 where = bar2->transform().position();
    // The host goes back to its pool and is taken again: the bar's host reads as none.
    u->TryDeactive();
    Step(1);
    bool reusedHost = false;
    // The pool may hold other idle troops and hand those out first, so up to three spawns are
    // tried until the old host's instance comes back.
    for (int i = 0; i < 3 && !reusedHost; ++i) reusedHost = SpawnUnit(Stats(100), 1, {-6, 0, 0}) == u;
    ASSERT_TRUE(reusedHost);
    Step(10);
    // The bar stood at 0.8 after the hit of 20. Had it followed the reused troop, it would fill up
    // to 1 and jump to x = -6.
    EXPECT_LT(bar2->LastNormHPSeeked(), 0.8f) << "the fill runs toward empty";
    EXPECT_NEAR((bar2->transform().position() - where).magnitude(), 0.0f, 1e-4f) << "and stays where it was";

    hud->MuteHealthBar = true;
    Troop* quiet = SpawnUnit(Stats(100), 1);
    EXPECT_FALSE(hud->PoolHealthBar(quiet));
    EXPECT_FALSE(hud->PoolHealthBar(nullptr));
}

TEST_F(BattleHUDTest, HitsAndHealsShowTheirNumbersAndAHitThatDealsNothingShowsBlocked) {
    Troop* u = SpawnUnit(Stats(1000, 10, 12), 1);
    // The damage dealt by a hit can vary, so the test does not assume which ones are blocked. It
    // counts those that left the damage total unchanged and compares that with the labels.
    int blockedHits = 0, zeroHits = 0;
    for (int i = 0; i < 30; ++i) {
        const float before = u->AllDamageTaken;
        u->TakeDamage(nullptr, 10, 0);
        if (u->AllDamageTaken == before) ++zeroHits;
    }
    for (HUDTextBehaviour* t : ShownTexts("Text-NormalDamage"))
        if (t->TextMesh()->text == "BLOCKED") ++blockedHits;
    // At least one blocked hit is required, or the comparison after it could pass as 0 against 0.
    EXPECT_GT(zeroHits, 0);
    EXPECT_EQ(blockedHits, zeroHits) << "BLOCKED only when the minimum was 0";
    EXPECT_EQ(ShownTexts("Text-NormalDamage").size(), 30u);
    StepSeconds(1.1);

    Troop* v = SpawnUnit(Stats(1000), 1);
    // The last argument adds 50 %: 33.2 * 1.5 = 49.8, and it also makes the hit show as a critical
    // one.
    v->TakeDamage(nullptr, 33.2f, 50);  // 49.8 dealt, shown rounded up
    auto crits = ShownTexts("Text-CriticalDamage");
    ASSERT_EQ(crits.size(), 1u);
    EXPECT_EQ(crits[0]->TextMesh()->text, "50");
    // Healing is cut down to whole points, so 20.7 shows as 20, while damage is rounded up.
    v->TakeHealth(20.7f);
    auto heals = ShownTexts("Text-HealthRestore");
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0]->TextMesh()->text, "20") << "healing shows whole points";

    // An empty label keeps what the reused instance showed last (every instance the pool made
    // at battle start shows 77 first, so whichever is reused does).
    StepSeconds(1.1);
    for (std::size_t i = 0; i < BattleHUDManager::kWarmOtherTexts; ++i)
        ASSERT_TRUE(hud->SpawnTextNumber("Text-HealthRestore", {}, 77));
    // All the texts showing 77 must have run out, so that the next one comes from a reused
    // instance.
    StepSeconds(1.1);
    ASSERT_TRUE(hud->SpawnTextLabel("Text-HealthRestore", {}, ""));
    auto reused = ShownTexts("Text-HealthRestore");
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_EQ(reused[0]->TextMesh()->text, "77");
    // No text was set on this template before, so the empty label leaves the wording it was made
    // with.
    ASSERT_TRUE(hud->SpawnTextLabel("Text-Stunned", {}, ""));
    EXPECT_EQ(ShownTexts("Text-Stunned")[0]->TextMesh()->text, "STUNNED");

    hud->MuteMiscText = true;
    EXPECT_FALSE(hud->SpawnTextNumber("Text-NormalDamage", {}, 5));
}

// The bars and texts of a battle are made when it starts: a fight of many hits and units takes
// them from the pools and builds none.
TEST_F(BattleHUDTest, ABattlesBarsAndTextsAreMadeAtItsStart) {
    Step(1);
    // Child counts include idle and busy objects alike, so a count that stays the same means
    // nothing was built.
    const std::size_t texts = hud->TextPool()->gameObject()->childCount();
    const std::size_t bars = hud->HealthBarPool()->gameObject()->childCount();
    EXPECT_GE(texts, 2 * BattleHUDManager::kWarmDamageTexts + 2 * BattleHUDManager::kWarmOtherTexts);
    EXPECT_GE(bars, BattleHUDManager::kWarmBars);
    // No time passes in this loop, so nothing returns to the pools. All 40 bars, 40 normal and 40
    // critical texts have to be in use at once.
    for (int i = 0; i < 40; ++i) {
        Troop* u = SpawnUnit(Stats(1000, 10, 12), static_cast<std::uint8_t>(1 + i % 2));
        u->TakeDamage(nullptr, 20, 0);
        ASSERT_TRUE(hud->SpawnTextNumber("Text-CriticalDamage", {}, i));
    }
    EXPECT_EQ(BusyBars(), 40);
    EXPECT_EQ(ShownTexts("Text-NormalDamage").size(), 40u);
    EXPECT_EQ(hud->TextPool()->gameObject()->childCount(), texts);
    EXPECT_EQ(hud->HealthBarPool()->gameObject()->childCount(), bars);
}

// A text lives about a second of unpaused time: 0.5 before the pause, then 0.3 into the fade, then
// 0.3 more to its end at 1.1.
TEST_F(BattleHUDTest, FloatingTextsRiseAndFadeOnUnpausedTimeOnly) {
    ASSERT_TRUE(hud->SpawnTextNumber("Text-NormalDamage", {0, 2, 0}, 12));
    HUDTextBehaviour* t = ShownTexts("Text-NormalDamage").at(0);
    StepSeconds(0.5);
    const float y = t->transform().position().y;
    EXPECT_GT(y, 2.2f);
    hud->SetPause(true);
    EXPECT_TRUE(hud->Pause());
    // Twice the text's lifetime, so it would be long gone if paused time counted.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(t->transform().position().y, y);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    hud->SetPause(false);
    StepSeconds(0.3);
    EXPECT_LT(t->TextMesh()->color.a, 1.0f) << "fading in its last part";
    StepSeconds(0.3);
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(BattleHUDTest, ATextWithoutDurationEndsAtOnce) {
    auto* poolGo = engine::GameObject::Create("ProbeTexts");
    // The parent is kept inactive while the template and pool are put together, and switched on
    // once they are complete.
    poolGo->SetActive(false);
    auto* tmpl = engine::GameObject::Create("Text-Flash", poolGo);
    tmpl->AddComponent<engine::TextMesh>()->text = "!";
    auto* behaviour = tmpl->AddComponent<HUDTextBehaviour>();
    engine::ReadContext ctx;
    // The duration is set through the reflected field, in the way loaded data would set it.
    HUDTextBehaviour::StaticType().FindField("duration")->read(behaviour, engine::Json(0.0f), ctx);
    auto* pool = poolGo->AddComponent<HUDTextPool>();
    poolGo->SetActive(true);
    HUDTextBehaviour* t = pool->Pool("Text-Flash", {}, engine::Quaternion::identity);
    ASSERT_NE(t, nullptr);
    Step(1);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    // With a duration of 0, progress worked out as time over duration would not be a finite
    // number; the position shows that none has got in.
    EXPECT_TRUE(std::isfinite(t->transform().position().y));
}

}  // namespace
