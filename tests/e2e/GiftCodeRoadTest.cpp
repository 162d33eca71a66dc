/*
 * Plays a gift-code claim from key press to saved coins, against a local fixture server instead of
 * the real one. Key presses are built as SDL events and go through the engine's own event feed, so
 * the text field gets its input by the same route as in a window. The server's canned answer and
 * the settings that point to it are set up before the menu loads. The test then compares the code
 * the server received, the money in the record and the popup.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/SdlInputFeed.h"
#include "engine/render/Screen.h"
#include "game/data/DataUtility.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/MenuUIController.h"
#include "harness/FixtureServer.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kPanel = "GiftCodeCanvas/PanelGiftCode/Box/";
const std::string kRewardButton = "PanelController/PopupMessage/Box/Button";

// A player back in the menu types a gift code on the keyboard, as the window hands the keys
// over, and the gift-code server's answer pays its coins.
class GiftCodeRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    static void Feed(const SDL_Event& e) {
        const engine::Vector2 size = engine::Screen::size();
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        engine::FeedSdlEvent(e, w, h, w, h);
    }
    static void Key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        Feed(e);
    }
    // Each key as a keyboard gives it: down, the character it types, up, one frame apart.
    void TypeOnKeyboard(const std::string& ascii) {
        for (char c : ascii) {
            // SDL names letter keys by their lower-case character, so 'G' goes down as SDLK_g
            // while the text event below still carries 'G'. The unsigned char cast keeps tolower
            // defined for negative chars.
            Key(SDL_KEYDOWN, static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))));
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            std::snprintf(typed.text.text, sizeof typed.text.text, "%c", c);
            Feed(typed);
            input->Frames(1);
            Key(SDL_KEYUP, static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))));
            input->Frames(1);
        }
    }
    // Sends no text event, as Backspace and Return type no character.
    void PressKey(SDL_Keycode sym) {
        Key(SDL_KEYDOWN, sym);
        input->Frames(1);
        Key(SDL_KEYUP, sym);
        input->Frames(1);
    }

    hellas::test::FixtureServer server;
};

TEST_F(GiftCodeRoadTest, ACodeTypedOnTheKeyboardPaysItsCoins) {
    // The inner "data" is a string that itself holds JSON, hence the escaped quotes; its 500 is
    // the sum the money checks expect.
    server.Serve("claim-gift", 200, R"({"code":1,"data":{"data":"[{\"00\":0,\"01\":500,\"02\":0}]"}})");
    // Both entries of each list name the fixture server, so the request lands there whichever
    // entry is used.
    std::ofstream(configDir() + "/settings.json") << R"({"serverUrlProductions": [")" << server.BaseUrl() << R"(", ")"
                                                  << server.BaseUrl() << R"("], "serverGiftCodeProduction": [")"
                                                  << server.BaseUrl() << R"(", ")" << server.BaseUrl() << R"("]})";
    SaveABackPlayer();
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0)) << "home, past its loading panel";
    const std::int64_t coins = DataUtility::RoammingData().Money();

    // the settings popup's gift-code button opens it so
    MenuUIController::Instance()->panelGiftCode->Open();
    ASSERT_TRUE(Until([&] { return Shown(kPanel + "Field"); }, 1.0));
    ASSERT_TRUE(input->Click(kPanel + "Field"));
    // GOLDX less its last letter is GOLD, and 500 typed after it makes the GOLD500 the server must
    // receive.
    TypeOnKeyboard("GOLDX");
    PressKey(SDLK_BACKSPACE);  // a slip of the finger, taken back
    TypeOnKeyboard("500");
    PressKey(SDLK_RETURN);
    ASSERT_TRUE(input->Click(kPanel + "Button - Claim"));

    PopupMessage* popup = PanelController::Instance()->PopupMessage();
    ASSERT_TRUE(UntilAnswered([&] { return popup->gameObject()->activeSelf(); })) << "the server's answer is shown";
    const auto claims = server.RequestsTo("claim-gift");
    // Return was pressed before the button was clicked, yet only one claim may go out.
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].Field("code"), "GOLD500");
    // The coins are already paid while the popup is still open, before its button is clicked.
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins + 500);
    EXPECT_EQ(popup->ShownCaption(), "CLAIM");
    ASSERT_TRUE(input->Click(kRewardButton));
    input->Frames(30);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    NewRun();
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins + 500) << "the coins were saved";
}

}  // namespace
