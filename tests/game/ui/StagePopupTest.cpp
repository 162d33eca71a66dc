#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/defs/GameModeType.h"
#include "game/frame/Log.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/PopupStageMap.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"
#include "harness/SideGallery.h"
#include "harness/TestAds.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kPopup = "PopupStageMap/Box/";
const std::string kPlay = kPopup + "Button - Play";
const std::string kPlayAds = kPopup + "Button - Play Ads";
const std::string kRewardButton = "PanelController/PopupMessage/Box/Button";

const char* RowName(DifficultyType d) {
    return d == DifficultyType::EASY ? "Row - Easy" : d == DifficultyType::NORMAL ? "Row - Normal" : "Row - Hard";
}

// The shipped menu over a record the test fills; the stage popup reached as the map reaches it.
class StagePopupTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        DataUtility::Unload();
        PopupStageMap::rewards.reset();
    }
    void TearDown() override {
        ads.reset();
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        PopupStageMap::rewards.reset();
        DataUtility::Unload();
        engine::Screen::SetResolution(1920, 1080, false);
        hellas::test::ForgetTutorialSteps();
        EngineFixture::TearDown();
    }
    PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    MapUserRomaingData& Maps() { return Record().MapUserRomaingData(); }
    int WatchesLeft() { return Record().AdUserRoammingData().NumberWatchAdPlayRemain(); }

    // The menu with its own loading panel gone; `checkpoint` is the saved tutorial checkpoint.
    void OpenMenu(int checkpoint = 18) {
        Record().SetCompleteTutorial(checkpoint);
        Record().totalTimePlayed = 60.0;  // a player back for more: no first-run intro over the map
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        StepSeconds(1.1);
        menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        // The map is behind the campaign card of the mode choice, which home's Fight opens.
        ASSERT_TRUE(menu->panelModeSelection);
        menu->panelModeSelection->OpenCampaign();
        StepSeconds(0.5);
        popup = menu->popupStageMap;
        ASSERT_TRUE(popup);
        Log::isShowLog = true;  // the menu's start-up object turns it off
    }
    // A video network that has one ready, and `watches` left today.
    void VideoReady(int watches = 5, AdsCallbackType result = AdsCallbackType::Finished) {
        ads.emplace();
        ads->shared.rewardReady = true;
        ads->shared.result = result;
        Record().AdUserRoammingData().SetNumberWatchAdPlayRemain(watches);
    }
    // The map's tap, then the opening animation.
    void TapStage(int stage) {
        menu->HandleChoosenLevel(stage);
        StepSeconds(0.4);
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    bool PopupOpen() const { return popup && popup->gameObject()->activeSelf(); }
    // Steps until the battle scene has taken over from the menu.
    bool ReachesBattle() {
        for (int i = 0; i < 60; ++i) {
            if (ActiveScene() == "Battle") return true;
            Step();
        }
        return false;
    }
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    std::vector<UIMapRewardItem*> Cells() const {
        std::vector<UIMapRewardItem*> out;
        for (engine::ListCellView* c : popup->scroller->activeCellViews())
            if (auto* item = dynamic_cast<UIMapRewardItem*>(c)) out.push_back(item);
        return out;
    }

    std::optional<hellas::test::TestAdsScope> ads;
    MenuUIController* menu = nullptr;
    engine::Handle<PopupStageMap> popup;  // gone once the battle loads
};

struct RowWant {
    DifficultyType row;
    std::string gold;
    std::optional<std::string> exp;  // none: hidden
};

struct StageCase {
    int stage;
    int stars;
    DifficultyType preselected;
    std::vector<RowWant> rows;
};

}  // namespace

