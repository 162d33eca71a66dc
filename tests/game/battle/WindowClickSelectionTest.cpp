#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/SdlInputFeed.h"
#include "engine/render/Camera.h"
#include "game/battle/BattlefieldController.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopInputController.h"
#include "game/units/TroopPool.h"
#include "harness/ShippedBattleFixture.h"

namespace hellas::test {
namespace {

// Clicks on the shipped first stage as a 1280 x 720 window hands them over: SDL events in window
// points from the top-left, through the same feed, on the real ground with its deer and fortress.
class WindowClickSelectionTest : public ShippedBattleFixture {
protected:
    void Click(engine::Vector2 bottomLeft) {
        const int x = static_cast<int>(std::lround(bottomLeft.x));
        const int y = screenHeight - static_cast<int>(std::lround(bottomLeft.y));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        engine::FeedSdlEvent(e, screenWidth, screenHeight, screenWidth, screenHeight);
        Step();
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        engine::FeedSdlEvent(e, screenWidth, screenHeight, screenWidth, screenHeight);
        e.type = SDL_MOUSEBUTTONUP;  // a quick click: both in one frame, as a fast finger gives them
        engine::FeedSdlEvent(e, screenWidth, screenHeight, screenWidth, screenHeight);
        Step(3);
    }
    static engine::Vector2 OnScreen(const engine::Vector3& p) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    static std::vector<TroopHunter*> PlayersHunters() {
        std::vector<TroopHunter*> out;
        TroopPool::Current()->ForEachAllActive([&](Troop* t) {
            auto* h = dynamic_cast<TroopHunter*>(t);
            if (h && h->TeamIndex() == 1 && h->IsThisValidForAttack()) out.push_back(h);
        });
        return out;
    }
};

// Hunters spend the battle beside the deer they cut up, and as often as not the carcass lies
// between one and the camera: a click anywhere on such a hunter, hips to head, picks it.
TEST_F(WindowClickSelectionTest, AClickOnAHunterBehindItsDeerSelectsIt) {
    ASSERT_NE(OpenShipped(GameModeType::Campaign, 1, 3.0), nullptr);
    TroopInputController* input = TroopInputController::Instance();
    ASSERT_NE(input, nullptr);
    std::vector<DeadDeer*> deer;
    DeadDeerPool::Current()->ForEachAllActive([&](DeadDeer* d) {
        const engine::Vector2 at = OnScreen(d->Position());
        if (d->IsAlive() && at.x > 60 && at.x < screenWidth - 220) deer.push_back(d);
    });
    ASSERT_FALSE(deer.empty()) << "no deer in view";
    int tried = 0;
    std::string misses;
    for (DeadDeer* carcass : deer) {
        for (float side : {-0.5f, 0.0f, 0.5f}) {
            const std::vector<TroopHunter*> hunters = PlayersHunters();
            ASSERT_FALSE(hunters.empty());
            TroopHunter* hunter = hunters.front();
            hunter->transform().SetPosition(carcass->Position() + engine::Vector3{side, 0, 1.0f});
            Step();
            for (float height : {0.8f, 1.2f, 1.7f}) {
                const engine::Vector2 at = OnScreen(hunter->Position() + engine::Vector3{0, height, 0});
                ++tried;
                Click(at);
                Troop* picked = input->SelectedTroop();
                if (picked != hunter)
                    misses += " " + std::to_string(height).substr(0, 3) + " m up (picked " +
                              (picked ? picked->Name() : std::string("nothing")) + ");";
                input->ClearCurrentSelection();
                Step();
            }
        }
    }
    EXPECT_GE(tried, 9);
    EXPECT_TRUE(misses.empty()) << "clicks on a hunter behind its deer that missed it:" << misses;
}

}  // namespace
}  // namespace hellas::test
