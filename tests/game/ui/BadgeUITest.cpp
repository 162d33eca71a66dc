/*
 * Drives one badge and its dot through posts on an event bus and through stepped frames, and
 * checks when the dot shows and when it punches. SetUp builds the bus and then the badge, whose
 * dot starts hidden, so a test that needs a visible dot turns it on first. Visibility is read from
 * the dot, while scheduling is read from the badge's pending Punch call, so the two can be checked
 * apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/frame/EventDispatcher.h"
#include "game/ui/BadgeUI.h"
#include "harness/EngineFixture.h"

namespace {

// A button with its badge, on a scene bus.
class BadgeUITest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed seed makes the values drawn from engine::Random repeat from run to run.
        engine::Random::InitState(35);
        bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
        badge = MakeBadge(BadgeType::SevenDayReward);
    }
    BadgeUI* MakeBadge(BadgeType type) {
        auto* button = engine::GameObject::Create("Button");
        auto* holder = engine::GameObject::Create("Badge", button);
        auto* dot = engine::GameObject::Create("Dot", holder);
        dot->SetActive(false);
        // Type and badgeGo are assigned once AddComponent has returned, so code that runs inside
        // that call sees neither of them.
        auto* b = holder->AddComponent<BadgeUI>();
        b->Type = type;
        b->badgeGo = dot;
        return b;
    }
    engine::GameObject* Dot() const { return badge->badgeGo.Get(); }
    bool Punching() const { return engine::Tweens::IsTweening(Dot()); }

    EventDispatcher* bus = nullptr;
    BadgeUI* badge = nullptr;
};

TEST_F(BadgeUITest, PostsOfItsOwnKindShowTheDotOnlyAboveZero) {
    struct Case {
        BadgeType type;
        int number;
        bool shown;  // after the post, starting from a shown dot
    };
    const std::vector<Case> cases = {
        {BadgeType::SevenDayReward, 0, false},   {BadgeType::SevenDayReward, -1, false},
        {BadgeType::SevenDayReward, 1, true},    {BadgeType::SevenDayReward, 5, true},
        {BadgeType::Achievement, 0, true},       {BadgeType::EventQuest, -1, true},
        {BadgeType::None, 0, true},
    };
    for (const Case& c : cases) {
        // The dot is turned on again before each post, so a post of another kind must leave it on:
        // -1 hides it for SevenDayReward but changes nothing for EventQuest.
        badge->SetActive(true);
        EventDispatcher::UpdateBadge(bus, c.type, static_cast<std::int32_t>(c.number));
        EXPECT_EQ(badge->IsActive(), c.shown) << static_cast<int>(c.type) << " " << c.number;
    }
    // Another kind leaves a hidden dot hidden too.
    badge->SetActive(false);
    EventDispatcher::UpdateBadge(bus, BadgeType::Achievement, 1);
    EXPECT_FALSE(badge->IsActive());
    // A post without a badge parameter is ignored.
    badge->SetActive(true);
    bus->PostEvent(bus, EventID::UpdateBadge);
    bus->PostEvent(bus, EventID::UpdateBadge, 0);
    EXPECT_TRUE(badge->IsActive());
}

TEST_F(BadgeUITest, RegistrationHoldsWhileHiddenAndEndsWithTheBadge) {
    // A disabled badge still hears its posts.
    badge->gameObject()->SetActive(false);
    EventDispatcher::UpdateBadge(bus, BadgeType::SevenDayReward, 1);
    // The holder is inactive here, so the dot's own flag is read rather than whether it is visible
    // in the scene.
    EXPECT_TRUE(Dot()->activeSelf());
    EventDispatcher::UpdateBadge(bus, BadgeType::SevenDayReward, 0);
    EXPECT_FALSE(Dot()->activeSelf());

    // Destroyed, it leaves the bus: the post goes to the other badge and nowhere else.
    BadgeUI* other = MakeBadge(BadgeType::SevenDayReward);
    engine::GameObject::Destroy(badge->gameObject());
    // The step lets the requested destruction happen before the next post.
    Step();
    EventDispatcher::UpdateBadge(bus, BadgeType::SevenDayReward, 1);
    EXPECT_TRUE(other->IsActive());

    // A badge outliving the bus is destroyed without complaint.
    engine::GameObject::DestroyImmediate(bus->gameObject());
    engine::GameObject::Destroy(other->gameObject());
    Step();
}

TEST_F(BadgeUITest, AHiddenBadgeKeepsSchedulingButNeverPunches) {
    // 1800 steps are thirty seconds at sixty a second, three times the longest wait, so scheduled
    // calls fall due while the dot is hidden. Each must leave a new one pending within the same
    // step.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Step();
        ASSERT_TRUE(badge->IsInvoking(&BadgeUI::Punch)) << "frame " << frame;
        ASSERT_FALSE(Punching()) << "frame " << frame;
        ASSERT_EQ(Dot()->transform().localScale(), engine::Vector3::one);
    }
}

TEST_F(BadgeUITest, AShownBadgePunchesWithinTenSecondsAndSettlesAtScaleOne) {
    badge->SetActive(true);
    bool punched = false, grew = false;
    // Ten seconds at sixty steps a second, plus two spare frames for a wait that ends right on the
    // limit.
    for (int frame = 0; frame < 60 * 10 + 2 && !punched; ++frame) {
        Step();
        punched = Punching();
    }
    ASSERT_TRUE(punched) << "no punch within the longest wait";
    // Forty frames are about 0.67 seconds, more than the half second of a punch, so the loop
    // normally ends because the tween does.
    for (int frame = 0; frame < 40 && Punching(); ++frame) {
        Step();
        grew = grew || Dot()->transform().localScale().x > 1.0f;
    }
    EXPECT_TRUE(grew);
    EXPECT_FALSE(Punching()) << "a punch lasts half a second";
    EXPECT_EQ(Dot()->transform().localScale(), engine::Vector3::one);
    // And the next punch is already waiting.
    EXPECT_TRUE(badge->IsInvoking(&BadgeUI::Punch));
}

TEST_F(BadgeUITest, DisablingCancelsThePendingPunchAndEnablingSchedulesAgain) {
    badge->SetActive(true);
    EXPECT_TRUE(badge->IsInvoking(&BadgeUI::Punch));
    badge->gameObject()->SetActive(false);
    EXPECT_FALSE(badge->IsInvoking(&BadgeUI::Punch));
    // Twelve seconds exceed the longest wait, so a call that had survived the disabling would have
    // come due by now.
    StepSeconds(12.0);
    EXPECT_FALSE(Punching());
    badge->gameObject()->SetActive(true);
    EXPECT_TRUE(badge->IsInvoking(&BadgeUI::Punch));
}

TEST_F(BadgeUITest, PunchesBackToBackNeverGrowTheDot) {
    // A punch that lands on a running one starts from scale 1, not from the swing.
    badge->SetActive(true);
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        // Punch is called directly every three frames, far sooner than a punch ends, so each call
        // after the first meets a running one.
        badge->Punch();
        for (int f = 0; f < 3; ++f) {
            Step();
            largest = std::max(largest, Dot()->transform().localScale().x);
        }
    }
    EXPECT_GT(largest, 1.0f);
    // If each punch started from the current swing, the sizes would add up past this bound. The
    // 1e-4 allows for float rounding.
    EXPECT_LE(largest, 1.0f + BadgeUI::SCALE.x + 1e-4f);
    // With the scheduled call gone no new punch can begin, and 0.6 seconds is enough for the last
    // one to finish.
    badge->CancelInvoke(&BadgeUI::Punch);
    StepSeconds(0.6);
    EXPECT_EQ(Dot()->transform().localScale(), engine::Vector3::one);
}

}  // namespace