TEST_F(StagePopupTest, AStageTapOpensThePopupOnlyFromTheMapCheckpointOn) {
    struct Case {
        int checkpoint;
        bool popup;
    };
    // 0 is what a new player's record holds.
    for (Case c : {Case{0, false}, Case{17, false}, Case{18, true}, Case{25, true}}) {
        SCOPED_TRACE("checkpoint " + std::to_string(c.checkpoint));
        BattlefieldController::StageIndex = BattlefieldController::DifficultyIndex = -1;
        OpenMenu(c.checkpoint);
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click("Canvas/PanelMapView/Scroll View/Viewport/Content/Stage 1"));
        if (!c.popup) {
        EXPECT_TRUE(ReachesBattle());
            EXPECT_EQ(BattlefieldController::StageIndex, 1);
            EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
        } else {
            input.Frames(30);
            EXPECT_TRUE(PopupOpen());
            EXPECT_EQ(ActiveScene(), "Menu");
            EXPECT_EQ(popup->mapData.Level, 1);
        }
    }
}

// Stage 3 pays 140 / 280 / 420 coins and 38 / 50 / 75 experience on its three difficulties,
// stage 4 160 / 320 / 480 and 45 / 60 / 90, stage 5 180 / 360 / 540 and 52 / 70 / 105.
TEST_F(StagePopupTest, RowsShowTheStagesStarsTheirRewardsAndThePreselectedDifficulty) {
    const std::vector<StageCase> cases = {
        {3, 0, DifficultyType::EASY,
         {{DifficultyType::EASY, "140", "38"}, {DifficultyType::NORMAL, "280", "50"}, {DifficultyType::HARD, "420", "75"}}},
        // won on NORMAL alone, played there once: half the coins and no experience there
        {4, 2, DifficultyType::HARD,
         {{DifficultyType::EASY, "160", "45"}, {DifficultyType::NORMAL, "160", std::nullopt}, {DifficultyType::HARD, "480", "90"}}},
        // won on HARD, played there 23 times: 540 / 24 = 22.5, which rounds to the even 22
        {5, 3, DifficultyType::HARD,
         {{DifficultyType::EASY, "180", "52"}, {DifficultyType::NORMAL, "360", "70"}, {DifficultyType::HARD, "22", std::nullopt}}},
    };
    Maps().UnlockMap(DifficultyType::NORMAL, 4);
    Record().Analytics().CampaignStatics().AddNumberPlay(GameModeType::Campaign, DifficultyType::NORMAL, 4);
    Maps().UnlockMap(DifficultyType::HARD, 5);
    for (int i = 0; i < 23; ++i) Record().Analytics().CampaignStatics().AddNumberPlay(GameModeType::Campaign, DifficultyType::HARD, 5);
    OpenMenu();
    for (const StageCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        TapStage(c.stage);
        ASSERT_TRUE(PopupOpen());
        EXPECT_EQ(popup->difficultySelected, c.preselected);
        for (const RowWant& want : c.rows) {
            SCOPED_TRACE(RowName(want.row));
            const std::string row = kPopup + RowName(want.row) + "/";
            int stars = 0;
            for (int i = 0; i < 3; ++i) stars += Shown(row + "Button - Select/Stars/Star " + std::to_string(i) + "/Star") ? 1 : 0;
            EXPECT_EQ(stars, c.stars);
            EXPECT_EQ(Shown(row + "Select"), want.row == c.preselected);
            EXPECT_TRUE(Shown(row + "Button - Rewards/Text - Gold"));
            EXPECT_EQ(Find(row + "Button - Rewards/Text - Gold")->GetComponent<engine::Text>()->text, want.gold);
            EXPECT_EQ(Shown(row + "Button - Rewards/Text - Exp"), want.exp.has_value());
            if (want.exp) {
                EXPECT_EQ(Find(row + "Button - Rewards/Text - Exp")->GetComponent<engine::Text>()->text, *want.exp);
            }
            EXPECT_FALSE(Shown(row + "Button - Rewards/Text - Star"));
        }
        popup->Close();
        StepSeconds(0.4);
    }
}

