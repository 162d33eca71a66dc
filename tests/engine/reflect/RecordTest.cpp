/*
 * Runs two small records, one holding the other, through the JSON and byte serializers and pins
 * what is written, what is accepted back and what is refused. JSON is read either strictly, where
 * a bad value throws a DataError, or by member, where bad values become messages and the rest is
 * still read. The byte tests expect a full copy of the object, memory-only members included, and a
 * DataError for damaged input. Many expected values are the member defaults declared below, so
 * changing a default means changing the tests too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

#include "engine/reflect/Serializer.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

// None is -1 so that an item whose type was never read differs from one that read 0, which is
// Coin.
enum class Kind : int { None = -1, Coin = 0, Exp = 1 };

// The keys are the names used in JSON, and the enum goes out as its number, so {3, Exp, 5} is
// written as {"00":3,"01":1,"02":5}.
struct Item {
    HELLAS_RECORD(Item)
    int id = 0;
    Kind type = Kind::None;
    // Must stay 64 bits wide: the tests store 5000000000 and the smallest int64 here.
    std::int64_t quantity = 0;
    static void Reflect(TypeBuilder<Item>& t) {
        t.Key("00", "id", &Item::id).Key("01", "type", &Item::type).Key("02", "quantity", &Item::quantity);
    }
};
HELLAS_REGISTER_RECORD(Item)

struct Save {
    // The scalar and text defaults are neither zero nor empty, so a check can tell a member that
    // was left alone from one that was cleared.
    HELLAS_RECORD(Save)
    std::string playerName = "玩家";
    int coin = 100;
    float ratio = 0.4f;
    bool tutorial = true;
    std::vector<Item> items;
    std::shared_ptr<Item> chest;
    std::map<int, int> stars;
    int cache = 7;  // in memory only
    // Field and Key both put a member into the JSON under the given name, in the order of these
    // calls. Memory keeps cache out of the JSON in both directions, while the byte form still
    // carries it.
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
    // The map is sorted by its int keys, so 2 is written before 10; sorted as text, "10" would
    // come first.
    s.stars = {{2, 3}, {10, 1}};
    // Comparing the whole text checks the order, the null for the unset chest and the absence of
    // cache at once. The ratio must come out as 0.4, not as the longer decimal that 0.4f turns
    // into as a double.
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
        // A new Save for each case: FromText fills an existing object, so values left from an
        // earlier case could pass for defaults.
        Save s;
        JsonRecord::FromText(c.json, s, "save.json");
        c.check(s);
    }
}

// The path in a message is built from keys and zero-based list positions: 00[1].02 is the "02"
// member, quantity, of the second entry in the list under "00". A bad root has no path, so the
// problem follows the file name directly.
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
    // Text that does not parse fails before a member is reached, yet callers must be able to catch
    // it as the same exception type.
    Save s;
    EXPECT_THROW(JsonRecord::FromText("{not json", s, "save.json"), DataError);
}

// The text needs enough digits to single out one float, since the values are compared exactly.
// 3.4028235e38 is the largest finite float, so it also checks that the range test does not refuse
// the edge itself.
TEST(JsonRecordTest, FloatsRoundTripAsTheirShortestText) {
    for (float f : {0.4f, 1.75f, 0.1f, 3.4028235e38f, -0.0f, 1e-7f, 123456.79f}) {
        Save s;
        s.ratio = f;
        Save back;
        JsonRecord::FromText(JsonRecord::ToText(s), back);
        EXPECT_EQ(back.ratio, f);
    }
}

// FromJsonByMember adds a message and carries on where FromText would throw. What is lost depends
// on where the bad value sits: a bad member keeps its default, a bad list entry stays as a default
// Item so that later entries keep their index, and a bad map entry is dropped.
TEST(JsonRecordTest, ByMemberABadMemberKeepsItsConstructorValueAndIsNamed) {
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::string> errors;  // a part of each error, in order
        std::function<void(const Save&)> check;
    };
    std::vector<Case> cases = {
        {"a wrong type", R"({"coin": "lots", "playerName": "Io"})", {"save.json: coin: expected a number"},
         [](const Save& s) {
             EXPECT_EQ(s.coin, 100);
             EXPECT_EQ(s.playerName, "Io");
         }},
        {"a null number", R"({"coin": null, "tutorial": false})", {"save.json: coin: expected a number, found null"},
         [](const Save& s) {
             EXPECT_EQ(s.coin, 100);
             EXPECT_FALSE(s.tutorial);
         }},
        {"out of range", R"({"coin": 99999999999})", {"save.json: coin: number out of range"},
         [](const Save& s) { EXPECT_EQ(s.coin, 100); }},
        {"one member of a list entry", R"({"00": [{"00": 1}, {"00": 2, "02": true}]})", {"save.json: 00[1].02: expected a number"},
         [](const Save& s) {
             ASSERT_EQ(s.items.size(), 2u);
             EXPECT_EQ(s.items[0].id, 1);
             EXPECT_EQ(s.items[1].id, 2);
             EXPECT_EQ(s.items[1].quantity, 0);
         }},
        {"a list entry that is no record keeps its place", R"({"00": [5, {"00": 3}]})", {"save.json: 00[0]: expected an object"},
         [](const Save& s) {
             ASSERT_EQ(s.items.size(), 2u);
             EXPECT_EQ(s.items[0].id, 0);
             EXPECT_EQ(s.items[1].id, 3);
         }},
        {"bad map entries are left out", R"({"02": {"x": 1, "3": 4, "5": "six"}})",
         {"save.json: 02.x: bad map key", "save.json: 02.5: expected a number"},
         [](const Save& s) { EXPECT_EQ(s.stars, (std::map<int, int>{{3, 4}})); }},
        {"a sub-record that is no object", R"({"01": 5})", {"save.json: 01: expected an object"},
         [](const Save& s) { EXPECT_FALSE(s.chest); }},
        {"a null float reads as its default, silently", R"({"ratio": null})", {}, [](const Save& s) { EXPECT_EQ(s.ratio, 0.4f); }},
        {"a float beyond float32", R"({"ratio": 1e300})", {"save.json: ratio: number out of range"},
         [](const Save& s) { EXPECT_EQ(s.ratio, 0.4f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Save s;
        std::vector<std::string> errors;
        // Parsing is a separate step, so malformed text would still throw here instead of landing
        // in errors.
        JsonRecord::FromJsonByMember(JsonRecord::Parse(c.json, "save.json"), s, "save.json", errors);
        // The counts must agree before the loop below indexes both lists. front() is guarded
        // because calling it on an empty vector is undefined.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors.front());
        for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
        c.check(s);
    }
    // A root that is not an object has no members to fall back on one by one, so this reader
    // throws as well.
    Save s;
    std::vector<std::string> errors;
    EXPECT_THROW(JsonRecord::FromJsonByMember(Json::parse("[1]"), s, "save.json", errors), DataError);
}

TEST(JsonRecordTest, WholeNumbersAreRangeCheckedExactlyAtTheEdgesOfTheirType) {
    // The decimal point or exponent makes these numbers doubles, so their range has to be checked
    // before the conversion to an integer. Doubles just below -2^63 are 2048 apart, which makes
    // -9223372036854777856 the first one that no longer fits.
    struct Case {
        const char* json;
        bool ok;
        // Rows that set "00" expect 0 here, because quantity then keeps its default.
        std::int64_t quantity;
    };
    // 2^63 has a double but no int64; the largest int64 has no double.
    const Case cases[] = {
        {R"({"02": 9223372036854775808.0})", false, 0},
        {R"({"02": 1e19})", false, 0},
        {R"({"02": -9223372036854775808.0})", true, std::numeric_limits<std::int64_t>::min()},
        {R"({"02": -9223372036854777856.0})", false, 0},
        {R"({"02": 4611686018427387904.0})", true, std::int64_t{1} << 62},
        {R"({"00": 2147483648.0})", false, 0},
        {R"({"00": 2147483647.0})", true, 0},
        {R"({"00": -2147483648.0})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Item item;
        if (!c.ok) {
            EXPECT_THROW(JsonRecord::FromText(c.json, item, "item.json"), DataError);
            continue;
        }
        JsonRecord::FromText(c.json, item, "item.json");
        EXPECT_EQ(item.quantity, c.quantity);
    }
}

// NaN and the infinities have no JSON form. ToJson writes the member's default in their place and
// adds a problem naming the type and member, so the output can still be read back.
TEST(JsonRecordTest, TheWriterNeverWritesWhatTheReaderRefuses) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        Save s;
        s.ratio = bad;
        std::vector<std::string> problems;
        const Json j = JsonRecord::ToJson(s, &problems);
        // The text itself is compared because a null ratio would also read back without an error
        // and go unnoticed below.
        EXPECT_EQ(j["ratio"].dump(), "0.4") << "the member's default goes out";
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Save.ratio: not a finite number"), std::string::npos) << problems[0];
        Save back;
        std::vector<std::string> errors;
        JsonRecord::FromJsonByMember(j, back, "save.json", errors);
        EXPECT_TRUE(errors.empty());
    }
    Save good;
    std::vector<std::string> problems;
    JsonRecord::ToJson(good, &problems);
    EXPECT_TRUE(problems.empty());
}

// 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308, so it is refused while
// parsing, before coin is looked at.
TEST(JsonRecordTest, ANumberTooLargeForADoubleNamesTheFile) {
    Save s;
    try {
        JsonRecord::FromText(R"({"coin": 1e999})", s, "/data/save.json");
        ADD_FAILURE() << "1e999 was read";
    } catch (const DataError& e) {
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("/data/save.json: ", 0), 0u) << e.what();
    }
}

// Both conversions sit in one expression, so the test holds whichever of them throws.
TEST(ByteSerializerTest, RefusesFloatsThatAreNotFinite) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Save s;
        s.ratio = bad;
        EXPECT_THROW(ByteSerializer::FromBytes<Save>(ByteSerializer::ToBytes(&s)), DataError);
    }
}

TEST(ByteSerializerTest, RoundTripsTheWholeGraphIncludingMemoryOnlyMembers) {
    Save s;
    // Differs from the default 7, so a cache that was not carried over would show.
    s.cache = 42;
    s.items = {{1, Kind::Coin, 10}, {2, Kind::Exp, -3}};
    s.chest = std::make_shared<Item>(Item{9, Kind::Exp, 1});
    s.stars = {{1, 2}};
    auto bytes = ByteSerializer::ToBytes(&s);
    auto back = ByteSerializer::FromBytes<Save>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cache, 42);
    // The JSON text covers the keyed members in one comparison; cache is not part of it and needs
    // its own check above.
    EXPECT_EQ(JsonRecord::ToText(*back), JsonRecord::ToText(s));
    // A null pointer and an empty byte list stand for each other, so empty input gives null and is
    // not treated as damage.
    EXPECT_TRUE(ByteSerializer::ToBytes<Save>(nullptr).empty());
    EXPECT_FALSE(ByteSerializer::FromBytes<Save>({}));
}

TEST(ByteSerializerTest, RefusesTruncatedGarbageAndWrongRootBytes) {
    Save s;
    s.items.resize(3);
    auto bytes = ByteSerializer::ToBytes(&s);
    // Starts at 1 because zero bytes read as null without an error, and stops before the full
    // length, which is valid.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ByteSerializer::FromBytes<Save>(cut), DataError) << "cut at " << n;
    }
    // The fixed seed gives the same junk in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> junk(rng() % 200 + 1);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        // half the rounds carry a valid header, so the record reader sees the junk too
        if (round % 2) junk.insert(junk.begin(), bytes.begin(), bytes.begin() + 14);
        // Junk may happen to decode, so no throw is demanded; an exception of another type would
        // escape the catch and fail the test.
        try {
            ByteSerializer::FromBytes<Save>(junk);
        } catch (const DataError&) {
        }
    }
    // These bytes are well formed but hold an Item, so the reader has to check the root type
    // against the one asked for.
    Item i;
    EXPECT_THROW(ByteSerializer::FromBytes<Save>(ByteSerializer::ToBytes(&i)), DataError);
    // flipping bytes inside a valid record never reads out of bounds
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Each round starts from an intact copy, so one byte is wrong at a time. XOR with 0xFF
        // flips all eight bits, so that byte is sure to change.
        auto bad = bytes;
        bad[at] ^= 0xFF;
        try {
            ByteSerializer::FromBytes<Save>(bad);
        } catch (const DataError&) {
        }
    }
}

}  // namespace
