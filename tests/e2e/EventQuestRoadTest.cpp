#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/ui/EventQuestsUI.h"
#include "game/ui/PanelEventQuests.h"
#include "game/ui/UIMissionDay.h"
#include "harness/FixtureServer.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kHome = "HomeCanvas/PanelHome/";
const std::string kFight = kHome + "Button - Fight";
const std::string kEventButton = kHome + "Top/Button - EventQuests";
const std::string kEventDot = kEventButton + "/Badge/Dot";
const std::string kScreen = "EventQuestsCanvas/PanelEventQuests/Box/";
const std::string kFirstTab = kScreen + "Tabs/Tab 1/";
const std::string kView = "CharViewCanvas/PanelCharView/";
constexpr std::int64_t kDay = 86400;
// The server's clock; the event began an hour before it and lasts seven days.
constexpr const char* kServerTime = "2026-03-15T10:00:00Z";
constexpr std::int64_t kServerSeconds = 1773568800;

// A player back in the menu while the game server runs a seven-day event, with nothing but clicks
// on what the window shows.
class EventQuestRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void UseServer(const std::string& base) {
        std::ofstream(configDir() + "/settings.json")
            << R"({"serverUrlProductions": [")" << base << R"(", ")" << base << R"("]})";
    }
    void ServeAnOpenEvent() {
        server.Serve("get-game-config", 200, std::string(R"({"code":1,"data":{"config":{},"time":")") + kServerTime + R"("}})");
        const std::int64_t start = kServerSeconds - 3600;
        server.Serve("get-event", 200,
                     R"({"code":1,"data":[{"id":7,"type":0,"name":"spring","require_version":0,"start_time":)" +
                         std::to_string(start) + R"(,"end_time":)" + std::to_string(start + 7 * kDay) +
                         R"(,"open_android":true,"open_ios":false}]})");
        UseServer(server.BaseUrl());
    }
    // Past the tutorial and the check-in, with experience for a talent.
    void ABackPlayer() {
        SaveABackPlayer([](PlayerRoammingData& record) { record.SetExp(100000); });
    }
    void OpenMenu() {
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        input->Frames(1);
        ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0)) << "home, past its loading panel";
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    void ClickAndSettle(const std::string& path, double seconds = 0.6) {
        ASSERT_TRUE(input->Click(path)) << path;
        input->Frames(static_cast<int>(seconds / fixedDt));
    }
    // The cell of today's quest to raise a hunter's talent.
    UIMissionDay* TalentCell() {
        auto* panel = FindObject<PanelEventQuests>(true);
        if (!panel || !panel->scroller) return nullptr;
        for (engine::ListCellView* c : panel->scroller->activeCellViews()) {
            auto* cell = dynamic_cast<UIMissionDay*>(c);
            const IQuest* quest = cell ? cell->Quest().get() : nullptr;
            if (quest && quest->AchievementData().questType == QuestType::Upgrade &&
                quest->TargetType() == QuestTargetType::Hunter)
                return cell;
        }
        return nullptr;
    }
    void ClickOn(engine::GameObject& target) {
        auto at = engine::EventSystem::ScreenPointOf(target);
        ASSERT_TRUE(at.has_value()) << target.name();
        input->Tap(*at);
        input->Frames(20);
    }
    void EndTheRun() {
        DataUtility::FinishWrites();
        DataUtility::Unload();
    }

    hellas::test::FixtureServer server;
};

}  // namespace

// Home shows the event's button with the time left; the screen opens on today, whose quest a
// hunter's talent completes; the claim pays it, takes the dot away and is saved.
TEST_F(EventQuestRoadTest, TodaysQuestIsDoneWithATalentAndClaimedOnTheEventScreen) {
    ServeAnOpenEvent();
    ABackPlayer();
    OpenMenu();
    ASSERT_TRUE(Until([&] { return Shown(kEventButton); }, 5.0)) << "the event's button shows once the server answers";
    EXPECT_EQ(TextAt(kEventButton + "/Text - Caption"), "EVENT");
    // Seven days less the hour gone: 167 hours left, counting down (within the first second of
    // the answer it still reads the whole 167 hours).
    const std::string left = TextAt(kEventButton + "/Countdown/Text - Time");
    EXPECT_TRUE(left == "167:00:00" || left.rfind("166:59:", 0) == 0) << left;
    EXPECT_FALSE(Shown(kEventDot)) << "nothing to claim yet";

    ClickAndSettle(kEventButton);
    ASSERT_TRUE(Shown(kScreen + "Tabs"));
    EXPECT_TRUE(Shown(kFirstTab + "Line Active")) << "the screen opens on today, the first day";
    const std::string today = TextAt(kFirstTab + "Countdown/Text - Time");
    EXPECT_NE(today.find(" left"), std::string::npos) << today;
    UIMissionDay* talent = TalentCell();
    ASSERT_NE(talent, nullptr);
    EXPECT_NE(talent->textDesc->text.find("(0/1)"), std::string::npos) << talent->textDesc->text;
    EXPECT_FALSE(talent->buttonClaim->gameObject()->activeInHierarchy()) << "nothing to claim while it counts";
    ClickAndSettle(kScreen + "Button - Close");
    ASSERT_FALSE(Shown(kScreen + "Tabs"));

    // TALENTS, on to the hunter, and one of his talents raised.
    ClickAndSettle(kHome + "Button - Talent");
    ClickAndSettle(kView + "Button - Next");
    ClickAndSettle(kView + "Form/Page - Talent/Rows/Talent 1/Button - Upgrade");
    ClickAndSettle(kView + "Button - Back", 1.0);
    ASSERT_TRUE(Shown(kFight));
    EXPECT_TRUE(Shown(kEventDot)) << "today's quest is done and waits to be claimed";

    const std::int64_t coins = DataUtility::RoammingData().Money();
    ClickAndSettle(kEventButton);
    talent = TalentCell();
    ASSERT_NE(talent, nullptr);
    EXPECT_NE(talent->textDesc->text.find("(1/1)"), std::string::npos) << talent->textDesc->text;
    ASSERT_TRUE(talent->buttonClaim->interactable());
    ASSERT_EQ(talent->Quest()->Rewards().size(), 1u);
    const std::int32_t paid = talent->Quest()->Rewards().front().Quantity();
    ClickOn(*talent->buttonClaim->gameObject());
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins + paid);
    EXPECT_EQ(talent->buttonClaim->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "CLAIMED");
    EXPECT_FALSE(Shown(kEventDot)) << "nothing left to claim";

    EndTheRun();
    auto& days = DataUtility::RoammingData().EventQuestUserRoamingData();
    EXPECT_EQ(days.id, 7);
    ASSERT_FALSE(days.EventQuestDay().empty());
    EXPECT_TRUE(days.EventQuestDay()[0]->Quests().at(0)->Received()) << "the claim is on disk";
}

// With no game server the menu works as ever and shows no event.
TEST_F(EventQuestRoadTest, WithNoServerTheEventButtonStaysHidden) {
    hellas::test::RefusingPort nobody;
    UseServer(nobody.BaseUrl());
    ABackPlayer();
    OpenMenu();
    input->Frames(180);
    EXPECT_TRUE(Shown(kFight));
    EXPECT_FALSE(Shown(kEventButton));
}