// Any difficulty may be chosen, by either control of its row; Play hands it on once closed.
TEST_F(StagePopupTest, EitherControlOfARowSelectsItAndPlayStartsThatDifficultyAfterTheClose) {
    OpenMenu();
    TapStage(1);
    hellas::test::InputScript input(world(), fixedDt);
    struct Pick {
        std::string control;
        DifficultyType want;
    };
    for (Pick p : {Pick{"Row - Hard/Button - Rewards", DifficultyType::HARD}, Pick{"Row - Normal/Button - Select", DifficultyType::NORMAL},
                   Pick{"Row - Easy/Button - Rewards", DifficultyType::EASY}, Pick{"Row - Hard/Button - Select", DifficultyType::HARD}}) {
        SCOPED_TRACE(p.control);
        ASSERT_TRUE(input.Click(kPopup + p.control));
        EXPECT_EQ(popup->difficultySelected, p.want);
        for (DifficultyType d : {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD})
            EXPECT_EQ(Shown(kPopup + RowName(d) + "/Select"), d == p.want) << RowName(d);
    }

    ASSERT_TRUE(input.Click(kPlay));
    // the close animation is still running: nothing has started
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(BattlefieldController::StageIndex, -1);
    EXPECT_TRUE(ReachesBattle());
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::ModeIndex, 0);
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::HARD));
}

TEST_F(StagePopupTest, AClosedPopupStartsNothingAndDataThatIsNoStageIsRefused) {
    OpenMenu();
    TapStage(1);
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kPopup + "Button - Close"));
    input.Frames(30);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(BattlefieldController::StageIndex, -1);

    // Another panel's data: nothing of it is kept, and the popup does not open.
    engine::Text* gold = Find(kPopup + "Row - Easy/Button - Rewards/Text - Gold")->GetComponent<engine::Text>();
    gold->SetText("untouched");
    EXPECT_THROW(popup->Open(std::any(7)), std::invalid_argument);
    StepSeconds(0.4);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(popup->mapData.Level, 0);
    EXPECT_FALSE(popup->mapData.OnClickPlay);
    EXPECT_EQ(gold->text, "untouched");
}

// A desktop has no video to show; no watches left hides it as well.
TEST_F(StagePopupTest, WithoutAReadyVideoOrWatchesLeftTheVideoButtonIsHiddenAndTheCarouselStill) {
    struct Case {
        std::string name;
        bool ready;
        int watches;
    };
    for (const Case& c : {Case{"desktop stub", false, 5}, Case{"no watches left", true, 0}}) {
        SCOPED_TRACE(c.name);
        OpenMenu();
        if (c.ready) VideoReady(c.watches);
        else Record().AdUserRoammingData().SetNumberWatchAdPlayRemain(c.watches);
        TapStage(1);
        ASSERT_TRUE(PopupOpen());
        EXPECT_FALSE(Shown(kPlayAds));
        EXPECT_TRUE(Shown(kPlay));
        StepSeconds(5.0);
        EXPECT_TRUE(Cells().empty());
        ads.reset();
    }
}

