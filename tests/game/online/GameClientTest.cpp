#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/GameClientStatusCode.h"
#include "harness/EngineFixture.h"

namespace {

class GameClientTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
    }
};

TEST_F(GameClientTest, ARequestWithNoServerFailsOnceLaterAndKeepsCredentialsOutOfTheLog) {
    int calls = 0;
    GameClientStatusCode status = GameClientStatusCode::SUCCESS;
    std::string answer;
    int shown = 0;
    int hidden = 0;
    struct Counter : engine::Component {
        int* n = nullptr;
        void Count() { ++*n; }
    };
    auto* show = engine::GameObject::Create("Show")->AddComponent<Counter>();
    auto* hide = engine::GameObject::Create("Hide")->AddComponent<Counter>();
    show->n = &shown;
    hide->n = &hidden;
    GameClient& client = GameClient::Instance();
    client.OnShowLoading.Add(engine::Delegate<void()>::Bind(show, &Counter::Count));
    client.OnHideLoading.Add(engine::Delegate<void()>::Bind(hide, &Counter::Count));

    hellas::test::LogCapture log;
    const nlohmann::json header = {{GameClient::AUTH_TOKEN, "player-token-123"}, {GameClient::CLIENT_KEY, "key-456"},
                                   {GameClient::AUTH_PROVIDER, "0"}};
    const nlohmann::json form = {{"code", "GIFT"}, {"operator_auth_token", "staff-789"}};
    client.CreatePOST("http://127.0.0.1:9/claim-gift", header, form,
                      [&](GameClientStatusCode s, const std::string& data) {
                          ++calls;
                          status = s;
                          answer = data;
                      },
                      true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(calls, 0);  // answers arrive on a later frame, as from a real request
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_NE(status, GameClientStatusCode::SUCCESS);
    EXPECT_EQ(nlohmann::json::parse(answer).at("code").get<int>(), 28);
    Step(3);
    EXPECT_EQ(calls, 1);

    for (const char* secret : {"player-token-123", "key-456", "staff-789"}) EXPECT_FALSE(log.Contains(secret)) << secret;
    EXPECT_TRUE(log.Contains("Url=http://127.0.0.1:9/claim-gift"));
    EXPECT_TRUE(log.Contains("GIFT"));

    client.OnShowLoading.Remove(engine::Delegate<void()>::Bind(show, &Counter::Count));
    client.OnHideLoading.Remove(engine::Delegate<void()>::Bind(hide, &Counter::Count));
}

}  // namespace
