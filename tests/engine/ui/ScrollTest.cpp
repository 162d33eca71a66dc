/*
 * Drives a scroll view and the recycling list on top of it through setters, velocity and scripted
 * pointer input, then reads content position, normalized position and live cells. ScrollTest
 * builds the view, viewport and content; ListViewTest shrinks that view and adds a list whose
 * cells come from Source. Movement from velocity or input shows only after frames are stepped,
 * while positions set directly are read back at once. Scrolling right moves the content left, so
 * its x position and velocity are negative and several tests flip the sign.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"

#include <set>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "harness/InputScript.h"

using namespace engine;

namespace {

// A viewport of 1000 x 200 at the screen centre holding a 2000-unit-wide content strip.
class ScrollTest : public hellas::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        view = MakeImage(canvas->gameObject(), "Scroll View", {0, 0}, {1000, 200})->rectTransform();
        viewport = MakeRect(view->gameObject(), "Viewport", {0, 0}, {0, 0});
        // Full stretch with zero sizeDelta keeps the viewport equal to the view, so resizing the
        // view later resizes both.
        viewport->anchorMin = {0, 0};
        viewport->anchorMax = {1, 1};
        content = MakeRect(viewport->gameObject(), "Content", {0, 0}, {2000, 0});
        // Anchored and pivoted at the left edge, the content has x = 0 at the start of the strip
        // and x = -1000 at its end, the 2000 units less the 1000 visible.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->SetAnchoredPosition({0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content.Reset(content);
        scroll->viewport.Reset(viewport);
        scroll->vertical = false;
    }
    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheHiddenLength) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    // Half of the 1000 hidden units puts the content at -500; once it is 3000 wide, the same -500
    // is a quarter of 2000.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, -500.0f, 0.01f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    // a wider content at the same position keeps its left edge where it is
    content->sizeDelta.x = 3000;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    // the viewport clips the content
    Step();
    // SetUp adds no RectMask2D, so the scroll view itself must have put one on the viewport by the
    // end of a frame.
    EXPECT_NE(viewport->GetComponent<RectMask2D>(), nullptr);
}

TEST_F(ScrollTest, PositionsBeyondTheEndsByMovementType) {
    struct Case {
        ScrollRect::MovementType type;
        float at;       // right after setting 1.5
        float settled;  // a second later
    };
    const Case cases[] = {
        {ScrollRect::MovementType::Unrestricted, 1.5f, 1.5f},
        {ScrollRect::MovementType::Clamped, 1.0f, 1.0f},
        {ScrollRect::MovementType::Elastic, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each row needs a fresh scene, since the last one left the content displaced. SetUp
        // refills the fixture's pointers, and the framework's own TearDown pairs with the last
        // SetUp.
        TearDown();
        SetUp();
        // Set before the position, because Clamped limits the value as it is set, while Elastic
        // accepts 1.5 and pulls it back over the following frames.
        scroll->movementType = c.type;
        scroll->SetHorizontalNormalizedPosition(1.5f);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.at, 1e-3f);
        StepSeconds(1.0);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.settled, 1e-3f);
    }
}

TEST_F(ScrollTest, VelocityCarriesOnWithDecelerationEvenWhilePaused) {
    // Zero time scale stops scaled time, so the glide can only advance on unscaled time.
    world().time().timeScale = 0.0f;
    std::vector<Vector2> changes;
    scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
    scroll->SetVelocity({-500, 0});
    Step();
    float first = -content->anchoredPosition().x;
    // One frame at 60 per second; the tolerance covers the slowing within that frame.
    EXPECT_NEAR(first, 500.0f / 60.0f, 0.5f);
    StepSeconds(3.0);
    float later = -content->anchoredPosition().x;
    // v(t) = 500 * 0.135^t: the whole glide is 500 / -ln(0.135) = 249.6 units
    EXPECT_NEAR(later, 249.6f, 6.0f);
    EXPECT_GT(std::fabs(scroll->velocity().x), 0.0f);
    StepSeconds(5.0);
    // Exponential decay alone would leave about 0.00005 here, so the exact zero shows that a tiny
    // velocity is cut off.
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointer) {
    Screen::SetResolution(960, 540, false);  // half scale: 100 pixels are 200 units
    TearDown();
    Screen::SetResolution(960, 540, false);
    // Calling the engine fixture's SetUp directly skips the scene built by ScrollTest::SetUp; the
    // one below is made for the half-size screen.
    EngineFixture::SetUp();
    canvas = MakeCanvas("Canvas");
    view = MakeImage(canvas->gameObject(), "Scroll View", {0, 0}, {1000, 200})->rectTransform();
    content = MakeRect(view->gameObject(), "Content", {0, 0}, {2000, 200});
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    // Starting midway leaves 500 units of travel on either side, so neither end affects the drag.
    content->SetAnchoredPosition({-500, 0});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content.Reset(content);
    scroll->vertical = false;
    // Without this the content would glide on after the release and blur the exact result.
    scroll->inertia = false;

    hellas::test::InputScript input(world());
    input.Drag({480, 270}, {380, 270}, 5);
    // the drag begins 20 pixels in, past the threshold; the last 80 pixels move the content
    EXPECT_NEAR(content->anchoredPosition().x, -660.0f, 0.01f);
    // The last 80 pixels are 160 units, giving -660. No viewport is set, so the view's own 1000
    // units count as the window: 660 / 1000.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.66f, 1e-4f);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointer) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    hellas::test::InputScript input(world());
    input.MoveMouse({960, 540});
    Input::InjectScroll({0, -3});  // down the wheel: further along a horizontal strip
    input.Frames(1);
    float moved = -content->anchoredPosition().x;
    EXPECT_GT(moved, 0.0f);
    input.MoveMouse({100, 100});  // not over the view
    Input::InjectScroll({0, -3});
    input.Frames(1);
    EXPECT_FLOAT_EQ(-content->anchoredPosition().x, moved);
    // Fifty turns have to cover what is left of the 1000 hidden units, so a turn must move roughly
    // 20 units or more; further turns at the end must change nothing.
    for (int i = 0; i < 50; ++i) {
        input.MoveMouse({960, 540});
        Input::InjectScroll({0, -3});
        input.Frames(1);
    }
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);  // clamped at the end
}

// A list read from the top: the wheel turned down shows what lies below, turned up goes back.
TEST_F(ScrollTest, TheWheelTurnedDownBringsUpWhatLiesFurtherDownAList) {
    // Hung from the top edge, the content has y = 0 at the top of the list and a growing y as it
    // rises. The vertical normalized position runs the other way, from 1 at the top to 0 at the
    // bottom.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 2000};
    content->SetAnchoredPosition({0, 0});
    scroll->horizontal = false;
    scroll->vertical = true;
    // With inertia off, the change in a frame comes from the wheel alone.
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    hellas::test::InputScript input(world());
    input.MoveMouse({960, 540});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "at the top";
    Input::InjectScroll({0, -1});
    input.Frames(1);
    const float down = content->anchoredPosition().y;
    EXPECT_GT(down, 0.0f) << "the content rises";
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    Input::InjectScroll({0, 1});
    input.Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "and comes back down";
    Input::InjectScroll({0, 1});
    input.Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "no further than the top";
}

// Cells of 87 units, even and odd ones from two templates.
class Source : public IListViewDataSource {
public:
    // The fixture fills in both templates before the first reload; GetCellView relies on them.
    ListCellView* even = nullptr;
    ListCellView* odd = nullptr;
    int count = 20;
    int asked = 0;
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int) override { return 87.0f; }
    ListCellView* GetCellView(RecyclingListView& list, int dataIndex, int) override {
        ++asked;
        // The list hands back a spare copy of the chosen template or a new one. A reused cell
        // still carries its old name, hence the renaming on each request.
        ListCellView* c = list.GetCellView(dataIndex % 2 ? odd : even);
        c->gameObject()->SetName("Cell " + std::to_string(dataIndex));
        return c;
    }
};

class ListViewTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        // The height matches one cell and the width shows between three and four of them.
        view->sizeDelta = {300, 87};
        list = view->gameObject()->AddComponent<RecyclingListView>();
        list->scrollDirection = RecyclingListView::Direction::Horizontal;
        source.even = MakeTemplate("Even");
        source.odd = MakeTemplate("Odd");
        // The list is given a plain pointer to a fixture member. Tests change count, loop and
        // snapping first and then call ReloadData to apply them.
        list->SetDataSource(&source);
    }
    ListCellView* MakeTemplate(const std::string& name) {
        Image* img = MakeImage(content->gameObject(), name, {0, 0}, {87, 87});
        auto* cell = img->gameObject()->AddComponent<ListCellView>();
        // The identifier is what tells the copies of one template from those of the other when
        // cells are reused.
        cell->cellIdentifier = name;
        // Templates live inside the content, so they count among its children but must stay
        // inactive to remain unseen.
        img->gameObject()->SetActive(false);
        return cell;
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (ListCellView* c : list->activeCellViews()) out.push_back(c->dataIndex);
        return out;
    }
    RecyclingListView* list = nullptr;
    Source source;
};

TEST_F(ListViewTest, KeepsOnlyTheCellsInViewAndReusesThemPerTemplate) {
    list->ReloadData();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));  // 300 units show 3.4 cells
    EXPECT_NEAR(content->rect().width, 20 * 87.0f, 0.01f);
    // cells stand where the list puts them
    for (ListCellView* c : list->activeCellViews())
        EXPECT_NEAR(c->GetComponent<RectTransform>()->ScreenRect().xMin() - view->ScreenRect().xMin(), 87.0f * c->cellIndex,
                    0.01f);

    // The scroll size is 1740 - 300 = 1440, so the last stop is 1400: the window from 1400 to 1700
    // touches cells 16 to 19.
    for (float p = 0; p <= list->ScrollSize(); p += 50) list->SetScrollPosition(p);
    EXPECT_EQ(Shown(), (std::vector<int>{16, 17, 18, 19}));
    // the content holds the two templates and a handful of copies, not one per data item
    EXPECT_LE(content->gameObject()->childCount(), 2u + 6u);
    for (ListCellView* c : list->activeCellViews())
        EXPECT_EQ(c->cellIdentifier, c->dataIndex % 2 ? "Odd" : "Even");

    list->ReloadData();
    EXPECT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    list->ClearAll();
    EXPECT_TRUE(list->activeCellViews().empty());
    // Whatever children remain, templates included, must be inactive.
    for (std::size_t i = 0; i < content->gameObject()->childCount(); ++i)
        EXPECT_FALSE(content->gameObject()->GetChild(i)->activeSelf());
}

TEST_F(ListViewTest, LoopingScrollsOnForEver) {
    source.count = 5;
    list->loop = true;
    list->ReloadData();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    // a long push to the right keeps showing cells, wrapping the data
    scroll->SetVelocity({-3000, 0});
    for (int i = 0; i < 120; ++i) {
        Step();
        // An assertion that stops the test, so one bad frame does not repeat its failure for the
        // rest of the run.
        ASSERT_GE(list->activeCellViews().size(), 4u) << "frame " << i;
        // One round of data is 435 units. The position must be brought back by whole rounds to
        // stay between 217.5 and 1087.5, which leaves the same data in view and never reaches the
        // end of the content.
        EXPECT_GE(list->ScrollPosition(), 5 * 87.0f * 0.5f);
        EXPECT_LT(list->ScrollPosition(), 5 * 87.0f * 2.5f);
    }
    // In a loop cellIndex counts through the repeated rounds, while dataIndex wraps at 5.
    for (ListCellView* c : list->activeCellViews()) EXPECT_EQ(c->dataIndex, c->cellIndex % 5);
    // and backwards past the start
    list->SetScrollPosition(list->ScrollPosition() - 10 * 87.0f);
    EXPECT_GE(list->activeCellViews().size(), 4u);
    EXPECT_LE(list->activeCellViews().size(), 5u);  // 300 units can touch five cells
}

TEST_F(ListViewTest, SnapsToTheCellUnderTheWatchPoint) {
    source.count = 10;
    list->loop = true;
    list->snapping = true;
    list->ReloadData();
    std::vector<int> snapped;
    list->onSnapped.AddListener([&](int, int dataIndex) { snapped.push_back(dataIndex); });
    scroll->SetVelocity({-500, 0});
    StepSeconds(4.0);
    // Exactly one event: settling must not report the same cell again. The test stops here
    // otherwise, because snapped[0] is read below.
    ASSERT_EQ(snapped.size(), 1u);
    // the snapped cell's centre is at the view's centre
    ListCellView* hit = nullptr;
    // The view touches at most five of the ten cells, so a data index cannot appear twice among
    // the live ones even when looping.
    for (ListCellView* c : list->activeCellViews())
        if (c->dataIndex == snapped[0]) hit = c;
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->GetComponent<RectTransform>()->ScreenRect().center().x, view->ScreenRect().center().x, 0.5f);
    // Snapping must end at rest, or leftover velocity would carry the cell off centre again.
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

}  // namespace