// The carousel shows the run's five rewards, is pushed along after 2 s and every 2.5 s, and
// settles with a cell in the frame.
TEST_F(StagePopupTest, TheCarouselShowsTheRunsRewardsAndMovesOnTimedSteps) {
    OpenMenu();
    VideoReady();
    hellas::test::LogCapture log;
    TapStage(1);
    ASSERT_TRUE(Shown(kPlayAds));
    ASSERT_TRUE(PopupStageMap::rewards.has_value());
    EXPECT_EQ(PopupStageMap::rewards->size(), 5u);
    EXPECT_EQ(log.Count("[Map] Reload reward"), 1u);
    engine::RecyclingListView* list = popup->scroller.Get();
    EXPECT_EQ(list->NumberOfCells(), 5);
    ASSERT_FALSE(Cells().empty());
    for (UIMapRewardItem* cell : Cells()) {
        const BaseItem& want = (*PopupStageMap::rewards)[static_cast<std::size_t>(cell->dataIndex)];
        EXPECT_EQ(cell->Data.Id(), want.Id());
        EXPECT_EQ(cell->Data.Quantity(), want.Quantity());
        EXPECT_EQ(cell->Data.ItemType(), want.ItemType());
        EXPECT_EQ(cell->textQuantity->gameObject()->activeSelf(), want.Quantity() > 1);
        EXPECT_NE(cell->icon->icon->sprite, nullptr) << "item type " << want.type;
    }

    const float start = list->ScrollPosition();
    // The opening animation ended 0.1 s before TapStage returned: the steps count from there.
    StepSeconds(1.7);  // 1.8 s
    EXPECT_FLOAT_EQ(list->ScrollPosition(), start);
    StepSeconds(0.4);  // 2.2 s
    EXPECT_NE(list->ScrollPosition(), start);
    StepSeconds(2.1);  // 4.3 s: the first push has died away and snapped
    UIMapRewardItem* current = popup->CurrentRewardCell();
    ASSERT_NE(current, nullptr);
    engine::RectTransform* frame = Find(kPlayAds + "/Frame")->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(current->GetComponent<engine::RectTransform>()->ScreenRect().center().x, frame->ScreenRect().center().x, 1.0f);
    const float settled = list->ScrollPosition();
    StepSeconds(0.4);  // 4.7 s: pushed again
    EXPECT_NE(list->ScrollPosition(), settled);

    // The next opening shows the same list without drawing it again.
    const std::vector<BaseItem> shown = *PopupStageMap::rewards;
    popup->Close();
    StepSeconds(0.4);
    TapStage(2);
    ASSERT_TRUE(PopupStageMap::rewards.has_value());
    ASSERT_EQ(PopupStageMap::rewards->size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ((*PopupStageMap::rewards)[i].Quantity(), shown[i].Quantity());
    EXPECT_EQ(log.Count("[Map] Reload reward"), 1u);
}

namespace {

std::vector<BaseItem> Coins(std::vector<int> amounts) {
    std::vector<BaseItem> out;
    for (int a : amounts) out.emplace_back(a, ItemType::Coin);
    return out;
}

}  // namespace

TEST_F(StagePopupTest, ASkippedOrFailedVideoPaysNothingStartsNothingAndKeepsTheOffer) {
    for (AdsCallbackType result : {AdsCallbackType::Skipped, AdsCallbackType::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        PopupStageMap::rewards = Coins({10, 20, 30, 40, 50});
        OpenMenu();
        VideoReady(5, result);
        TapStage(1);
        const int money = Record().Money();
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kPlayAds));
        input.Frames(30);
        EXPECT_EQ(ads->shared.shows, std::vector<ShowAdsType>{ShowAdsType::RewardVideo});
        // the next video is asked for by the ad layer after every show, and by the popup
        EXPECT_EQ(ads->shared.requests, (std::vector<ShowAdsType>{ShowAdsType::RewardVideo, ShowAdsType::RewardVideo}));
        EXPECT_FALSE(PopupOpen());
        EXPECT_EQ(ActiveScene(), "Menu");
        EXPECT_EQ(BattlefieldController::StageIndex, -1);
        EXPECT_EQ(Record().Money(), money);
        EXPECT_EQ(WatchesLeft(), 5);
        // the next opening: the same five rewards, and the video still offered
        TapStage(1);
        ASSERT_TRUE(PopupStageMap::rewards.has_value());
        EXPECT_EQ(PopupStageMap::rewards->size(), 5u);
        EXPECT_EQ((*PopupStageMap::rewards)[4].Quantity(), 50);
        EXPECT_TRUE(Shown(kPlayAds));
        ads.reset();
    }
}

