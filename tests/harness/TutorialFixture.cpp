/*
 * Sets up a small world for tutorial tests: its own texts and scenes in a temporary folder, a step
 * list placed in the loader's cache, and a runner wired by hand to the parts it drives. A test
 * usually serves its steps, calls MakeRunner, then StartAt and UntilShown, and from there taps the
 * frame and reads the checkpoint. The record, the object cache and the pending saves outlive a
 * scene, so SetUp and TearDown both clear what they can of them.
 */
#include "harness/TutorialFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Serializer.h"
#include "engine/tween/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/AutoSaveData.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/online/GameAnalytics.h"
#include "harness/CachedAsset.h"

namespace hellas::test {

namespace {

engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, engine::Vector2 size) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    auto* r = g->AddComponent<engine::RectTransform>();
    r->sizeDelta = size;
    return r;
}

// Anchors at opposite corners with no extra size make the rectangle as large as its parent,
// whatever the resolution.
void FullScreen(engine::RectTransform* r) {
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
}

engine::ClipTrack Track(engine::ClipTrack::Property property, engine::Vector3 from, engine::Vector3 to,
                        float duration, int loops = 1) {
    engine::ClipTrack t;
    t.property = property;
    t.from = from;
    t.to = to;
    t.duration = duration;
    t.loops = loops;
    // Yoyo matters only when a track repeats: a single loop runs from start to end and stops,
    // while an endless one goes there and back.
    t.loopType = engine::LoopType::Yoyo;
    return t;
}

engine::AnimClip Clip(const std::string& name, engine::ClipTrack track) {
    engine::AnimClip c;
    c.name = name;
    c.tracks.push_back(track);
    return c;
}

}  // namespace

void TutorialFixture::SetUp() {
    EngineFixture::SetUp();
    Log::isShowLog = true;
    GameAnalytics::Instance().canLogEvent = true;
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    // A new player's record reads the game's unit templates; the lessons need none of them.
    DataUtility::RoammingData();
    // Drops the templates that reading the record has just cached, so nothing from the game's own
    // resources is left when the fixture's folder takes over.
    BaseData::Instance().objectDataCache.ClearCache();
    res.Write("Localization/en.json", R"({"language": "English", "code": "en", "terms": {
        "TUT_STEP_1": "Lesson 1", "TUT_STEP_2": "Lesson 2", "TUT_STEP_3": "Lesson 3"}})");
    res.Write("BuildSettings.json", R"({"scenes": ["Lessons", "Next"]})");
    // Both scenes hold the same two services, so a test that moves on to "Next" still has a bus
    // and a save queue there.
    const char* services = R"({"objects": [
        {"name": "EventDispatcher", "components": [{"$type": "EventDispatcher"}]},
        {"name": "AutoSaveData", "components": [{"$type": "AutoSaveData"}]}]})";
    res.Write("Scenes/Lessons.scene", services);
    res.Write("Scenes/Next.scene", services);
    UseResources(res.path());
    ASSERT_TRUE(LoadScene("Lessons")) << engine::SceneManager::LastError();
    input = std::make_unique<InputScript>(world(), fixedDt);
}

void TutorialFixture::TearDown() {
    // The script was built on this world, so it goes before the base fixture takes the world down.
    input.reset();
    // Queued saves are dropped first and only then are the running writes waited for; in the other
    // order a queued save could still start after the wait.
    if (AutoSaveData* pending = AutoSaveData::Instance()) pending->ClearStack();
    DataUtility::FinishWrites();
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    EngineFixture::TearDown();
}

TutorialStep TutorialFixture::Lesson(const std::string& targetName, bool isCheckpoint) {
    TutorialStep s;
    s.description = "lesson on " + targetName;
    s.targetButton = targetName;
    s.isCheckpoint = isCheckpoint;
    return s;
}

void ServeTutorialSteps(std::vector<TutorialStep> steps) {
    // The list goes into the loader's cache under the name the game's own steps are loaded by, so
    // the runner finds it there. Serve it after SetUp, which empties that cache.
    auto data = std::make_shared<TutorialScriptableObject>();
    data->steps = std::move(steps);
    ServeCached("TutorialStepsData", data);
}

// Removes this one entry and leaves the other cached objects alone; it does nothing when no list
// was served.
void ForgetTutorialSteps() { BaseData::Instance().objectDataCache.mapObjectCache.erase("TutorialStepsData"); }

