/*
 * Sends four requests to the scripted server with a plain httplib client, checks each reply, then
 * checks what the server recorded. The record is in arrival order: 0 is the url-encoded post, 1
 * the unknown path, 2 the multipart form and 3 the dropped connection.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "harness/FixtureServer.h"

namespace {

using hellas::test::FixtureServer;

// The online tests lean on the fixture reading forms back in the order sent and on a dropped
// connection really carrying no answer; a fault here would pass a wrong client.
TEST(FixtureServerTest, AnswersByScriptRecordsFormsInOrderAndDropsWithNoAnswer) {
    FixtureServer server;
    server.Serve("claim-gift", 200, R"({"code":1})");
    hellas::test::ScriptedAnswer drop;
    drop.dropConnection = true;
    server.Serve("/gone", drop);

    httplib::Client client("127.0.0.1", server.port());
    // The empty header and the empty field e test that present but empty differs from absent. Both
    // %20 and + must decode to a space, giving "A B C".
    auto answered = client.Post("/claim-gift", httplib::Headers{{"auth-token", ""}}, "z=1&code=A%20B+C&e=",
                                "application/x-www-form-urlencoded");
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(answered->body, R"({"code":1})");

    auto missing = client.Post("/nowhere", "", "text/plain");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, FixtureServer::kNotFoundPage);

    // The names go out as b, then a, so a record sorted by name would fail the order checks below.
    httplib::MultipartFormDataItems parts = {{"b", "two", "", ""}, {"a", "one", "", ""}};
    auto form = client.Post("/claim-gift", parts);
    ASSERT_TRUE(form);

    // An httplib result is false only when no response arrived; an error status would still be
    // true.
    EXPECT_FALSE(client.Post("/gone", "x", "text/plain"));

    const auto all = server.Requests();
    // The unknown path and the dropped request are recorded too, and the indexing below needs all
    // four.
    ASSERT_EQ(all.size(), 4u);
    const auto& first = all[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "claim-gift");
    EXPECT_TRUE(first.HasHeader("Auth-Token"));
    EXPECT_EQ(first.Header("auth-token"), "");
    ASSERT_EQ(first.fields.size(), 3u);
    EXPECT_EQ(first.fields[0], (std::pair<std::string, std::string>{"z", "1"}));
    EXPECT_EQ(first.Field("code"), "A B C");
    EXPECT_TRUE(first.HasField("e"));
    EXPECT_FALSE(first.multipart);

    EXPECT_TRUE(all[2].multipart);
    ASSERT_EQ(all[2].fields.size(), 2u);
    EXPECT_EQ(all[2].fields[0], (std::pair<std::string, std::string>{"b", "two"}));
    EXPECT_EQ(all[2].fields[1], (std::pair<std::string, std::string>{"a", "one"}));
    EXPECT_EQ(server.RequestsTo("/gone").size(), 1u);
}

}  // namespace
