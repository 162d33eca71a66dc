/*
 * Checks when the coin and experience labels rewrite their text, and how the particle overlay
 * flies, shows and ends its effects. A test changes the balance in the shared player record, steps
 * the world and reads the label. CoinText also depends on the overlay: while earned coins are in
 * flight it keeps the old number. MakeOverlay and MakeLabel build their objects inactive and
 * switch them on once complete, so start-up code finds its parts in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/defs/ItemType.h"
#include "game/player/PlayerDataFixture.h"
#include "game/ui/CoinText.h"
#include "game/panels/UIEffectContextRenderer.h"

namespace {

// Balance labels and the interface particle overlay over a record of the test's own.
class CurrencyLabelsTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        // Points at the live record, so SetMoney and SetExp on it reach the labels that listen.
        record = &DataUtility::RoammingData();
    }

    // An overlay with a coin burst that lives `coinLife` seconds, and a raw image to show it.
    UIEffectContextRenderer* MakeOverlay(float coinLife = 0.5f) {
        engine::GameObject* root = engine::GameObject::Create("Overlay");
        // Kept off until the fields below are filled, because components start up when their
        // object becomes active.
        root->SetActive(false);
        auto* overlay = root->AddComponent<UIEffectContextRenderer>();
        engine::GameObject* context = engine::GameObject::Create("Context", root);
        overlay->context.Reset(context);
        // Makes a system that emits nothing by itself: no loop, no start on awake, no rate.
        // Particles come only from the overlay's calls, and with a start speed of 0 they move only
        // when the overlay moves them.
        auto system = [&](const char* name, float life) {
            auto* ps = engine::GameObject::Create(name, context)->AddComponent<engine::ParticleSystem>();
            ps->main.loop = false;
            ps->main.playOnAwake = false;
            ps->main.duration = life;
            ps->main.startLifetime = life;
            ps->main.startSpeed = 0.0f;
            ps->emission.rateOverTime = 0.0f;
            return ps;
        };
        overlay->pfxEarnMoney.Reset(system("EarnMoney", coinLife));
        overlay->pfxSpendMoney.Reset(system("SpendMoney", 0.3f));
        overlay->pfxSpendExp.Reset(system("SpendExp", 0.3f));
        overlay->pfxFirework.Reset(system("Firework", 0.3f));
        overlay->pfxCoinGlowDot.Reset(system("GlowDot", 0.2f));
        engine::GameObject* attractor = engine::GameObject::Create("Attractor", context);
        // Sits 5 units from the systems' origin (sides 4 and 3), so a coin has a measurable way to
        // fly.
        attractor->transform().SetLocalPosition({4.0f, 3.0f, 0.0f});
        overlay->attractorTransform.Reset(attractor);
        overlay->rawImage.Reset(engine::GameObject::Create("Film", root)->AddComponent<engine::RawImage>());
        root->SetActive(true);
        return overlay;
    }
    template <class Label>
    Label* MakeLabel() {
        engine::GameObject* go = engine::GameObject::Create("Label");
        go->SetActive(false);
        // The text component comes before the label that writes to it, and "old" shows whether the
        // label has written yet.
        go->AddComponent<engine::Text>()->text = "old";
        auto* label = go->AddComponent<Label>();
        go->SetActive(true);
        return label;
    }

    PlayerRoammingData* record = nullptr;
};

TEST_F(CurrencyLabelsTest, LabelsRefreshATenthAfterEnablingListenOnlyWhileEnabledAndWriteOnlyChanges) {
    record->SetMoney(300);
    record->SetExp(70);
    auto* coins = MakeLabel<CoinText>();
    auto* exp = MakeLabel<ExpSyncText>();
    // Half of the tenth of a second the labels wait. The next 0.1 s brings the total to 0.15 s,
    // past the delay.
    StepSeconds(0.05);
    EXPECT_EQ(coins->text->text, "old");
    EXPECT_EQ(exp->text->text, "old");
    StepSeconds(0.1);
    EXPECT_EQ(coins->text->text, "300");
    EXPECT_EQ(exp->text->text, "70");
    EXPECT_EQ(coins->Writes(), 1);

    // Without an overlay the coin label follows one frame after the change, the experience at once.
    record->SetMoney(350);
    record->SetExp(90);
    EXPECT_EQ(exp->text->text, "90");
    EXPECT_EQ(coins->text->text, "300");
    Step(2);
    EXPECT_EQ(coins->text->text, "350");

    // The same balance again writes nothing.
    coins->Refresh();
    exp->Refresh();
    // One write for the first value and one for the change; the Refresh calls above add none.
    EXPECT_EQ(coins->Writes(), 2);
    EXPECT_EQ(exp->Writes(), 2);

    // A disabled label misses both changes and keeps its last text. Enabling it starts the tenth
    // of a second again, after which it reads the current balance.
    coins->gameObject()->SetActive(false);
    exp->gameObject()->SetActive(false);
    record->SetMoney(10);
    record->SetExp(11);
    Step(3);
    EXPECT_EQ(coins->text->text, "350");
    EXPECT_EQ(exp->text->text, "90");
    coins->gameObject()->SetActive(true);
    exp->gameObject()->SetActive(true);
    StepSeconds(0.15);
    EXPECT_EQ(coins->text->text, "10");
    EXPECT_EQ(exp->text->text, "11");
}

TEST_F(CurrencyLabelsTest, TheCoinLabelWaitsForTheFlyingCoinsToLand) {
    UIEffectContextRenderer* overlay = MakeOverlay(0.5f);
    record->SetMoney(100);
    auto* coins = MakeLabel<CoinText>();
    StepSeconds(0.15);
    ASSERT_EQ(coins->text->text, "100");
    overlay->EmitCoinEarn(2500);
    // The number of particles does not follow the amount in proportion: 2500 coins give 128, while
    // the 100 coins of the next test give 8.
    EXPECT_EQ(overlay->LastEmitted(), 128);
    EXPECT_EQ(overlay->pfxEarnMoney->particleCount(), 128);
    // Set after the burst, so the label learns of the new balance while coins are already in the
    // air.
    record->SetMoney(2600);
    // At 0.3 s the coins, which live 0.5 s, are still flying. Another 0.5 s takes the time to 0.8
    // s, after they have landed.
    StepSeconds(0.3);
    EXPECT_EQ(coins->text->text, "100");
    EXPECT_TRUE(overlay->IsActive());
    StepSeconds(0.5);
    EXPECT_EQ(coins->text->text, "2600");
    EXPECT_FALSE(overlay->IsActive());
}

TEST_F(CurrencyLabelsTest, EarnedCoinsFlyToTheCounterAndArriveWhenTheirLifeEnds) {
    UIEffectContextRenderer* overlay = MakeOverlay(1.0f);
    overlay->EmitCoinEarn(100);
    ASSERT_EQ(overlay->pfxEarnMoney->particleCount(), 8);
    const engine::Vector3 target = overlay->attractorTransform->transform().position();
    std::vector<engine::Particle> particles(8);
    // Gives the distance of the coin furthest from the counter. Particle positions are local to
    // their system, so they are turned into world positions before being compared with the target.
    // With no live particle the result is 0, which is why the readings are taken at 0, 0.5 and
    // 0.95 s of a 1 s life.
    auto farthest = [&] {
        const int n = overlay->pfxEarnMoney->GetParticles(particles.data(), 8);
        float d = 0.0f;
        for (int i = 0; i < n; ++i) d = std::max(d, (target - overlay->pfxEarnMoney->transform().TransformPoint(particles[static_cast<std::size_t>(i)].position)).magnitude());
        return d;
    };
    const float start = farthest();
    StepSeconds(0.5);
    const float half = farthest();
    // Halfway through their life even the slowest coin must have covered more than 30 percent of
    // its way.
    EXPECT_LT(half, start * 0.7f);
    StepSeconds(0.45);
    EXPECT_LT(farthest(), 0.5f);
    EXPECT_GT(overlay->pfxCoinGlowDot->particleCount(), 0);
}

TEST_F(CurrencyLabelsTest, TheOverlayShowsWhatPlaysAndSwitchesOffWhenNothingDoes) {
    UIEffectContextRenderer* overlay = MakeOverlay();
    ASSERT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->context->activeSelf());
    overlay->EmitExpEarn(50);
    EXPECT_TRUE(overlay->IsActive());
    // The overlay checks in its frame update whether anything plays, so it is still active right
    // after the call and off one step later.
    Step(1);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_FALSE(overlay->context->activeSelf());

    // The coin entry is what picks the money effect here; the list holds no experience, so that
    // system stays still.
    const std::vector<BaseItem> spent = {BaseItem(3, 1, static_cast<int>(ItemType::MagicBook)),
                                         BaseItem(0, 200, static_cast<int>(ItemType::Coin))};
    overlay->EmitSpend(&spent);
    EXPECT_TRUE(overlay->pfxSpendMoney->isPlaying());
    EXPECT_FALSE(overlay->pfxSpendExp->isPlaying());
    EXPECT_EQ(overlay->pfxSpendMoney->transform().localPosition(), engine::Vector3(-7.0f, 4.3f, 0.0f));
    // The cast picks the overload for a list, and a null list has to be accepted.
    overlay->EmitSpend(static_cast<const std::vector<BaseItem>*>(nullptr));
    overlay->StopEffect();
    Step(1);
    EXPECT_FALSE(overlay->IsActive());

    // In a battle the burst keeps the battle's view size.
    overlay->ShowFirework();
    // The firework leaves the size at 2. A burst while a BattlefieldController exists must not
    // change that number.
    EXPECT_EQ(overlay->orthographicSize, 2.0f);
    engine::GameObject::Create("Battle")->AddComponent<BattlefieldController>();
    overlay->EmitCoinEarn(100);
    EXPECT_EQ(overlay->orthographicSize, 2.0f);
}

}  // namespace
