/*
 * Runs the game client against local test servers over the real curl transport. SetUp gives the
 * client short time-outs and a known player and key, and TearDown puts neutral values back,
 * because the client is one shared instance. RefuseShippedServers installs a transport that
 * diverts the game's built-in addresses to a port that refuses connections. StepUntil advances the
 * world while replies come in.
 */
#include "harness/OnlineFixture.h"

#include <chrono>
#include <thread>

#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "engine/net/CurlHttpTransport.h"
#include "game/online/GameClient.h"

namespace hellas::test {

namespace {

// Wraps the shared curl transport: a request to a built-in address fails at once as a refused
// connection, and others pass through unchanged.
class ShippedServersRefused : public engine::IHttpTransport {
public:
    void Post(engine::HttpRequest request, engine::HttpCompletion done) override {
        for (const char* shipped : {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/"}) {
            const std::string prefix = shipped;
            // The prefix ends in a slash, so a port that merely starts with the same digits does
            // not match. Only the base is exchanged; the endpoint after it is kept.
            if (request.url.compare(0, prefix.size(), prefix) == 0) {
                request.url = refused_.BaseUrl() + request.url.substr(prefix.size());
                break;
            }
        }
        engine::CurlHttpTransport::Shared().Post(std::move(request), std::move(done));
    }
    void SetTimeOuts(std::chrono::milliseconds request, std::chrono::milliseconds connect) override {
        engine::CurlHttpTransport::Shared().SetTimeOuts(request, connect);
    }
    std::size_t InFlight() const override { return engine::CurlHttpTransport::Shared().InFlight(); }

private:
    // Holds its port as long as the transport lives, so no other process can start listening
    // there.
    RefusingPort refused_;
};

}  // namespace

void RefuseShippedServers() {
    // Static because the client is given a bare pointer, which must stay valid after this function
    // returns. Repeated calls install the same object.
    static ShippedServersRefused guard;
    GameClient::Instance().SetTransport(&guard);
}

void OnlineFixture::SetUp() {
    EngineFixture::SetUp();
    Log::isShowLog = true;
    GameClient& client = GameClient::Instance();
    client.SetTransport(nullptr);
    client.SetTimeOuts(2.0, 2.0);
    client.SetHeaderSync("player-1", GameProviderType::ANDROID, "key-1");
}

void OnlineFixture::TearDown() {
    GameClient& client = GameClient::Instance();
    client.SetTransport(nullptr);
    client.SetTimeOuts(15.0, 15.0);
    client.SetHeaderSync("", GameProviderType::ANDROID, "");
    EngineFixture::TearDown();
}

// The limit is real time, since replies depend on the network and not on simulated frames. `done`
// is tested before the deadline, so a condition met by the last step still succeeds.
bool OnlineFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        // Gives the transport real time to progress instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

GameSetup& OnlineFixture::MakeGameSetup(const std::string& baseUrl) {
    const std::string url = baseUrl.empty() ? server.BaseUrl() : baseUrl;
    auto* setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    setup->SetEnabled(false);  // no Start, so no start-up requests of its own
    Log::isShowLog = true;     // its wake applied its own switch
    setup->isTest = false;
    // Both entries are the same, so whichever one is chosen leads to the test's server. The keys
    // below likewise match the one given to the client in SetUp.
    setup->serverUrlProductions = {url, url};
    setup->serverGiftCodeProduction = {url, url};
    setup->clientKeys = {"key-1", "key-1"};
    setup->gameId = 7;
    return *setup;
}

}  // namespace hellas::test
