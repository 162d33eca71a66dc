/*
 * Checks buttons, toggles, toggle groups, sliders and raw pointer events, driven both by simulated
 * input and by calls from code. The fixture puts a 1920 x 1080 panel on a canvas, so a control
 * centred at {0, 0} is hit at screen point {960, 540}. InputScript feeds taps and drags through
 * the input layer, and the recorder and the toggle listeners append strings to one shared log
 * whose order the tests compare. Some changes must show at once, others only after a Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "harness/InputScript.h"
#include "UiFixture.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Points at the running fixture's log between SetUp and TearDown and is null otherwise.
// AddComponent is given no arguments, so the recorder reaches the log through this global.
std::vector<std::string>* g_events = nullptr;

// Writes every pointer event it gets as "<kind> x,y" (drag steps with their delta).
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
    HELLAS_COMPONENT(PointerRecorder)
public:
    Vector2 dragSum;
    void OnPointerDown(PointerEventData& d) override { Note("down", d.position); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d.position); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d.position); }
    void OnBeginDrag(PointerEventData& d) override {
        dragSum = {};
        Note("begin", d.position);
    }
    void OnDrag(PointerEventData& d) override {
        dragSum += d.delta;
        Note("drag", d.delta);
    }
    void OnEndDrag(PointerEventData& d) override { Note("end", d.position); }

private:
    void Note(const char* what, Vector2 p) {
        if (g_events)
            g_events->push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                                std::to_string(static_cast<int>(p.y)));
    }
};
HELLAS_REGISTER_COMPONENT(PointerRecorder, Component)

class ControlsTest : public hellas::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_events = &events;
        canvas = MakeCanvas("Canvas");
        panel = MakeRect(canvas->gameObject(), "PanelHome", {0, 0}, {1920, 1080});
    }
    void TearDown() override {
        // Cleared before the base takes the scene down, so a recorder that gets an event during
        // teardown finds null and writes nothing.
        g_events = nullptr;
        UiFixture::TearDown();
    }
    Button* MakeButton(const std::string& name, Vector2 centre) {
        Image* img = MakeImage(panel->gameObject(), name, centre, {200, 80});
        return img->gameObject()->AddComponent<Button>();
    }
    Toggle* MakeToggle(const std::string& name, Vector2 centre, ToggleGroup* group, bool on) {
        Image* img = MakeImage(panel->gameObject(), name, centre, {80, 80});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        // Value, group, listener, in this order: the starting value and what joining the group
        // does to this toggle stay out of the log, while toggles made earlier already have
        // listeners and do log.
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        t->onValueChanged.AddListener([this, name](bool v) { events.push_back(name + (v ? ":on" : ":off")); });
        return t;
    }

    Log events;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(ControlsTest, ScriptedClickOnAButtonPathRunsItsListenersOnce) {
    Button* fight = MakeButton("Button - Fight", {300, -200});
    int clicks = 0;
    fight->onClick.AddListener([&] { ++clicks; });
    hellas::test::InputScript input(world());
    ASSERT_TRUE(input.Click("Canvas/PanelHome/Button - Fight"));
    EXPECT_EQ(clicks, 1);
    input.Frames(3);
    EXPECT_EQ(clicks, 1);  // nothing more after the release

    // the synthetic click does what a real one does
    fight->Press();
    EXPECT_EQ(clicks, 2);

    // The click below still reports true with no listeners left: the result tells that the button
    // was reached, not that something ran.
    fight->onClick.RemoveAllListeners();
    ASSERT_TRUE(input.Click("Canvas/PanelHome/Button - Fight"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AButtonThatCannotBeUsedDoesNotClick) {
    struct Case {
        const char* what;
        std::function<void(Button*)> change;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"usable", [](Button*) {}, 1},
        {"not interactable", [](Button* b) { b->SetInteractable(false); }, 0},
        {"group not interactable", [this](Button*) { panel->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0},
        {"component off", [](Button* b) { b->SetEnabled(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh scene, since its change is not undone. Calling the pair in this
        // order keeps it balanced with the SetUp and TearDown that gtest makes around the test.
        TearDown();
        SetUp();
        Button* b = MakeButton("B", {0, 0});
        int clicks = 0;
        b->onClick.AddListener([&] { ++clicks; });
        c.change(b);
        hellas::test::InputScript input(world());
        input.Tap({960, 540});
        b->Press();
        // A usable button counts 1 for the tap and 1 for Press, 2 in all; an unusable one must
        // refuse both, the call from code included.
        EXPECT_EQ(clicks, 2 * c.clicks);
    }
}

TEST_F(ControlsTest, DisabledColourTintsTheTargetGraphic) {
    Button* b = MakeButton("B", {0, 0});
    b->colors.normalColor = Color(1, 1, 1, 1);
    b->colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.4f);
    Image* target = b->GetComponent<Image>();
    Step();
    EXPECT_EQ(target->tint, b->colors.normalColor);
    b->SetInteractable(false);
    EXPECT_EQ(target->tint, b->colors.disabledColor);
    EXPECT_EQ(target->color, Color::white);  // its own colour is left alone
    // Made usable again first, so that the disabled tint seen next comes from the group alone. The
    // group's field is a plain write, which the button picks up during the following step.
    b->SetInteractable(true);
    panel->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Step();
    EXPECT_EQ(target->tint, b->colors.disabledColor);
}

// A button keeps the canvas groups it found above it until the hierarchy changes; their fields
// are read each time. Each step is asked once before the next change, so a kept list that is not
// dropped shows.
TEST_F(ControlsTest, KeptCanvasGroupsFollowTheHierarchy) {
    Button* b = MakeButton("B", {0, 0});
    CanvasGroup* panelGroup = nullptr;
    CanvasGroup* own = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool usable;
    };
    // The steps run in order on one scene and build on each other: panelGroup and own are set by
    // the steps that add the groups and used by later ones, so a row cannot be moved or dropped
    // alone.
    const Case cases[] = {
        {"no group", [] {}, true},
        {"a closed group on the panel", [&] { (panelGroup = panel->gameObject()->AddComponent<CanvasGroup>())->interactable = false; }, false},
        {"the group opened", [&] { panelGroup->interactable = true; }, true},
        {"closed and switched off", [&] { panelGroup->interactable = false; panelGroup->SetEnabled(false); }, true},
        {"switched on again", [&] { panelGroup->SetEnabled(true); }, false},
        {"its own group ignores the panel's", [&] { (own = b->gameObject()->AddComponent<CanvasGroup>())->ignoreParentGroups = true; }, true},
        {"its own group destroyed", [&] { GameObject::DestroyImmediate(own); }, false},
        {"moved out of the panel", [&] { b->gameObject()->SetParent(canvas->gameObject()); }, true},
        {"moved back", [&] { b->gameObject()->SetParent(panel->gameObject()); }, false},
        {"the panel's group destroyed", [&] { GameObject::DestroyImmediate(panelGroup); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(b->IsInteractable(), c.usable);
        EXPECT_EQ(CanvasGroup::Effective(b->gameObject()).interactable, c.usable);
    }
}

TEST_F(ControlsTest, AnOverlayCatchesTheTapButTheSyntheticClickReachesTheButton) {
    Button* b = MakeButton("B", {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Image* overlay = MakeImage(canvas->gameObject(), "Overlay", {0, 0}, {1920, 1080}, Color(0, 0, 0, 0.5f));
    hellas::test::InputScript input(world());
    input.Tap({960, 540});
    EXPECT_EQ(clicks, 0);
    // Click is handed the object itself, so what lies over it on the screen does not matter.
    EventSystem::Current().Click(b->gameObject());
    EXPECT_EQ(clicks, 1);
    overlay->raycastTarget = false;  // the overlay stops catching input
    input.Tap({960, 540});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, PointerEventsCarryScreenPositions) {
    RectTransform* area = MakeImage(panel->gameObject(), "Area", {0, 0}, {800, 600})->rectTransform();
    auto* rec = area->gameObject()->AddComponent<PointerRecorder>();
    hellas::test::InputScript input(world());

    input.Tap({900, 500});
    EXPECT_EQ(events, (Log{"down 900,500", "up 900,500", "click 900,500"}));
    events.clear();

    // a move under the threshold is still a click
    Input::InjectMousePosition({900, 500});
    Input::InjectMouseButton(0, true);
    input.Frames(1);
    // 5 pixels stay under the drag threshold, while the 10-pixel steps of the next test pass it.
    // The press and the release each log their own position, 900 and 905.
    input.MoveMouse({905, 500});
    input.Frames(1);
    Input::InjectMouseButton(0, false);
    input.Frames(1);
    EXPECT_EQ(events, (Log{"down 900,500", "up 905,500", "click 905,500"}));
    events.clear();

    // 200 pixels in 10 steps are 20 each. The first step crosses the threshold at x = 720 and
    // gives both the begin and a drag of 20, so no distance is lost and the deltas sum to 200.
    input.Drag({700, 400}, {900, 400}, 10);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "down 700,400");
    EXPECT_EQ(events[1], "begin 720,400");
    EXPECT_EQ(events[2], "drag 20,0");
    // the dragged object took the press too, so the release over it still clicks
    EXPECT_EQ(Log(events.end() - 3, events.end()), (Log{"up 900,400", "click 900,400", "end 900,400"}));
    EXPECT_FLOAT_EQ(rec->dragSum.x, 200.0f);  // every step of the way, the last one included
}

TEST_F(ControlsTest, DraggingAwayFromAButtonInsideADragAreaCancelsItsClick) {
    RectTransform* area = MakeImage(panel->gameObject(), "Area", {0, 0}, {800, 600})->rectTransform();
    area->gameObject()->AddComponent<PointerRecorder>();
    Image* img = MakeImage(area->gameObject(), "Button", {0, 0}, {200, 200});
    auto* b = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    hellas::test::InputScript input(world());
    // The button takes the press, which is why the area's log starts without a "down"; the drag
    // goes to the parent that handles it. The pointer ends at x = 1000, still over the button (860
    // to 1060), so it is the drag and not the position that cancels the click.
    input.Drag({960, 540}, {1000, 540}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.front(), "begin 970,540");  // the area takes the drag
    input.Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupRunsTheOldHandlerBeforeTheNewOne) {
    auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-200, 0}, group, true);
    Toggle* b = MakeToggle("B", {0, 0}, group, false);
    Toggle* c = MakeToggle("C", {200, 0}, group, false);
    Step();
    EXPECT_TRUE(events.empty());

    b->SetIsOn(true);
    EXPECT_EQ(events, (Log{"A:off", "B:on"}));
    events.clear();
    b->SetIsOn(true);  // no change, no call
    EXPECT_TRUE(events.empty());

    hellas::test::InputScript input(world());
    input.Tap({960 + 200, 540});  // a click on C
    EXPECT_EQ(events, (Log{"B:off", "C:on"}));
    events.clear();
    input.Tap({960 + 200, 540});  // the one that is on cannot switch off
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(c->isOn());
    c->SetIsOn(false);
    EXPECT_TRUE(c->isOn());
    EXPECT_TRUE(events.empty());

    // With this set the group may be left with none on, so the same tap that did nothing above now
    // switches C off.
    group->allowSwitchOff = true;
    input.Tap({960 + 200, 540});
    EXPECT_EQ(events, (Log{"C:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(a->isOn());
}

TEST_F(ControlsTest, ToggleGroupStartsWithExactlyOneOn) {
    auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-200, 0}, group, false);
    Toggle* b = MakeToggle("B", {0, 0}, group, false);
    // With none on, the group switches on the first toggle during this step and notifies, which is
    // the "A:on" checked at the end.
    Step();
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());

    // a toggle that joins switched on takes over
    Toggle* c = MakeToggle("C", {200, 0}, group, true);
    EXPECT_TRUE(c->isOn());
    EXPECT_FALSE(a->isOn());
    // C has no entry: it was switched on before its listener was added.
    EXPECT_EQ(events, (Log{"A:on", "A:off"}));
}

TEST_F(ControlsTest, ToggleCheckMarkFollowsTheValue) {
    Toggle* t = MakeToggle("T", {0, 0}, nullptr, false);
    Image* mark = MakeImage(t->gameObject(), "Checkmark", {0, 0}, {40, 40});
    t->graphic.Reset(mark);
    t->SetIsOn(true);
    EXPECT_EQ(mark->visibility, 1.0f);
    t->SetIsOn(false);
    EXPECT_EQ(mark->visibility, 0.0f);
    EXPECT_EQ(events, (Log{"T:on", "T:off"}));
}

TEST_F(ControlsTest, SliderValueFillAndDrag) {
    RectTransform* track = MakeRect(panel->gameObject(), "Slider", {0, 0}, {400, 40});
    // Gives the track a graphic to hit: at value 3 the fill covers only x 760 to 880, and the
    // press further down lands at 1060.
    Image* bg = track->gameObject()->AddComponent<Image>();
    (void)bg;
    RectTransform* area = MakeRect(track->gameObject(), "Fill Area", {0, 0}, {0, 0});
    // Anchors at opposite corners with zero size make the area as large as the track, so the
    // fill's anchorMax.x is directly the filled share.
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    RectTransform* fill = MakeImage(area->gameObject(), "Fill", {0, 0}, {0, 0})->rectTransform();
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect.Reset(fill);
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    struct Case {
        float set;
        float expected;
    };
    // In the range of 0 to 1 the value and the fill's right anchor are the same number; 2 is held
    // to 1 and -1 to 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected);
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.expected);
    }
    s->SetValue(0.0f);  // unchanged: no call
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_NEAR(fill->ScreenRect().width, 200.0f, 0.01f);

    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    values.clear();

    // pressing at three quarters of the track and dragging to the end
    hellas::test::InputScript input(world());
    // The track spans x 760 to 1160, so the press at 1060 is (1060 - 760) / 400 = 0.75 of it: 7.5
    // in the range 0 to 10, rounded to 8. The first drag step, at 1110, would give 9, so the 8
    // shows that the press alone sets the value. The end at 1260 lies past the track and is held
    // to 10.
    input.Drag({960 + 100, 540}, {960 + 300, 540}, 4);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.front(), 8.0f);  // 7.5 rounded
    EXPECT_FLOAT_EQ(s->value(), 10.0f);
}

}  // namespace
