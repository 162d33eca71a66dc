/*
 * Runs GameClientService's time sync and gift-code claim against a local server and checks the
 * result each answer leads to. A table gives the server's status and body together with the
 * expected result, the number of requests and the rewards; one loop plays each row through the
 * real client. The fixture supplies a clock whose real time is frozen and a counter hooked to the
 * client's loading notice. A synced clock refuses later times, so the loop replaces it after each
 * row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/frame/GameSetup.h"
#include "game/frame/TimeManager.h"
#include "game/online/GameClient.h"
#include "game/online/GameClientService.h"
#include "harness/OnlineFixture.h"

namespace {

using hellas::test::ScriptedAnswer;

// A complete, valid answer. One row sends it with status 503, to show that a good body does not
// make up for a bad status.
constexpr const char* kTimeAnswer = R"({"code":1,"data":{"config":{},"time":"2025-03-01T08:30:00Z"}})";

// Counts the loading notices.
struct OverlayCounter : engine::Component {
    int shown = 0;
    void Show() { ++shown; }
};

class GameClientServiceTest : public hellas::test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The server clock stands still, so it reads exactly what the server said.
        TimeManager::SetTimeSource({[] { return 100.0; }, {}, {}});
        setup = &MakeGameSetup();
        overlay = engine::GameObject::Create("Overlay")->AddComponent<OverlayCounter>();
        GameClient::Instance().OnShowLoading.Add(engine::Delegate<void()>::Bind(overlay, &OverlayCounter::Show));
    }
    void TearDown() override {
        // A delegate built again from the same object and method matches the one added in SetUp.
        // It is removed before the fixture takes down the overlay, since the client is a singleton
        // and would keep it.
        GameClient::Instance().OnShowLoading.Remove(engine::Delegate<void()>::Bind(overlay, &OverlayCounter::Show));
        TimeManager::SetTimeSource({});
        OnlineFixture::TearDown();
    }

    // Returns an empty value if no answer arrives, so a missing callback is not mistaken for a
    // failed sync.
    std::optional<bool> SyncTime() {
        std::optional<bool> result;
        GameClientService::Instance().SyncTimeWithServer(false, [&](bool ok) { result = ok; });
        StepUntil([&] { return result.has_value(); });
        return result;
    }

    static std::int64_t Seconds(const engine::DateTime& t) { return TimeManager::GetTimeInSeconds(t); }

    GameSetup* setup = nullptr;
    OverlayCounter* overlay = nullptr;
};

TEST_F(GameClientServiceTest, EachAnswerMapsToItsResult) {
    const std::string code30(30, 'G');
    const std::string greek30 = [] {
        std::string s;
        for (int i = 0; i < 30; ++i) s += "Ω";  // 60 bytes, 30 units
        return s;
    }();
    // One expected column serves both calls, so a row's time flag decides how the number is read.
    struct Row {
        const char* name;
        bool time;  // the time sync, else a gift-code claim
        std::string code;
        int status;
        std::string body;
        bool noServer;
        int expected;  // the time sync's flag as 0/1, or the claim's GameClientCode
        bool sent;
        std::size_t items;
    };
    const int SUCCESS = static_cast<int>(GameClientCode::SUCCESS);
    const int ERROR_PARAM = static_cast<int>(GameClientCode::ERROR_PARAM);
    const int NOT_EXIST = static_cast<int>(GameClientCode::NOT_EXIST);
    // Gift codes of 1 to 30 characters are sent, counted in characters and not bytes: the Greek
    // code has 60 bytes and still passes. The rewards arrive as JSON text inside a JSON string, so
    // an answer can be well formed outside and still fail inside, as with "{}".
    const std::vector<Row> rows = {
        {"time: SUCCESS with a time", true, "", 200, kTimeAnswer, false, 1, true, 0},
        {"time: SUCCESS without data", true, "", 200, R"({"code":1})", false, 0, true, 0},
        {"time: an unreadable time", true, "", 200, R"({"code":1,"data":{"time":"not a date"}})", false, 0, true, 0},
        {"time: a failure code", true, "", 200, R"({"code":0,"data":""})", false, 0, true, 0},
        {"time: not 200", true, "", 503, kTimeAnswer, false, 0, true, 0},
        {"time: no server", true, "", 0, "", true, 0, false, 0},
        {"claim: 31 characters are not sent", false, std::string(31, 'G'), 200, "", false, ERROR_PARAM, false, 0},
        {"claim: an empty code is not sent", false, "", 200, "", false, ERROR_PARAM, false, 0},
        {"claim: 30 characters are sent", false, code30, 200, R"({"code":1,"data":{"data":"[]"}})", false, SUCCESS,
         true, 0},
        {"claim: 30 two-byte letters are 30 characters", false, greek30, 200, R"({"code":1,"data":{"data":"[]"}})",
         false, SUCCESS, true, 0},
        {"claim: the code's rewards", false, "WIN",
         200, R"({"code":1,"data":{"data":"[{\"00\":0,\"01\":100,\"02\":0},{\"00\":8,\"01\":0,\"02\":8}]"}})", false,
         SUCCESS, true, 2},
        {"claim: 404", false, "WIN", 404, "<html></html>", false, NOT_EXIST, true, 0},
        {"claim: no server", false, "WIN", 0, "", true, NOT_EXIST, false, 0},
        {"claim: the server's own failure code", false, "WIN", 200, R"({"code":15,"data":""})", false, ERROR_PARAM,
         true, 0},
        {"claim: the inner text is not a list", false, "WIN", 200, R"({"code":1,"data":{"data":"{}"}})", false,
         ERROR_PARAM, true, 0},
        {"claim: not JSON", false, "WIN", 200, "abc", false, ERROR_PARAM, true, 0},
        {"claim: SUCCESS without data", false, "WIN", 200, R"({"code":1})", false, ERROR_PARAM, true, 0},
    };
    hellas::test::RefusingPort refusing;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Requests are counted per row, so those of the row before are dropped first.
        server.ClearRequests();
        const std::string endpoint = row.time ? "get-game-config" : "claim-gift";
        server.Serve(endpoint, row.status, row.body);
        const std::string base = row.noServer ? refusing.BaseUrl() : server.BaseUrl();
        // Both entries get the same address, so the row does not depend on which one the client
        // picks.
        setup->serverUrlProductions = {base, base};
        setup->serverGiftCodeProduction = {base, base};
        overlay->shown = 0;
        hellas::test::LogCapture log;

        // Stands for "not answered yet". The expected results are 0 or more, so the wait below
        // ends as soon as the callback stores one.
        int result = -1;
        std::vector<BaseItem> items;
        if (row.time) {
            GameClientService::Instance().SyncTimeWithServer(false, [&](bool ok) { result = ok ? 1 : 0; });
        } else {
            GameClientService::Instance().ClaimGiftCode(row.code, 7, true,
                                                        [&](GameClientCode c, const std::vector<BaseItem>& got) {
                                                            result = static_cast<int>(c);
                                                            items = got;
                                                        });
        }
        ASSERT_TRUE(StepUntil([&] { return result >= 0; }));
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(items.size(), row.items);
        // A sent row makes exactly one request, so a failed answer such as 503 or 404 is not tried
        // again.
        EXPECT_EQ(server.RequestCount(), row.sent ? 1u : 0u);
        if (!row.time) {
            // A code refused for its length shows no overlay; every claim sent does.
            const bool refusedUnsent = !row.sent && !row.noServer;
            // The row without a server also has no request, but the client did try to send, so its
            // overlay is expected.
            EXPECT_EQ(overlay->shown, refusedUnsent ? 0 : 1);
        } else {
            // A sync that reports failure must leave the clock unsynced, so that a later sync can
            // still set it.
            EXPECT_EQ(setup->TimeUTC().IsSyncedTime(), row.expected == 1);
        }
        // Answers that say SUCCESS but cannot be read, and answers that are no JSON at all.
        const bool readFault = row.status == 200 && row.expected != 1 && row.expected != SUCCESS &&
                               (row.body.rfind(R"({"code":1,)", 0) == 0 || row.body == R"({"code":1})" ||
                                row.body == "abc");
        // A body with code 15 is readable and only says no, so no error is required for it. A 404
        // page is left out as well, because its status is not 200.
        if (readFault) {
            // A fault while reading is reported, not swallowed.
            bool logged = false;
            // Any captured line at error level or above is enough; its wording is not checked.
            for (const auto& [level, text] : log.lines()) logged = logged || level >= engine::LogLevel::Error;
            EXPECT_TRUE(logged);
        }
        if (row.sent && !row.time) {
            const auto request = server.Requests().front();
            ASSERT_EQ(request.fields.size(), 2u);
            // The code must reach the server unchanged, including the Greek letters, and as an
            // ordinary form field.
            EXPECT_EQ(request.fields[0], (std::pair<std::string, std::string>{"code", row.code}));
            EXPECT_EQ(request.fields[1], (std::pair<std::string, std::string>{"game_id", "7"}));
            EXPECT_FALSE(request.multipart);
        }
        if (row.items == 2) {
            // The first reward's "01" field, 100, arrives as its quantity, and the list keeps the
            // server's order.
            EXPECT_EQ(items[0].Quantity(), 100);
            EXPECT_EQ(items[0].ItemType(), ItemType::Coin);
            EXPECT_EQ(items[1].ItemType(), ItemType::UnlockTest);
        }
        // Each row begins on an unsynced clock.
        setup->TimeUTC() = TimeManager();
    }
}

TEST_F(GameClientServiceTest, OnlyTheFirstSuccessfulTimeSyncSetsTheClock) {
    server.Serve("get-game-config", 200, kTimeAnswer);
    // Comparing the optional with true also fails when no answer came at all.
    ASSERT_EQ(SyncTime(), true);
    EXPECT_EQ(setup->TimeUTC().NowInSeconds(), Seconds(engine::DateTime(2025, 3, 1, 8, 30, 0)));

    server.Serve("get-game-config", 200, R"({"code":1,"data":{"config":{},"time":"2031-01-01T00:00:00Z"}})");
    // The second sync still reports success, since the server's answer was good, but the clock
    // keeps the 2025 time and does not jump to 2031.
    EXPECT_EQ(SyncTime(), true);
    EXPECT_EQ(setup->TimeUTC().NowInSeconds(), Seconds(engine::DateTime(2025, 3, 1, 8, 30, 0)));
}

}  // namespace
