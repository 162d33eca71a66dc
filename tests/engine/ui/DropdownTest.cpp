/*
 * Checks a dropdown that shows its options as rows shaped by a hidden template. SetUp places a
 * button where the open list will fall; the tests open the list with clicks through the input
 * layer, read the rows back from listItems and compare their labels, marks and screen rectangles.
 * Chosen values go to changes, and clicks that reach the button behind are counted in
 * behindClicks, so the two tell who received a press. Screen y grows upwards, so "below" means a
 * smaller y.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "harness/InputScript.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// A choice list as a tester's row has one: a 300 x 60 box with its caption, and the hidden list
// template below it (one 50-high item with its label and check mark, 5 units of margin).
class DropdownTest : public hellas::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        input = std::make_unique<hellas::test::InputScript>(world());
        canvas = MakeCanvas("Canvas");
        // Spans y -180 to -60 from the centre: clear of the closed control (-30 to 30) but under
        // the open list, so a click on the last row would reach it if the list let it through.
        behind = MakeImage(canvas->gameObject(), "Behind", {0, -120}, {600, 120});
        behind->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++behindClicks; });
        dropdown = MakeDropdown(canvas->gameObject(), {0, 0}, {"Zero", "One", "Two"});
    }

    // Made asleep, as a copy of a hidden row is, and woken unless asked not to.
    Dropdown* MakeDropdown(GameObject* parent, Vector2 centre, const std::vector<std::string>& options,
                           bool wake = true) {
        Image* box = MakeImage(parent, "Dropdown", centre, {300, 60});
        // Asleep while the parts are added, so the Dropdown first wakes with its caption,
        // template, item references and options in place.
        box->gameObject()->SetActive(false);
        auto* caption = MakeRect(box->gameObject(), "Label", {0, 0}, {280, 60})->gameObject()->AddComponent<Text>();
        RectTransform* shape = MakeRect(box->gameObject(), "Template", {0, 0}, {0, 60});
        // Stretched along the box's bottom edge with the pivot at the top: the width follows the
        // box and the list hangs down from it. The height of 60 is one item of 50 plus 5 above and
        // below.
        shape->anchorMin = Vector2(0, 0);
        shape->anchorMax = Vector2(1, 0);
        shape->pivot = Vector2(0.5f, 1);
        shape->gameObject()->AddComponent<Image>();
        RectTransform* item = MakeRect(shape->gameObject(), "Item", {0, -5}, {0, 50});
        // Stretched along the template's top edge and hanging 5 units below it, which gives the
        // gap between the control and the first row.
        item->anchorMin = Vector2(0, 1);
        item->anchorMax = Vector2(1, 1);
        item->pivot = Vector2(0.5f, 1);
        item->gameObject()->AddComponent<Image>();
        auto* label = MakeRect(item->gameObject(), "Item Label", {0, 0}, {280, 50})->gameObject()->AddComponent<Text>();
        Image* check = MakeImage(item->gameObject(), "Item Checkmark", {-130, 0}, {20, 20});
        check->raycastTarget = false;
        auto* d = box->gameObject()->AddComponent<Dropdown>();
        d->captionText.Reset(caption);
        d->listTemplate.Reset(shape);
        d->itemText.Reset(label);
        d->itemCheckmark.Reset(check);
        d->AddOptions(options);
        if (wake) box->gameObject()->SetActive(true);
        // Added after waking, so changes holds no notice from the setup. Each dropdown made here
        // reports to the same vector.
        d->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        return d;
    }
    std::string Caption() const { return dropdown->captionText->text; }
    std::string ItemLabel(int i) const {
        return dropdown->listItems()[static_cast<std::size_t>(i)]->GetComponentInChildren<Text>()->text;
    }
    bool Checked(int i) const {
        GameObject* row = dropdown->listItems()[static_cast<std::size_t>(i)].Get();
        return row->Find("Item Checkmark")->GetComponent<Graphic>()->visibility > 0.5f;
    }
    Rect ScreenRectOf(GameObject* g) const { return g->GetComponent<RectTransform>()->ScreenRect(); }

    Canvas* canvas = nullptr;
    Image* behind = nullptr;
    Dropdown* dropdown = nullptr;
    int behindClicks = 0;
    std::vector<int> changes;
    std::unique_ptr<hellas::test::InputScript> input;
};

// A click opens the list with every option, the chosen one marked; a click on an option
// chooses it and closes the list; a click beside the list closes it and reaches nothing under it.
TEST_F(DropdownTest, AClickOpensTheListAndAClickOnAnOptionChoosesIt) {
    EXPECT_EQ(Caption(), "Zero");
    EXPECT_FALSE(dropdown->listTemplate->gameObject()->activeSelf()) << "the template is never shown";

    ASSERT_TRUE(input->Click(*dropdown->gameObject(), 1, "dropdown"));
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->listItems().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemLabel(i), dropdown->options()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Checked(i), i == 0);
    }
    const Rect control = ScreenRectOf(dropdown->gameObject());
    const Rect first = ScreenRectOf(dropdown->listItems()[0].Get());
    const Rect last = ScreenRectOf(dropdown->listItems()[2].Get());
    EXPECT_LE(first.yMax(), control.yMin() + 0.5f) << "the list opens below the control";
    // The rows lie at y -35 to -85, -85 to -135 and -135 to -185, so between the first one's
    // bottom and the last one's top there is just the middle row, 50 units.
    EXPECT_NEAR(first.yMin() - last.yMax(), 50.0f, 0.5f) << "options stacked downwards, an item's height apart";

    // The second option lies over the button behind: the list takes the click.
    ASSERT_TRUE(input->Click(*dropdown->listItems()[2].Get(), 1, "Two"));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(Caption(), "Two");
    EXPECT_EQ(changes, std::vector<int>{2});
    // Row 2 is centred at y -160, inside the button's -180 to -60, so a zero here shows that the
    // list was in front.
    EXPECT_EQ(behindClicks, 0);

    ASSERT_TRUE(input->Click(*dropdown->gameObject(), 1, "dropdown"));
    EXPECT_TRUE(Checked(2));
    input->Tap({200, 1000});
    EXPECT_FALSE(dropdown->IsExpanded()) << "a click beside the list closes it";
    // Choosing the current option must still close the list; the click on the button afterwards
    // relies on it.
    ASSERT_TRUE(input->Click(*dropdown->gameObject(), 1, "dropdown"));
    ASSERT_TRUE(input->Click(*dropdown->listItems()[2].Get(), 1, "Two"));
    EXPECT_EQ(changes, std::vector<int>{2}) << "choosing the chosen option changes nothing";
    ASSERT_TRUE(input->Click(*behind->gameObject(), 1, "behind"));
    EXPECT_EQ(behindClicks, 1) << "once closed, nothing is left covering the screen";
}

TEST_F(DropdownTest, TheValueStaysWithinTheOptionsAndOnlyAChangeNotifies) {
    struct Case {
        int set;
        int value;
    };
    // The first 1 notifies, the second does not, 7 is held to the last index 2 and -3 to 0, which
    // gives the changes 1, 2, 0.
    const std::vector<Case> cases = {{1, 1}, {1, 1}, {7, 2}, {-3, 0}};
    for (const Case& c : cases) {
        dropdown->SetValue(c.set);
        EXPECT_EQ(dropdown->value(), c.value) << c.set;
        EXPECT_EQ(Caption(), dropdown->options()[static_cast<std::size_t>(c.value)]);
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));

    // Moves to 2 silently, so that ClearOptions has a choice to bring back to 0.
    dropdown->SetValueWithoutNotify(2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(Caption(), "");
    dropdown->SetValue(4);
    EXPECT_EQ(dropdown->value(), 0) << "no option, no other value";
    dropdown->AddOptions({"A", "B"});
    dropdown->SetValueWithoutNotify(1);
    dropdown->AddOptions({"C"});
    EXPECT_EQ(dropdown->value(), 1) << "adding options keeps the choice";
    EXPECT_EQ(Caption(), "B");
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0})) << "setting without notice and replacing options notify nothing";
}

// A list that cannot be used does not open; one switched off while open closes.
TEST_F(DropdownTest, ADisabledListNeitherOpensNorStaysOpen) {
    dropdown->SetEnabled(false);
    input->Tap(*EventSystem::ScreenPointOf(*dropdown->gameObject()));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->targetGraphic->tint, dropdown->colors.disabledColor) << "it looks out of use";

    // Switched off while still asleep, so the control has no enabled moment in which to pick its
    // colour; the tint must be right when the object wakes.
    Dropdown* asleep = MakeDropdown(canvas->gameObject(), {0, 300}, {"A"}, false);
    asleep->SetEnabled(false);
    asleep->gameObject()->SetActive(true);
    EXPECT_EQ(asleep->targetGraphic->tint, asleep->colors.disabledColor) << "switched off before it first showed";

    // One cause at a time: enabled again before it is made not interactable, so each flag is shown
    // to block the opening by itself.
    dropdown->SetEnabled(true);
    dropdown->SetInteractable(false);
    input->Tap(*EventSystem::ScreenPointOf(*dropdown->gameObject()));
    EXPECT_FALSE(dropdown->IsExpanded());

    dropdown->SetInteractable(true);
    ASSERT_TRUE(input->Click(*dropdown->gameObject(), 1, "dropdown"));
    ASSERT_TRUE(dropdown->IsExpanded());
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    input->Frames(1);
    ASSERT_TRUE(input->Click(*behind->gameObject(), 1, "behind"));
    EXPECT_EQ(behindClicks, 1) << "the list and its blocker went with it";
}

// Inside a scrolled, masked list of rows the options still show and take clicks beyond the mask;
// a control near the bottom of the screen opens its list upwards.
TEST_F(DropdownTest, TheListEscapesMasksAndOpensUpwardsNearTheBottom) {
    Image* viewport = MakeImage(canvas->gameObject(), "Viewport", {0, 300}, {400, 80});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // The viewport spans y 260 to 340 and the fourth row 65 to 115, so that row lies wholly
    // outside the mask and could not be clicked if the mask applied to it.
    Dropdown* masked = MakeDropdown(viewport->gameObject(), {0, 0}, {"A", "B", "C", "D"});
    ASSERT_TRUE(input->Click(*masked->gameObject(), 1, "masked"));
    ASSERT_EQ(masked->listItems().size(), 4u);
    EXPECT_LT(ScreenRectOf(masked->listItems()[3].Get()).yMax(), ScreenRectOf(viewport->gameObject()).yMin());
    ASSERT_TRUE(input->Click(*masked->listItems()[3].Get(), 1, "D"));
    EXPECT_EQ(masked->value(), 3);

    // The control's bottom edge is 540 - 480 - 30 = 30 units above the screen's, while four rows
    // with their margins need 4 x 50 + 10 = 210, so there is room only upwards.
    Dropdown* low = MakeDropdown(canvas->gameObject(), {600, -480}, {"A", "B", "C", "D"});
    ASSERT_TRUE(input->Click(*low->gameObject(), 1, "low"));
    ASSERT_EQ(low->listItems().size(), 4u);
    const Rect control = ScreenRectOf(low->gameObject());
    // The last row is the lowest, so if it clears the control's top the others do too.
    EXPECT_GE(ScreenRectOf(low->listItems()[3].Get()).yMin(), control.yMax() - 0.5f);
    EXPECT_GE(ScreenRectOf(low->listItems()[3].Get()).yMin(), 0.0f);
    ASSERT_TRUE(input->Click(*low->listItems()[0].Get(), 1, "A"));
    EXPECT_EQ(low->value(), 0);
    EXPECT_FALSE(low->IsExpanded());
}

// On a screen smaller than the layout's reference the list is scaled with the rest of the UI and
// still hangs right under the control, as wide as it.
TEST_F(DropdownTest, TheListLinesUpWithTheControlOnAScaledScreen) {
    Screen::SetResolution(960, 540, false);
    // The frame lets the layout take up the new size before anything is clicked or measured.
    input->Frames(1);
    ASSERT_TRUE(input->Click(*dropdown->gameObject(), 1, "dropdown"));
    ASSERT_EQ(dropdown->listItems().size(), 3u);
    const Rect control = ScreenRectOf(dropdown->gameObject());
    const Rect first = ScreenRectOf(dropdown->listItems()[0].Get());
    EXPECT_NEAR(control.width, 150.0f, 0.5f) << "half the reference size";
    // 960 / 1920 halves the layout: the 5-unit margin becomes 2.5 pixels and the 50-unit row 25.
    EXPECT_NEAR(first.yMax(), control.yMin() - 2.5f, 0.5f);
    EXPECT_NEAR(first.height, 25.0f, 0.5f);
    EXPECT_NEAR(first.xMin(), control.xMin(), 0.5f);
    EXPECT_NEAR(first.xMax(), control.xMax(), 0.5f);
    ASSERT_TRUE(input->Click(*dropdown->listItems()[1].Get(), 1, "One"));
    EXPECT_EQ(dropdown->value(), 1);
}

}  // namespace
