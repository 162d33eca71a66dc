#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/DataError.h"
#include "engine/reflect/Serializer.h"

namespace {

// Whatever the JSON reader refuses comes out as a DataError naming the file, which is what every
// loader catches and reports.
TEST(JsonParseTest, EveryRefusalNamesTheFile) {
    for (const char* text : {"{not json", R"({"coin": 1e999})", R"([-1E99999])", "\xFF"}) {
        try {
            engine::JsonRecord::Parse(text, "save.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("save.json: not valid JSON", 0), 0u) << e.what();
        }
    }
}

}  // namespace