// Unmoved, the carousel stands at its start with the third reward in the frame.
TEST_F(StagePopupTest, AWatchedVideoPaysTheFramedRewardLowersTheCountAndStartsAfterTheRewardPopup) {
    PopupStageMap::rewards = Coins({10, 20, 30, 40, 50});
    OpenMenu();
    VideoReady(5);
    TapStage(1);
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kPopup + "Row - Hard/Button - Rewards"));
    ASSERT_NE(popup->CurrentRewardCell(), nullptr);
    EXPECT_EQ(popup->CurrentRewardCell()->Data.Quantity(), 30);
    const int money = Record().Money();
    hellas::test::LogCapture log;
    ASSERT_TRUE(input.Click(kPlayAds));
    input.Frames(30);
    EXPECT_EQ(log.Count("[Analytics] Event ads_impression content_type=reward_video location=popup_stage"), 1u);
    EXPECT_EQ(log.Count("[Analytics] Event ads_complete content_type=reward_video location=popup_stage"), 1u);
    EXPECT_EQ(WatchesLeft(), 4);
    EXPECT_EQ(Record().Money(), money + 30);
    // a fresh draw from the configuration for the next opening
    EXPECT_EQ(log.Count("[Map] Reload reward"), 1u);
    ASSERT_TRUE(PopupStageMap::rewards.has_value());
    EXPECT_EQ(PopupStageMap::rewards->size(), 5u);

    PopupMessage* message = PanelController::Instance()->PopupMessage();
    ASSERT_TRUE(message->gameObject()->activeSelf());
    EXPECT_EQ(message->ShownText(), PopupMessage::TitleText("Rewards", ""));
    EXPECT_EQ(message->ShownCaption(), "PLAY");
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(BattlefieldController::StageIndex, -1);

    ASSERT_TRUE(input.Click(kRewardButton));
    EXPECT_TRUE(ReachesBattle());
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::HARD));
    EXPECT_EQ(Record().Money(), money + 30);
}

// The player watched it: the reward does not depend on the popup still being there.
TEST_F(StagePopupTest, AVideoThatEndsAfterThePopupIsGonePaysAllTheSame) {
    PopupStageMap::rewards = Coins({10, 20, 30, 40, 50});
    OpenMenu();
    VideoReady(5);
    ads->shared.answerAtOnce = false;
    TapStage(1);
    const int money = Record().Money();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kPlayAds));
    input.Frames(30);
    engine::GameObject::Destroy(popup->gameObject());
    Step();
    ASSERT_FALSE(popup);
    ASSERT_TRUE(ads->shared.Answer(AdsCallbackType::Finished));
    EXPECT_EQ(Record().Money(), money + 30);
    EXPECT_EQ(WatchesLeft(), 4);
    ASSERT_TRUE(input.Click(kRewardButton));
    EXPECT_TRUE(ReachesBattle());
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::EASY));
}

TEST_F(StagePopupTest, AnEmptyRewardListStartsTheStageAtOnceWithoutAVideo) {
    PopupStageMap::rewards = std::vector<BaseItem>{};
    OpenMenu();
    VideoReady(5);
    TapStage(1);
    ASSERT_TRUE(Shown(kPlayAds));
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(popup->CurrentRewardCell(), nullptr);
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kPlayAds));
    EXPECT_TRUE(ReachesBattle());
    EXPECT_TRUE(ads->shared.shows.empty());
    EXPECT_EQ(WatchesLeft(), 5);
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::EASY));
}

