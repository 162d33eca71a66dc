#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "harness/InputScript.h"
#include "UiFixture.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// A field in the middle of the screen, with its label and its placeholder as a player's code
// box has them, and a button-sized spot elsewhere to press.
class InputFieldTest : public hellas::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        input = std::make_unique<hellas::test::InputScript>(world());
        canvas = MakeCanvas("Canvas");
        elsewhere = MakeImage(canvas->gameObject(), "Elsewhere", {0, -400}, {200, 100});
        field = MakeField("Field", {0, 0});
    }
    InputField* MakeField(const std::string& name, Vector2 centre, int limit = 0) {
        Image* box = MakeImage(canvas->gameObject(), name, centre, {800, 100});
        RectTransform* label = MakeRect(box->gameObject(), "Text", {0, 0}, {760, 80});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleLeft;
        text->supportRichText = true;  // the field turns it off
        RectTransform* hint = MakeRect(box->gameObject(), "Placeholder", {0, 0}, {760, 80});
        auto* hintText = hint->gameObject()->AddComponent<Text>();
        hintText->text = "Enter a code";
        // the field is made asleep, its references set, then woken, as a scene does
        box->gameObject()->SetActive(false);
        auto* f = box->gameObject()->AddComponent<InputField>();
        f->textComponent.Reset(text);
        f->placeholder.Reset(hintText);
        f->characterLimit = limit;
        box->gameObject()->SetActive(true);
        f->onValueChanged.AddListener([this, name](std::string v) { events.push_back(name + " changed " + v); });
        f->onEndEdit.AddListener([this, name](std::string v) { events.push_back(name + " end " + v); });
        return f;
    }
    void Focus(InputField* f) { ASSERT_TRUE(input->Click(*f->gameObject(), 1, f->gameObject()->name())); }
    // Keys that move the caret: "[L]" left, "[R]" right, "[H]" Home, "[E]" End;
    // anything else is typed, "\b" and "\x7f" included.
    void Play(const std::string& script) {
        for (std::size_t i = 0; i < script.size();) {
            if (script[i] == '[' && i + 2 < script.size() && script[i + 2] == ']') {
                const char k = script[i + 1];
                input->PressKey(k == 'L' ? KeyCode::LeftArrow : k == 'R' ? KeyCode::RightArrow
                               : k == 'H' ? KeyCode::Home : KeyCode::End);
                i += 3;
                continue;
            }
            std::size_t next = script.find('[', i + 1);
            if (next == std::string::npos) next = script.size();
            input->Type(script.substr(i, next - i));
            i = next;
        }
    }
    std::string Shown() const { return field->textComponent->text; }
    bool PlaceholderShown() const { return field->placeholder->gameObject()->activeSelf(); }

    Canvas* canvas = nullptr;
    Image* elsewhere = nullptr;
    InputField* field = nullptr;
    Log events;
    std::unique_ptr<hellas::test::InputScript> input;
};

// Click, type through the input layer, Enter: each change reported, the value shown in place of
// the placeholder, one end of editing, and nothing typed afterwards reaches it.
TEST_F(InputFieldTest, AClickFocusesItTypingFillsItAndEnterEndsTheEditing) {
    EXPECT_TRUE(PlaceholderShown());
    input->Type("x");
    EXPECT_EQ(field->text(), "") << "not focused: typing goes nowhere";

    Focus(field);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive()) << "the window is asked for its text input";
    input->Type("GIFT");
    EXPECT_EQ(field->text(), "GIFT");
    EXPECT_EQ(Shown(), "GIFT");
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(field->caretPosition(), 4);

    input->PressKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    input->Type("Z");
    EXPECT_EQ(field->text(), "GIFT");
    EXPECT_EQ(events, (Log{"Field changed G", "Field changed GI", "Field changed GIF", "Field changed GIFT",
                           "Field end GIFT"}));
}

