/*
 * Checks that the word rules given to PlaceholderArt decide how an icon is drawn, which colour a
 * name gets and which paths count as generated. The rules are static state shared between tests,
 * so the fixture saves them and puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/PlaceholderArt.h"

using namespace engine;

namespace {

// Puts the rules that were registered back, whatever the test set.
class PlaceholderRulesTest : public ::testing::Test {
protected:
    void TearDown() override { PlaceholderArt::SetRules(saved_); }

private:
    // Filled while the fixture is constructed, before the test body can call SetRules.
    PlaceholderArt::Rules saved_ = PlaceholderArt::GetRules();
};

bool SamePixels(const Texture& a, const Texture& b) {
    // The size checks short-circuit, so memcmp runs only on textures of equal width and height.
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), a.pitch() * a.height()) == 0;
}

TEST_F(PlaceholderRulesTest, RegisteredWordsPickTheLookAndTheGeneratedFolders) {
    // Two names that differ but hold the same words draw alike once the words are known.
    const char* a = "night_zebra";
    const char* b = "zebra_of_the_night";
    // With no rules the icons must differ, which shows that the later match comes from the words.
    PlaceholderArt::SetRules({});
    EXPECT_FALSE(SamePixels(*PlaceholderArt::Icon(a, 32), *PlaceholderArt::Icon(b, 32)));
    EXPECT_FALSE(PlaceholderArt::IsGeneratedPath("Pics/zebra"));

    PlaceholderArt::Rules rules;
    rules.symbols = {{"zebra", PlaceholderArt::Symbol::Star, {1, 1, 1}}};
    rules.sets = {{"night", {0.1f, 0.1f, 0.3f}}};
    rules.marks = {{"07", {0.0f, 1.0f, 0.0f}}};
    rules.generatedFolders = {"Pics/"};
    PlaceholderArt::SetRules(rules);
    EXPECT_TRUE(SamePixels(*PlaceholderArt::Icon(a, 32), *PlaceholderArt::Icon(b, 32)));
    EXPECT_TRUE(PlaceholderArt::IsGeneratedPath("Pics/zebra"));
    EXPECT_FALSE(PlaceholderArt::IsGeneratedPath("Pics/")) << "the folder alone names no picture";
    EXPECT_FALSE(PlaceholderArt::IsGeneratedPath("Icons/zebra"));
    // The name holds both "07" and "night": the mark gives green 1.0, the set would give 0.1.
    EXPECT_FLOAT_EQ(PlaceholderArt::ColorOf("zebra_07_night").g, 1.0f) << "a mark comes before a set";
    EXPECT_FLOAT_EQ(PlaceholderArt::ColorOf("zebra_night").b, 0.3f);
}

}  // namespace
