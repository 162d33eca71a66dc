/*
 * Sends single POST requests through the curl transport and expects a refusal, once from a local
 * TLS server with a self-made certificate and once for a file address. The shared helper posts,
 * then steps the engine until the callback has stored an answer or five seconds have passed, so a
 * lost answer fails an assertion and does not hang the run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <httplib.h>

#include "engine/net/CurlHttpTransport.h"
#include "harness/EngineFixture.h"

namespace {

class CurlHttpTransportTest : public hellas::test::EngineFixture {
protected:
    // Empty when no callback came in time, so callers assert has_value() before reading the
    // answer.
    std::optional<engine::HttpResponse> PostAndWait(engine::IHttpTransport& transport, const std::string& url) {
        std::optional<engine::HttpResponse> got;
        engine::HttpRequest request;
        request.url = url;
        transport.Post(request, [&](const engine::HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
};

// A server whose certificate nobody vouches for must not get the player's headers.
TEST_F(CurlHttpTransportTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
    hellas::test::TempDir dir;
    // The -x509 option makes a self-signed certificate, and -nodes leaves the key without a
    // passphrase, so the server can load it unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" +
                             dir.File("key.pem") + "' -out '" + dir.File("cert.pem") + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl program to make a certificate";

    httplib::SSLServer server(dir.File("cert.pem").c_str(), dir.File("key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    int calls = 0;
    server.Post("/get-event", [&](const httplib::Request&, httplib::Response& res) {
        ++calls;
        res.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port number known here and lets an early
    // connection wait in the queue.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    engine::CurlHttpTransport transport;
    const auto answer = PostAndWait(transport, "https://127.0.0.1:" + std::to_string(port) + "/get-event");
    // Join before any ASSERT: an early return would destroy a joinable thread, which terminates
    // the program. It also makes reading calls free of a race.
    server.stop();
    thread.join();

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->state, engine::HttpState::Error);
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(transport.InFlight(), 0u);
}

// Only http and https: another scheme in a server address is refused, not fetched.
TEST_F(CurlHttpTransportTest, AddressesOfOtherSchemesAreRefused) {
    hellas::test::TempDir dir;
    // The file exists, so the empty body below cannot be put down to a missing file.
    dir.Write("secret.txt", "local file");
    engine::CurlHttpTransport transport;
    const auto answer = PostAndWait(transport, "file://" + dir.File("secret.txt"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->state, engine::HttpState::Error);
    EXPECT_EQ(answer->body, "");
}

}  // namespace
