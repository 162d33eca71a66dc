/*
 * Starts the dev server as a background process and talks to it over HTTP, as an operator and as a
 * player claiming a gift. Start writes the data files, launches the server and waits until it
 * answers; Post then sends forms and returns the parsed reply, and TearDown ends the process. The
 * tests read the reply codes, the events file on disk and the server's captured output.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "harness/EngineFixture.h"

namespace {

using Json = nlohmann::json;

// The address is zeroed, so the bind asks for port 0 and the system picks a free one, which
// getsockname reads back. The socket is closed before returning so that the server can bind the
// same port.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// The local dev server, started on a port of its own over a data folder of the test's, with the
// operator's credentials in its environment (or none), and stopped by its id at the end.
class DevServerOperatorTest : public ::testing::Test {
protected:
    void Start(bool withOperator) {
        data.Write("events.json", R"([{"id":3,"type":0,"name":"Old","require_version":0,"start_time":1,)"
                                  R"("end_time":2,"open_android":true,"open_ios":true}])");
        data.Write("gifts.json", R"({"HERMES":[{"00":0,"01":500,"02":0}]})");
        port = FreePort();
        // Without an operator the variables are removed explicitly, since the server would
        // otherwise inherit any set in the shell that runs the tests.
        const std::string env = withOperator ? "HELLAS_OPERATOR_ACCOUNT=staff-ann HELLAS_OPERATOR_TOKEN=tok-77 "
                                             : "env -u HELLAS_OPERATOR_ACCOUNT -u HELLAS_OPERATOR_TOKEN ";
        // The server's own output goes to a file, so the pipe carries only the process id printed
        // by echo. Both port options get the same number, which lets one client reach the event
        // and the gift requests.
        const std::string command = env + "'" + HELLAS_DEVSERVER_BINARY + "' '" + data.path() + "' --port " +
                                    std::to_string(port) + " --gift-port " + std::to_string(port) + " > '" +
                                    data.File("out.txt") + "' 2>&1 & echo $!";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(fscanf(p, "%d", &pid), 1);
        pclose(p);
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Any HTTP response ends the wait, whatever its status; a refused connection gives an
        // empty result and another try. The pauses add up to 4 seconds at most, 200 times 20 ms.
        for (int i = 0; i < 200 && !client->Post("/get-game-config"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void TearDown() override {
        // The guard matters: pid stays -1 if the launch failed, and kill with -1 signals every
        // process the user is allowed to signal.
        if (pid > 0) kill(pid, SIGTERM);
    }
    // No response gives a JSON null and an unreadable body a discarded value, without an exception
    // here. Calling value() on either throws, so a missing answer fails the test instead of
    // passing for a code.
    Json Post(const std::string& path, const httplib::Params& form) {
        auto res = client->Post(path, form);
        if (!res) return nullptr;
        return Json::parse(res->body, nullptr, false);
    }
    std::string Output() {
        std::ifstream in(data.File("out.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Builds the form shared by the create, edit and delete requests. Every field is text, the
    // flags included, and the account name is fixed, so a test varies the credentials through the
    // token alone.
    static httplib::Params Event(const std::string& id, const std::string& name, const std::string& token = "tok-77") {
        return {{"id", id},
                {"type", "0"},
                {"name", name},
                {"require_version", "0"},
                {"start_time", "100"},
                {"end_time", "200"},
                {"open_android", "True"},
                {"open_ios", "False"},
                {"operator_auth_token", token},
                {"operator_account_name", "staff-ann"}};
    }

    hellas::test::TempDir data;
    int port = 0;
    int pid = -1;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerOperatorTest, TheOperatorOfItsEnvironmentChangesTheEventsAndGiftCodes) {
    Start(true);
    EXPECT_EQ(Post("/verify-operator", {{"operator_auth_token", "tok-77"}, {"operator_account_name", "staff-ann"}}),
              Json::parse(R"({"code":1,"data":"operator"})"));
    EXPECT_EQ(Post("/verify-operator", {{"operator_auth_token", "tok-78"}, {"operator_account_name", "staff-ann"}})
                  .value("code", -1),
              22);
    EXPECT_EQ(Post("/create-event", Event("0", "Hunt", "wrong")).value("code", -1), 22) << "a wrong token changes nothing";

    // Id 0 asks for a new event. The file starts with event 3, so this one becomes 4; creating 3
    // again is then refused with 14 and deleting the unknown 9 with 15, and deleting 3 leaves only
    // event 4.
    Json answer = Post("/create-event", Event("0", "Hunt"));
    ASSERT_EQ(answer.value("code", -1), 1) << answer;
    ASSERT_EQ(answer["data"].size(), 2u);
    EXPECT_EQ(answer["data"][1]["id"], 4) << "a new event takes the next id";
    EXPECT_EQ(answer["data"][1]["open_ios"], false);
    EXPECT_EQ(Post("/create-event", Event("3", "Again")).value("code", -1), 14);
    EXPECT_EQ(Post("/edit-event", Event("4", "Hunt 2"))["data"][1]["name"], "Hunt 2");
    EXPECT_EQ(Post("/delete-event", Event("9", "")).value("code", -1), 15);
    EXPECT_EQ(Post("/delete-event", Event("3", ""))["data"].size(), 1u);
    // Read from disk, to show that the changes were saved and not only present in the replies.
    const Json events = Json::parse(std::ifstream(data.File("events.json")));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Hunt 2");

    answer = Post("/create-gift", {{"operator_auth_token", "tok-77"},
                                   {"operator_account_name", "staff-ann"},
                                   {"quantity", "10"},
                                   {"type", "10"},
                                   {"code", "NEW1"},
                                   {"data", R"([{"00":0,"01":50,"02":1}])"},
                                   {"account_created", "staff-ann"},
                                   {"game_id", "1"},
                                   {"is_multi_claim", "False"}});
    EXPECT_EQ(answer.value("code", -1), 1) << answer;
    EXPECT_EQ(Post("/claim-gift", {{"code", "NEW1"}, {"game_id", "1"}})["data"]["data"], R"([{"00":0,"01":50,"02":1}])");
    // Standard error goes to the same file, so this covers the server's messages on both streams,
    // after several requests that carried the token.
    EXPECT_EQ(Output().find("tok-77"), std::string::npos) << "the token stays out of the server's output";
}

TEST_F(DevServerOperatorTest, WithoutCredentialsInItsEnvironmentNoOneIsAnOperator) {
    // With neither variable set, verifying and creating both get 22, the code a wrong token gets
    // in the test above, and the server's output mentions the refusal.
    Start(false);
    EXPECT_EQ(Post("/verify-operator", {{"operator_auth_token", ""}, {"operator_account_name", ""}}).value("code", -1), 22);
    EXPECT_EQ(Post("/create-event", Event("0", "Hunt", "")).value("code", -1), 22);
    EXPECT_NE(Output().find("refused"), std::string::npos) << Output();
}

}  // namespace
