/*
 * Hits spawned troops, steps the battle and reads back whether the bar is visible, which fraction
 * it shows and how long it has left. A bar is wired to its host by hand and learns of damage
 * through that host, so the tests never call the bar to show itself. Simulated time passes only in
 * the steps between calls, which makes the order of hits, steps and checks part of each test.
 */
#include <gtest/gtest.h>

#include "game/abilities/HealthBarUI.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace {

using hellas::test::BattleFixture;

// The fixed bar a unit's template carries: a child of the unit, its sprites under "Bar".
class HealthBarUITest : public BattleFixture {
protected:
    HealthBarUI* AttachBar(Troop* host) {
        engine::GameObject* holder = engine::GameObject::Create("HealthBarUI", host->gameObject());
        // Inactive while the references are wired, so the component first wakes with its host, bar
        // object and sprite in place.
        holder->SetActive(false);
        engine::GameObject* bar = engine::GameObject::Create("Bar", holder);
        engine::GameObject* fill = engine::GameObject::Create("Foreground", bar);
        auto* ui = holder->AddComponent<HealthBarUI>();
        ui->Host.Reset(host);
        ui->healthBarGo.Reset(bar);
        ui->foreground.Reset(fill->AddComponent<engine::SpriteRenderer>());
        holder->SetActive(true);
        return ui;
    }
    static bool Shown(const HealthBarUI* ui) { return ui->healthBarGo.Get()->activeSelf(); }
};

TEST_F(HealthBarUITest, ShowsASecondAfterEachHitOnlyForALowHost) {
    Troop* low = SpawnUnit(Stats(1000), 1);
    Troop* high = SpawnUnit(Stats(600000), 2, {5, 0, 0});
    HealthBarUI* lowBar = AttachBar(low);
    HealthBarUI* highBar = AttachBar(high);
    Step(2);
    EXPECT_FALSE(Shown(lowBar)) << "nothing to show before a hit";

    low->TakeDamage(nullptr, 400, 0);
    high->TakeDamage(nullptr, 400, 0);
    StepSeconds(0.3);  // the next refresh comes within 0.2 s
    EXPECT_TRUE(Shown(lowBar));
    EXPECT_NEAR(lowBar->LastNormHPSeeked(), Hp(low) / 1000.0f, 1e-4f);
    EXPECT_FALSE(Shown(highBar)) << "a host above a quarter of the deer's hit points shows no bar";

    // This is 0.8 s after the first hit, so the bar is still up. The check 0.9 s after the second
    // hit comes 1.7 s after the first, which a timer that was not renewed could not reach.
    StepSeconds(0.5);
    low->TakeDamage(nullptr, 100, 0);  // renewed: another full second from here
    StepSeconds(0.9);
    EXPECT_TRUE(Shown(lowBar));
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(lowBar)) << "hidden once a second has passed since the last hit";
}

TEST_F(HealthBarUITest, ADisabledBarNoLongerHearsItsHost) {
    Troop* unit = SpawnUnit(Stats(1000), 1);
    HealthBarUI* bar = AttachBar(unit);
    bar->gameObject()->SetActive(false);
    unit->TakeDamage(nullptr, 100, 0);
    EXPECT_EQ(bar->TimeShowCurrent(), 0.0f);
    bar->gameObject()->SetActive(true);
    unit->TakeDamage(nullptr, 100, 0);
    // No step runs between the hit and this read, so the timer still holds its whole second.
    EXPECT_EQ(bar->TimeShowCurrent(), 1.0f) << "heard once, not once per enable";
}

}  // namespace