TEST_F(InputFieldTest, TheCaretEditsWhereItStands) {
    struct Case {
        const char* script;
        const char* text;
        int caret;
    };
    const std::vector<Case> cases = {
        {"abc[L][L]X", "aXbc", 2},
        {"abc[H]\x7f", "bc", 0},
        {"abc[L]\b\b", "c", 0},
        {"abc[E]\b", "ab", 2},
        {"\b\x7f" "ab[R][R]\x7f", "ab", 2},  // nothing to erase, nothing past the end
        {"ab[H][L]c", "cab", 1},
        {"\xce\xb1\xce\xb2[L]\b", "\xce\xb2", 0},  // "αβ": characters, not bytes
        {"a\tb\x01" "c", "abc", 3},                // no control characters on one line
        {"<b>x</b>", "<b>x</b>", 8},                // tags show as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        field->SetTextWithoutNotify("");
        Focus(field);
        Play(c.script);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        field->DeactivateInputField();
    }
    EXPECT_FALSE(field->textComponent->supportRichText);
}

// The limit counts 16-bit units: a character beyond the basic plane takes two, and one that
// would pass the limit is dropped whole while a smaller one behind it still fits.
TEST_F(InputFieldTest, TheLengthLimitCountsSixteenBitUnitsAndDropsWholeCharacters) {
    const std::string grin = "\xf0\x9f\x98\x80";  // U+1F600
    struct Case {
        int limit;
        std::string typed;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {5, "abcdefg", "abcde"},
        {3, "a" + grin + "b", "a" + grin},
        {3, "ab" + grin + "c", "abc"},
        {0, "abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify("");
        Focus(field);
        input->Type(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        field->DeactivateInputField();
    }
    field->characterLimit = 4;
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abcd") << "a value from code is cut to the limit";
}

// Editing ends with a press anywhere else (end of editing reported), moves with a press on
// another field, and is dropped quietly when the field goes away; the window's text input is
// asked for exactly while one is focused.
TEST_F(InputFieldTest, FocusLeavesOnAPressElsewhereAndWhenTheFieldGoesAway) {
    InputField* other = MakeField("Other", {0, 200});
    Focus(field);
    input->Type("a");
    ASSERT_TRUE(input->Click(*elsewhere->gameObject(), 1, "elsewhere"));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());

    Focus(field);
    Focus(other);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    input->Type("b");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(other->text(), "b");
    EXPECT_TRUE(Input::textInputActive());

    other->gameObject()->SetActive(false);
    EXPECT_FALSE(other->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(events, (Log{"Field changed a", "Field end a", "Field end a", "Other changed b"}));

    field->SetInteractable(false);
    input->Tap({960, 540});
    EXPECT_FALSE(field->isFocused()) << "a field that cannot be used takes no focus";
}

TEST_F(InputFieldTest, SettingTheValueFromCodeNotifiesOnlyWhenAsked) {
    field->SetText("one");
    field->SetText("one");
    field->SetTextWithoutNotify("two");
    EXPECT_EQ(Shown(), "two");
    field->SetText("");
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_EQ(events, (Log{"Field changed one", "Field changed "}));
}

// The caret stands after the last character typed and blinks on real time, lit again at each
// change.
TEST_F(InputFieldTest, TheCaretFollowsTheTextAndBlinks) {
    Focus(field);
    Image* caret = field->caret.Get();
    ASSERT_NE(caret, nullptr);
    ASSERT_EQ(caret->gameObject()->parent(), field->textComponent->gameObject());
    EXPECT_EQ(caret->visibility, 1.0f);
    const float empty = caret->rectTransform()->anchoredPosition().x;
    EXPECT_NEAR(empty, -380.0f, 1.0f) << "at the label's left edge";
    input->Type("WWW");
    const float three = caret->rectTransform()->anchoredPosition().x;
    EXPECT_NEAR(three - empty, field->textComponent->WidthOf("WWW"), 1.0f);
    EXPECT_GT(three - empty, 60.0f);
    input->PressKey(KeyCode::Home);
    EXPECT_NEAR(caret->rectTransform()->anchoredPosition().x, empty, 1.0f);

    // 0.85 blinks a second: dark from 0.59 s to 1.18 s after the last change
    StepSeconds(0.8);
    EXPECT_EQ(caret->visibility, 0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(caret->visibility, 1.0f);
    input->PressKey(KeyCode::Return);
    EXPECT_EQ(caret->visibility, 0.0f);
}

}  // namespace
