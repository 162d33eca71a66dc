#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/reflect/Serializer.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

enum class Kind : int { None = -1, Coin = 0, Exp = 1 };

struct Item {
    HELLAS_RECORD(Item)
    int id = 0;
    Kind type = Kind::None;
    std::int64_t quantity = 0;
    static void Reflect(TypeBuilder<Item>& t) {
        t.Key("00", "id", &Item::id).Key("01", "type", &Item::type).Key("02", "quantity", &Item::quantity);
    }
};
HELLAS_REGISTER_RECORD(Item)

struct Save {
    HELLAS_RECORD(Save)
    std::string playerName = "玩家";
    int coin = 100;
    float ratio = 0.4f;
    bool tutorial = true;
    std::vector<Item> items;
    std::shared_ptr<Item> chest;
    std::map<int, int> stars;
    int cache = 7;  // in memory only
    static void Reflect(TypeBuilder<Save>& t) {
        t.Field("playerName", &Save::playerName)
            .Field("coin", &Save::coin)
            .Field("ratio", &Save::ratio)
            .Field("tutorial", &Save::tutorial)
            .Key("00", "items", &Save::items)
            .Key("01", "chest", &Save::chest)
            .Key("02", "stars", &Save::stars)
            .Memory("cache", &Save::cache);
    }
};
HELLAS_REGISTER_RECORD(Save)

TEST(JsonRecordTest, WritesKeyedMembersInDeclarationOrderWithNullsAndDecimalKeys) {
    Save s;
    s.items.push_back({3, Kind::Exp, 5000000000LL});
    s.stars = {{2, 3}, {10, 1}};
    EXPECT_EQ(JsonRecord::ToText(s),
              R"({"playerName":"玩家","coin":100,"ratio":0.4,"tutorial":true,"00":[{"00":3,"01":1,"02":5000000000}],"01":null,"02":{"2":3,"10":1}})");
}

TEST(JsonRecordTest, ReadRules) {
    struct Case {
        const char* what;
        const char* json;
        std::function<void(const Save&)> check;
    };
    std::vector<Case> cases = {
        {"an absent key keeps the constructor value", R"({"coin": 5})",
         [](const Save& s) {
             EXPECT_EQ(s.coin, 5);
             EXPECT_EQ(s.playerName, "玩家");
             EXPECT_TRUE(s.tutorial);
         }},
        {"unknown keys are ignored", R"({"nope": 1, "coin": 6, "cache": 99})",
         [](const Save& s) {
             EXPECT_EQ(s.coin, 6);
             EXPECT_EQ(s.cache, 7) << "a member without a key is not read";
         }},
        {"a null sub-record reads as none", R"({"01": null})", [](const Save& s) { EXPECT_FALSE(s.chest); }},
        {"a present sub-record is made", R"({"01": {"00": 4}})",
         [](const Save& s) {
             ASSERT_TRUE(s.chest);
             EXPECT_EQ(s.chest->id, 4);
             EXPECT_EQ(s.chest->type, Kind::None);
         }},
        {"a null list reads empty", R"({"00": null})", [](const Save& s) { EXPECT_TRUE(s.items.empty()); }},
        {"\"00\"-style keys and decimal map keys", R"({"02": {"7": 2}})",
         [](const Save& s) { EXPECT_EQ(s.stars.at(7), 2); }},
        {"a float written as a whole number reads", R"({"ratio": 2})", [](const Save& s) { EXPECT_EQ(s.ratio, 2.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Save s;
        JsonRecord::FromText(c.json, s, "save.json");
        c.check(s);
    }
}

TEST(JsonRecordTest, WrongTypesAreErrorsNamingTheMemberPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    std::vector<Case> cases = {
        {R"({"coin": "lots"})", "save.json: coin: expected a number, found a text"},
        {R"({"coin": 1.5})", "save.json: coin: expected a whole number"},
        {R"({"coin": 99999999999})", "save.json: coin: number out of range"},
        {R"({"tutorial": 1})", "save.json: tutorial: expected a bool"},
        {R"({"00": [{"00": 1}, {"02": true}]})", "save.json: 00[1].02: expected a number, found a bool"},
        {R"({"02": {"x": 1}})", "save.json: 02.x: bad map key"},
        {R"(null)", "save.json: expected an object, found null"},
        {R"({"00": {}})", "save.json: 00: expected a list"},
    };
    for (const auto& c : cases) {
        Save s;
        try {
            JsonRecord::FromText(c.json, s, "save.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    Save s;
    EXPECT_THROW(JsonRecord::FromText("{not json", s, "save.json"), DataError);
}

TEST(JsonRecordTest, FloatsRoundTripAsTheirShortestText) {
    for (float f : {0.4f, 1.75f, 0.1f, 3.4028235e38f, -0.0f, 1e-7f, 123456.79f}) {
        Save s;
        s.ratio = f;
        Save back;
        JsonRecord::FromText(JsonRecord::ToText(s), back);
        EXPECT_EQ(back.ratio, f);
    }
}

TEST(ByteSerializerTest, RoundTripsTheWholeGraphIncludingMemoryOnlyMembers) {
    Save s;
    s.cache = 42;
    s.items = {{1, Kind::Coin, 10}, {2, Kind::Exp, -3}};
    s.chest = std::make_shared<Item>(Item{9, Kind::Exp, 1});
    s.stars = {{1, 2}};
    auto bytes = ByteSerializer::ToBytes(&s);
    auto back = ByteSerializer::FromBytes<Save>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cache, 42);
    EXPECT_EQ(JsonRecord::ToText(*back), JsonRecord::ToText(s));
    EXPECT_TRUE(ByteSerializer::ToBytes<Save>(nullptr).empty());
    EXPECT_FALSE(ByteSerializer::FromBytes<Save>({}));
}

TEST(ByteSerializerTest, RefusesTruncatedGarbageAndWrongRootBytes) {
    Save s;
    s.items.resize(3);
    auto bytes = ByteSerializer::ToBytes(&s);
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ByteSerializer::FromBytes<Save>(cut), DataError) << "cut at " << n;
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> junk(rng() % 200 + 1);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        // half the rounds carry a valid header, so the record reader sees the junk too
        if (round % 2) junk.insert(junk.begin(), bytes.begin(), bytes.begin() + 14);
        try {
            ByteSerializer::FromBytes<Save>(junk);
        } catch (const DataError&) {
        }
    }
    Item i;
    EXPECT_THROW(ByteSerializer::FromBytes<Save>(ByteSerializer::ToBytes(&i)), DataError);
    // flipping bytes inside a valid record never reads out of bounds
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        auto bad = bytes;
        bad[at] ^= 0xFF;
        try {
            ByteSerializer::FromBytes<Save>(bad);
        } catch (const DataError&) {
        }
    }
}

}  // namespace
