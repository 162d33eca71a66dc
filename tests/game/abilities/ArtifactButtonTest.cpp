/*
 * Tests the artifact button through its cycle: shown for a full set, charged by enemy troop
 * deaths, fired by a click, hidden for a while and shown again empty. ArtifactFixture supplies the
 * artifact, its button and the helpers; a typical test sets the stats, shows the button, kills
 * troops, steps time and then reads the state. FillAmount is the part still covered by the
 * overlay, so it runs from 1 with no charge down to 0 when ready. The render test at the end draws
 * real frames offscreen and compares their brightness.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/abilities/ArtifactPower.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/ui/MagicBookItemUI.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/frame/PathObjectConstants.h"
#include "harness/ArtifactFixture.h"
#include "harness/InputScript.h"
#include "harness/SideGallery.h"

namespace hellas::test {
namespace {

// One row of the visibility table: the set and how many pieces are passed to WearSet, whether the
// player's team has a main castle, whether the set keeps its stack stat (false sets it to 0), and
// whether the button should show.
struct VisibilityCase {
    const char* name;
    TroopClothSets set;
    int wearing;
    bool mainCastle;
    bool withStack;
    bool shown;
};

class ArtifactVisibilityTest : public ArtifactFixture, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ArtifactVisibilityTest, ShowsTheButtonOnlyForAFullSetWithItsPowerAllowedAndCharged) {
    const VisibilityCase& c = GetParam();
    // The castle, the stat and the worn set are all in place before Init, and the button is judged
    // only after that. The two Demeter rows differ in the castle alone.
    if (c.mainCastle) AddBattlefield()->PlayerTeamManager->SetMainCastle(AddCastle(1, 1000, {-30, 0, 0}));
    if (!c.withStack) SetStat(c.set, "stack", 0.0f);
    WearSet(c.set, c.wearing);
    artifact->Init();
    StepSeconds(0.2);
    EXPECT_EQ(artifact->IsActive(), c.shown);
    // Rows that expect a hidden button end here; the icon and overlay checks apply only to a shown
    // one.
    if (!c.shown) return;
    // The icon name ends in the set's enum number, so a set with the value 3 looks for
    // FullArtifactIcons_3. Renumbering the enum would need the icon files renamed too.
    const std::string icon = "FullArtifactIcons/FullArtifactIcons_" + std::to_string(static_cast<int>(c.set));
    const auto sprite = engine::Resources::Load<engine::Sprite>(icon);
    ASSERT_NE(sprite, nullptr) << icon;
    EXPECT_EQ(button->image->sprite, sprite);
    EXPECT_EQ(button->cooldownImg->sprite, sprite);
    EXPECT_FLOAT_EQ(button->FillAmount(), 1.0f) << "a full overlay: nothing charged yet";
    EXPECT_FALSE(artifact->IsReady());
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Sets, ArtifactVisibilityTest,
    ::testing::Values(VisibilityCase{"AresFullSet", TroopClothSets::Ares, 6, false, true, true},
                      VisibilityCase{"AresFiveRecords", TroopClothSets::Ares, 5, false, true, false},
                      VisibilityCase{"DemeterWithoutMainCastle", TroopClothSets::Demeter, 6, false, true, false},
                      VisibilityCase{"DemeterWithMainCastle", TroopClothSets::Demeter, 6, true, true, true},
                      VisibilityCase{"NoStack", TroopClothSets::Hades, 6, false, false, false},
                      VisibilityCase{"NoSet", TroopClothSets::None, 6, false, true, false},
                      VisibilityCase{"JoanOfArc", TroopClothSets::JoanofArc, 6, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtifactFixture, EveryFullSetHasItsOwnIcon) {
    // Covers the set numbers 1 to 10 through the game's own path helper, so a missing icon file is
    // reported with its number.
    for (int s = 1; s <= 10; ++s) {
        const auto sprite =
            engine::Resources::Load<engine::Sprite>(PathObjectConstants::FullEquipArtifactIcon(static_cast<TroopClothSets>(s)));
        EXPECT_NE(sprite, nullptr) << s;
    }
}

TEST_F(ArtifactFixture, EnemyKillsChargeByPopulationUntilFull) {
    SetStat(TroopClothSets::Ares, "stack", 10.0f);
    ShowFor(TroopClothSets::Ares);
    // Each kill is worth a population of 3 against a stack of 10: 1 - 3/10 = 0.7, then 0.4, then
    // 0.1. The fourth brings the charge to 12, and the fill stops at 0 instead of going negative.
    const float fills[] = {0.7f, 0.4f, 0.1f, 0.0f};
    for (float fill : fills) {
        KillTroop(2, 3);
        StepSeconds(0.6);
        EXPECT_NEAR(button->FillAmount(), fill, 1e-4f);
    }
    // The charge is not cut back to the stack size: 12 of 10 is kept. Once ready, the fifth kill
    // below leaves it at 12.
    EXPECT_FLOAT_EQ(artifact->StackCurrent(), 12.0f);
    EXPECT_TRUE(artifact->IsReady());
    KillTroop(2, 3);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(artifact->StackCurrent(), 12.0f) << "a charged power takes nothing more";
    EXPECT_FLOAT_EQ(button->FillAmount(), 0.0f);
}

TEST_F(ArtifactFixture, PlayerTroopDeathsAndOtherUnitsChargeNothing) {
    ShowFor(TroopClothSets::Ares);
    KillTroop(1, 5);
    // An enemy castle, made with 100 and hit for 1000: it is on the enemy side, but it is not a
    // troop.
    AddCastle(2, 100, {20, 0, 0})->TakeDamage(nullptr, 1000, 0);
    StepSeconds(1.0);
    // Guards against an empty pass: the charge must stay at zero although a troop death was
    // counted. The castle is not part of that count.
    EXPECT_EQ(troopKills, 1) << "the player's troop did fall";
    EXPECT_FLOAT_EQ(artifact->StackCurrent(), 0.0f);
    EXPECT_FLOAT_EQ(button->FillAmount(), 1.0f);
}

TEST_F(ArtifactFixture, APressBeforeTheChargeShowsTheNoticeOncePerRun) {
    ShowFor(TroopClothSets::Ares);
    PopupMessage* popup = PanelController::Instance()->PopupMessage();
    ASSERT_NE(popup, nullptr);
    InputScript input(world());
    ASSERT_TRUE(input.Click(kButtonPath));
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    // The expected text is built from the same localized terms, so the check does not depend on
    // the wording.
    EXPECT_EQ(popup->ShownText(), PopupMessage::TitleText(LocalizedTerms::ui::notice(),
                                                          LocalizedTerms::ui::full_artifact_description()));
    EXPECT_TRUE(artifact->IsActive()) << "nothing is fired";
    // Closed by hand, so that if the popup is active at the end, the second click must have opened
    // it.
    popup->gameObject()->SetActive(false);

    // A later battle of the same run: the button again, no notice.
    artifact->Init();
    StepSeconds(0.2);
    ASSERT_TRUE(input.Click(kButtonPath));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(ArtifactFixture, AMouseClickOnTheChargedButtonFiresThePowerAndHidesItForTimePlusOne) {
    // With a stack of 3, a single kill of population 3 charges the power completely.
    SetStat(TroopClothSets::Ares, "stack", 3.0f);
    SetStat(TroopClothSets::Ares, "time", 8.0f);
    ShowFor(TroopClothSets::Ares);
    KillTroop(2, 3);
    StepSeconds(1.0);
    ASSERT_TRUE(artifact->IsReady());

    // The capture has to exist before the click, or the message would be missed.
    LogCapture log;
    InputScript input(world());
    ASSERT_TRUE(input.Click(kButtonPath));
    EXPECT_TRUE(log.Contains("[Artifact] Use magic book: FullAres"));
    EXPECT_FALSE(artifact->IsActive());
    EXPECT_FLOAT_EQ(button->FillAmount(), 1.0f);

    // The button stays hidden for time + 1 = 9 s. The steps reach 4 s, where a troop is killed,
    // then 8.5 s, still hidden, and then 9.1 s, when it is back.
    StepSeconds(4.0);
    KillTroop(2, 3);
    StepSeconds(4.5);
    EXPECT_FALSE(artifact->IsActive()) << "hidden for 9 s";
    EXPECT_FLOAT_EQ(artifact->StackCurrent(), 0.0f) << "kills while hidden are lost";
    StepSeconds(0.6);
    EXPECT_TRUE(artifact->IsActive());
    EXPECT_FLOAT_EQ(button->FillAmount(), 1.0f) << "back empty, to charge again";
    EXPECT_FALSE(artifact->IsReady());
}

TEST_F(ArtifactFixture, TheFirstActivationHidesTheButtonUntilInit) {
    // ShowFor is not called here, so this is the state the fixture leaves before any Init: hidden,
    // fully covered, and taking no charge from a kill.
    EXPECT_FALSE(artifact->IsActive());
    EXPECT_FLOAT_EQ(button->FillAmount(), 1.0f);
    KillTroop(2, 3);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(artifact->StackCurrent(), 0.0f);
}

// The HUD drawn by the software renderer, also written to artifact_hud.png for a person to look at.
class ArtifactRenderTest : public ArtifactFixture {
protected:
    static constexpr int kW = 960, kH = 540;
    void SetUp() override {
        // The dummy driver lets SDL start without a display. The last argument 0 keeps a driver
        // already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ArtifactFixture::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        engine::Screen::SetResolution(kW, kH, false);
    }
    void TearDown() override {
        // The device is unregistered before it is destroyed, so the engine never holds a pointer
        // to a dead one. The resolution is put back because it is global and would carry over to
        // later tests.
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        engine::Screen::SetResolution(1920, 1080, false);
        ArtifactFixture::TearDown();
    }
    // The mean brightness of the button's middle, from a fresh frame.
    float ButtonBrightness(const std::string& file) {
        device->Clear(engine::Color::black);
        Step();
        // Captured before Present, because SDL does not guarantee the contents of the back buffer
        // afterwards.
        const auto shot = ShootFrame(*device, file);
        device->Present();
        // A frame that could not be captured counts as black, so the brightness comparisons fail
        // instead of reading a null image.
        if (!shot) return 0.0f;
        const std::uint8_t* px = shot->data();
        const int w = shot->width(), h = shot->height();
        const auto rect = button->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(rect.width, 40.0f);
        EXPECT_LE(rect.xMax(), static_cast<float>(w)) << "inside the window";
        EXPECT_GT(rect.yMin(), 0.0f) << "above the bottom edge";
        double sum = 0;
        int n = 0;
        // Samples the middle half in each direction, a quarter of the size either side of the
        // center: a button 100 wide centered at x = 900 is read from 875 up to 925. This leaves
        // out the edges and corners.
        for (int y = static_cast<int>(rect.center().y - rect.height / 4); y < rect.center().y + rect.height / 4; ++y)
            for (int x = static_cast<int>(rect.center().x - rect.width / 4); x < rect.center().x + rect.width / 4; ++x) {
                // Screen y grows upward while image rows run from the top, so the row is flipped:
                // at a height of 540, y = 0 is row 539. Each pixel takes four bytes, of which the
                // first three are summed.
                const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
                sum += px[i] + px[i + 1] + px[i + 2];
                ++n;
            }
        // Divided by pixels and by three channels, so the result is on the 0 to 255 scale of a
        // single channel.
        return n ? static_cast<float>(sum / n / 3) : 0.0f;
    }
    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(ArtifactRenderTest, TheButtonIsDrawnAtTheRightEdgeDarkUntilCharged) {
    // With a stack of 2, each kill of population 1 takes half of the overlay away: 1 - 1/2 = 0.5,
    // then 0 and ready.
    SetStat(TroopClothSets::Germany, "stack", 2.0f);
    ShowFor(TroopClothSets::Germany);
    const float empty = ButtonBrightness("artifact_hud_empty.png");
    KillTroop(2, 1);
    StepSeconds(0.5);
    ASSERT_NEAR(button->FillAmount(), 0.5f, 1e-4f);
    const float half = ButtonBrightness("artifact_hud_half.png");
    KillTroop(2, 1);
    StepSeconds(0.5);
    ASSERT_TRUE(artifact->IsReady());
    const float charged = ButtonBrightness("artifact_hud.png");
    // The margin of 10 brightness levels out of 255 makes sure that the overlay visibly changes
    // the picture and that the step is not just rounding.
    EXPECT_GT(half, empty + 10.0f) << "the overlay sweeps back as it charges";
    EXPECT_GT(charged, half + 10.0f) << "the overlay dims the icon until the power is charged";
}

}  // namespace
}  // namespace hellas::test