// The popup is laid out from the 1920x1080 reference: every control is on screen and takes a
// click at any window shape.
TEST_F(StagePopupTest, AtAnyWindowSizeEveryControlIsOnScreenAndClickable) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{800, 600}, Size{1280, 720}, Size{2560, 1080}, Size{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        engine::Screen::SetResolution(size.w, size.h, false);
        BattlefieldController::StageIndex = -1;
        OpenMenu();
        VideoReady(5);
        TapStage(1);
        for (const std::string& control : {kPlay, kPlayAds, kPopup + "Button - Close", kPopup + "Row - Easy/Button - Select",
                                            kPopup + "Row - Hard/Button - Rewards"}) {
            auto at = engine::EventSystem::ScreenPointOf(*Find(control));
            ASSERT_TRUE(at.has_value()) << control;
            EXPECT_GT(at->x, 0.0f) << control;
            EXPECT_LT(at->x, static_cast<float>(size.w)) << control;
            EXPECT_GT(at->y, 0.0f) << control;
            EXPECT_LT(at->y, static_cast<float>(size.h)) << control;
        }
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kPopup + "Row - Normal/Button - Select"));
        EXPECT_EQ(popup->difficultySelected, DifficultyType::NORMAL);
        ASSERT_TRUE(input.Click(kPlay));
        EXPECT_TRUE(ReachesBattle());
        EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
        ads.reset();
    }
}

// Drawn by the software renderer into "stage_popup.png" for a person to look at: the popup over
// the dimmed map, the preselected row framed in gold, the video button with its carousel.
TEST_F(StagePopupTest, ThePopupIsDrawnOverTheDimmedMap) {
    constexpr int kW = 1280, kH = 720;
    engine::Screen::SetResolution(kW, kH, false);
    auto device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
    ASSERT_NE(device, nullptr);
    engine::RenderDevice::SetCurrent(device.get());
    PopupStageMap::rewards = std::vector<BaseItem>{BaseItem(100, ItemType::Coin), BaseItem(50, ItemType::Exp),
                                                   BaseItem(MagicBookType(2), 2), BaseItem(1, ItemType::TreaSureChest),
                                                   BaseItem(200, ItemType::Coin)};
    OpenMenu();
    VideoReady();
    Step();
    auto before = hellas::test::ShootFrame(*device, "stage_popup_map.png");
    TapStage(1);
    StepSeconds(0.5);  // the dimming has faded in
    auto shot = hellas::test::ShootFrame(*device, "stage_popup.png");
    engine::RenderDevice::SetCurrent(nullptr);
    ASSERT_TRUE(before && shot);
    auto pixel = [&](const engine::Texture& t, engine::Vector2 screen) {
        return t.GetPixel(static_cast<int>(screen.x), kH - 1 - static_cast<int>(screen.y));
    };
    auto centre = [&](const std::string& path) { return *engine::EventSystem::ScreenPointOf(*Find(path)); };
    auto brightness = [](engine::Color c) { return c.r + c.g + c.b; };

    const engine::Vector2 corner{20.0f, 20.0f};
    EXPECT_LT(brightness(pixel(*shot, corner)), 0.75f * brightness(pixel(*before, corner))) << "the map is dimmed";
    const engine::Color play = pixel(*shot, centre(kPlay) + engine::Vector2{-120.0f, 0.0f});
    EXPECT_NEAR(play.r, 0.55f, 0.05f);
    EXPECT_NEAR(play.b, 0.12f, 0.05f);
    // the gold frame shows just outside the preselected (EASY) row and not around the others
    auto frameOf = [&](DifficultyType d) {
        engine::Rect r = Find(kPopup + RowName(d))->GetComponent<engine::RectTransform>()->ScreenRect();
        return pixel(*shot, {r.center().x, r.yMax() + 3.0f});
    };
    const engine::Color easy = frameOf(DifficultyType::EASY);
    EXPECT_GT(easy.r, 0.9f);
    EXPECT_GT(easy.g, 0.7f);
    EXPECT_LT(easy.b, 0.35f);
    EXPECT_GT(frameOf(DifficultyType::HARD).b, 0.5f) << "parchment, not gold";
    // the carousel's framed cell holds the magic book's icon, drawn over the cell
    const engine::Color framed = pixel(*shot, centre(kPlayAds + "/Frame"));
    const engine::Color strip = pixel(*shot, centre(kPlayAds + "/Frame") + engine::Vector2{0.0f, -50.0f});
    EXPECT_GT(std::abs(brightness(framed) - brightness(strip)), 0.1f);
}
