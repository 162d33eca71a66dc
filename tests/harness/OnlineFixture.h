#pragma once
#include <functional>

#include "harness/EngineFixture.h"
#include "harness/FixtureServer.h"

class GameSetup;

namespace hellas::test {

// A test of the server requests: a fixture server, the game client's time-outs shortened to
// 2 s (so a failing case cannot hang), its headers set to "player-1", Android and "key-1", and
// all of it put back at the end.
class OnlineFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames, letting real time pass, until `done` holds or `seconds` of real time have gone.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0);
    // A start-up object whose game server and gift-code server are both at `baseUrl` (the
    // fixture's by default), with its own start-up sequence held back so it sends nothing.
    GameSetup& MakeGameSetup(const std::string& baseUrl = {});

    FixtureServer server;
};

// Sends what the shipped scenes address to the game server and the gift-code server on this
// machine (127.0.0.1, ports 8080 and 8081) to a port that refuses instead, so a dev server left
// running there cannot answer a test. The process reset installs it for every test; OnlineFixture
// puts the plain transport back for its own fixture server.
void RefuseShippedServers();

}  // namespace hellas::test
