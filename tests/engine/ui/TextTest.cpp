/*
 * Checks how text is measured, without drawing anything. MakeText puts one Text in a rectangle on
 * a canvas of its own; the tests then change the width or a text setting and read the preferred
 * size again. Line heights are judged against other measured heights, so the exact metrics of the
 * font do not matter.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TextTest : public hellas::test::UiFixture {
protected:
    Text* MakeText(const std::string& s, float width) {
        auto* t = MakeRect(MakeCanvas("Canvas")->gameObject(), "Text", {0, 0}, {width, 400})->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = 40;
        return t;
    }
};

TEST_F(TextTest, WrapsAtTheRectangleWidthUnlessItOverflows) {
    Text* t = MakeText("the quick brown fox jumps over the lazy dog", 1600);
    float oneLine = t->preferredHeight();
    ASSERT_GT(oneLine, 0.0f);
    float wide = t->preferredWidth();
    t->rectTransform()->sizeDelta.x = 300;
    // Text grows by whole lines, so more than 2.5 times the one-line height means at least three
    // lines.
    EXPECT_GT(t->preferredHeight(), oneLine * 2.5f);
    EXPECT_LE(t->preferredWidth(), 300.0f + 1.0f);
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(t->preferredHeight(), oneLine);
    EXPECT_FLOAT_EQ(t->preferredWidth(), wide);
}

TEST_F(TextTest, RichTextTagsDoNotShowAndCjkBreaksBetweenCharacters) {
    Text* plain = MakeText("Gold 1200", 1600);
    Text* rich = MakeText("<b>Gold</b> <color=#808080>1200</color>", 1600);
    // The slack is for the bold letters, which may be wider than the plain ones.
    EXPECT_NEAR(rich->preferredWidth(), plain->preferredWidth(), plain->preferredWidth() * 0.15f);
    rich->supportRichText = false;
    EXPECT_GT(rich->preferredWidth(), plain->preferredWidth() * 2.0f);  // the tags are shown as written

    Text* big = MakeText("x<size=100>x</size>", 1600);
    Text* small = MakeText("xx", 1600);
    // 100 against the base size of 40 is a ratio of 2.5, and the tallest size on a line sets its
    // height.
    EXPECT_GT(big->preferredHeight(), small->preferredHeight() * 1.8f);

    Text* cjk = MakeText("玩家玩家玩家玩家", 1600);
    float line = cjk->preferredHeight();
    // The extra unit absorbs rounding, so that four of the eight characters still fit on a line.
    cjk->rectTransform()->sizeDelta.x = cjk->preferredWidth() / 2.0f + 1.0f;  // half the width, no spaces
    EXPECT_NEAR(cjk->preferredHeight(), 2.0f * line, line * 0.3f);
}

}  // namespace