void TutorialFixture::MakeRunner() {
    using P = engine::ClipTrack::Property;
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::Canvas>();
    FullScreen(screen->AddComponent<engine::RectTransform>());
    engine::RectTransform* button = Rect(screen, "Target", {100, 60});
    // Both anchors sit on the parent's lower left corner, so the position below is measured from
    // there and the button keeps its fixed size.
    button->anchorMin = button->anchorMax = {0, 0};
    button->SetAnchoredPosition({400, 300});
    button->gameObject()->AddComponent<engine::Image>();
    button->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([this] { ++targetClicks; });
    target = button->gameObject();

    engine::GameObject* root = engine::GameObject::Create("Tutorial");
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Sorted above the screen's canvas, which keeps its default order, so the overlay lies over
    // the target button.
    canvas->sortingOrder = 150;
    FullScreen(root->AddComponent<engine::RectTransform>());
    runner = root->AddComponent<Tutorial>();

    engine::RectTransform* overlay = Rect(root, "Overlay", {0, 0});
    FullScreen(overlay);
    runner->overlay.Reset(overlay->gameObject());
    runner->overlayImage.Reset(overlay->gameObject()->AddComponent<engine::Image>());

    engine::RectTransform* frame = Rect(root, "Frame", {333, 333});
    frame->gameObject()->AddComponent<engine::Image>();
    frame->gameObject()->AddComponent<engine::Button>();
    auto* appear = frame->gameObject()->AddComponent<engine::ClipPlayer>();
    appear->clips.push_back(Clip("Appear", Track(P::Scale, {1.3f, 1.3f, 1}, {1, 1, 1}, FrameAppearSeconds)));
    // Plays whenever the frame is enabled, shrinking it from 1.3 to its full size of 1. UntilShown
    // allows for this time before a test taps.
    appear->playOnEnable = "Appear";
    runner->background.Reset(frame);

    engine::RectTransform* arrow = Rect(root, "Arrow", {120, 60});
    Rect(arrow->gameObject(), "Image", {120, 60})->gameObject()->AddComponent<engine::Image>();
    auto* arrowClips = arrow->gameObject()->AddComponent<engine::ClipPlayer>();
    for (const char* style : {"TutorialArrow_Default", "TutorialArrow_SideSwipes"}) {
        engine::AnimClip bob = Clip(style, Track(P::Position, {0, 0, 0}, {20, 0, 0}, 0.4f, -1));
        // The clip moves the child image, not the arrow itself, so the bobbing does not overwrite
        // the place the runner gives the arrow. One trip of 20 units and back takes 0.8 seconds.
        bob.tracks[0].path = "Image";
        arrowClips->clips.push_back(bob);
    }
    runner->arrow.Reset(arrow);

    engine::RectTransform* body = Rect(root, "Body", {600, 200});
    Rect(body->gameObject(), "Hint 1", {10, 10});
    Rect(body->gameObject(), "Hint 2", {10, 10});
    engine::RectTransform* text = Rect(body->gameObject(), "Text", {560, 160});
    runner->textBody.Reset(text->gameObject()->AddComponent<engine::Text>());
    auto* bodyClips = body->gameObject()->AddComponent<engine::ClipPlayer>();
    bodyClips->clips.push_back(Clip("TutorialBody_AppearLeft", Track(P::Scale, {0, 0, 1}, {1, 1, 1}, 0.2f)));
    bodyClips->clips.push_back(Clip("TutorialBody_AppearRight", Track(P::Scale, {0, 0, 1}, {1, 1, 1}, 0.2f)));
    runner->bodyPart.Reset(body);

    runner->leftHandThumb.Reset(Rect(root, "Hand", {80, 80})->gameObject());
    // The parts are hidden only once they are all wired, and the root stays active so the runner
    // can work and bring them up itself.
    for (engine::GameObject* part : {overlay->gameObject(), frame->gameObject(), arrow->gameObject(),
                                     body->gameObject(), runner->leftHandThumb.Get()})
        part->SetActive(false);
}

void TutorialFixture::StartAt(int checkpoint) {
    // The checkpoint has to be in the record before the reload, which picks the starting step from
    // it. MakeRunner must have run first, since the runner is null until then.
    DataUtility::RoammingData().SetCompleteTutorial(checkpoint);
    runner->ReloadTutorial();
}

void TutorialFixture::UntilShown() {
    for (int i = 0; i < 600 && !Tutorial::IsDoing(); ++i) input->Frames(1);
    ASSERT_TRUE(Tutorial::IsDoing()) << "no step came up";
    // Covers a quarter second and then the frame's clip, 0.5 seconds in all; the two spare frames
    // make up for the rounding down. With a step of 1/64 second that is 32 + 2 = 34 frames.
    input->Frames(static_cast<int>((0.25f + FrameAppearSeconds) / fixedDt) + 2);
}

engine::Vector2 TutorialFixture::FramePoint() const {
    engine::GameObject* frame = runner->background->gameObject();
    // A step may leave the frame hidden, and the tap then goes to the overlay. If neither gives a
    // screen point, a default vector is returned rather than a failure.
    engine::GameObject* tapped = frame->activeInHierarchy() ? frame : runner->overlay.Get();
    return engine::EventSystem::ScreenPointOf(*tapped).value_or(engine::Vector2{});
}

void TutorialFixture::TapFrame() { input->Tap(FramePoint()); }

engine::Vector2 TutorialFixture::TargetPoint() const {
    return engine::EventSystem::ScreenPointOf(*target).value_or(engine::Vector2{});
}

bool TutorialFixture::Shown(const std::string& path) const {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}

int TutorialFixture::Checkpoint() const { return DataUtility::RoammingData().tutorialCheckpoint; }

int TutorialFixture::SavedCheckpoint() const {
    // Waits for the writes first, or the file could still hold the earlier checkpoint. Reading the
    // file shows what was really saved, where Checkpoint reads the record in memory. A file
    // without the field also gives -1.
    DataUtility::FinishWrites();
    std::string text;
    if (!engine::FileSystem::ReadAllText(DataUtility::RoammingDataPath(), text)) return -1;
    return engine::Json::parse(text).value("tutorialCheckpoint", -1);
}

}  // namespace hellas::test
