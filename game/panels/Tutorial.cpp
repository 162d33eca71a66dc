/*
 * Runs the tutorial as one long routine that goes through the loaded steps in order, from the
 * saved checkpoint on. For each step IEStart waits for its conditions, switches the overlay on,
 * starts a second routine and then sleeps until the overlay is off again. That second routine,
 * BgFollowTarget or the rules' joystick step, keeps the parts in place and ends the step, so the
 * overlay's active flag is the signal between the two. ReloadTutorial and Restart must stop both
 * before a new IEStart begins, or two runs would share the same overlay.
 */
#include "game/panels/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/ObjectPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/ClipPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/ITutorialRules.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(Tutorial, engine::Component)

namespace {

constexpr const char* kAnywhere = "ANYWHERE";
constexpr const char* kSwipe = "SWIPE_SCREEN_SIDEWAYS";
constexpr const char* kJoystick = "MOVE_GAMEPAD_JOYSTICK";

bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

void Switch(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

template <class T>
void Switch(const engine::Handle<T>& h, bool on) {
    if (T* t = h.Get()) Switch(t->gameObject(), on);
}

// Moves a UI element through its layout, so the next layout pass keeps it where it was put.
void PlaceLocal(engine::RectTransform& r, engine::Vector2 local) {
    // Reading the anchored position first brings the local position up to date. The anchored
    // position is then shifted by the difference: with the element at local x 10 and 40 wanted, it
    // grows by 30.
    const engine::Vector2 anchored = r.anchoredPosition();
    const engine::Vector3& now = r.transform().localPosition();
    r.SetAnchoredPosition(anchored + engine::Vector2{local.x - now.x, local.y - now.y});
}

void PlaceWorld(engine::RectTransform& r, const engine::Vector3& world) {
    r.anchoredPosition();  // lays the parents out first
    const engine::Transform* parent = r.transform().parent();
    // An element without a parent has its world position as its local one.
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    PlaceLocal(r, {local.x, local.y});
}

// The result is the tail of a clip name in ShowArrow; a value outside the enum also gives
// "Default".
std::string ArrowStyleName(TutorialArrowStyle style) {
    switch (style) {
        case TutorialArrowStyle::SideSwipes: return "SideSwipes";
        case TutorialArrowStyle::Default: break;
    }
    return "Default";
}

}  // namespace

void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& t) {
    t.Field("textBody", &Tutorial::textBody)
        .Field("bodyPart", &Tutorial::bodyPart)
        .Field("arrow", &Tutorial::arrow)
        .Field("background", &Tutorial::background)
        .Field("overlay", &Tutorial::overlay)
        .Field("overlayImage", &Tutorial::overlayImage)
        .Field("arrowAngleOffset", &Tutorial::arrowAngleOffset)
        .Field("cinematic", &Tutorial::cinematic)
        .Field("leftHandThumb", &Tutorial::leftHandThumb);
}

Tutorial* Tutorial::Instance() {
    if (!instance_) {
        if (engine::World* world = engine::World::CurrentOrNull()) instance_.Reset(world->FindObjectOfType<Tutorial>());
    }
    return instance_.Get();
}

// Reads the overlay's own flag, not the one in the hierarchy, so switching off a parent does not
// change the answer.
bool Tutorial::IsDoing() {
    Tutorial* t = Instance();
    const engine::GameObject* o = t ? t->overlay.Get() : nullptr;
    return o && o->activeSelf();
}

void Tutorial::Awake() {
    // The runner survives scene loads, so a scene that holds another one would give two; the
    // newcomer destroys itself and returns before it touches the shared handle. Instance may have
    // cached this very object before its Awake, hence the comparison with this.
    if (instance_ && instance_.Get() != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// Stopping all coroutines also ends the follow routine and a camera glide started on this object.
// The battle is released only when a step here paused it, so a pause set by someone else stays.
void Tutorial::StopSteps() {
    StopAllCoroutines();
    if (pausedBattle_) SetBattlePaused(false);
}

void Tutorial::ReloadTutorial() {
    StopSteps();
    // Switched off by Restart: its DelayedStart starts the steps.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(IEStart());
}

void Tutorial::Restart() {
    StopSteps();
    // Drops a start still pending, so two calls within a second lead to one start. The new one is
    // scheduled to fire while the object is off, since DelayedStart is what switches it on.
    CancelInvoke(&Tutorial::DelayedStart);
    Invoke(&Tutorial::DelayedStart, 1.0f);
    gameObject()->SetActive(false);
}

void Tutorial::DelayedStart() {
    // The object must be active before the routine is started on it.
    gameObject()->SetActive(true);
    StartCoroutine(IEStart());
}

bool Tutorial::IsMouseOver(const engine::GameObject* target) {
    if (!target) return false;
    for (const engine::RaycastResult& hit : engine::EventSystem::Current().RaycastAll(engine::Input::mousePosition()))
        if (hit.gameObject == target) return true;
    return false;
}

void Tutorial::MoveCameraToZone(float zone) {
    if (ITutorialRules* rules = ITutorialRules::Current()) StartCoroutine(rules->MoveCameraToZone(*this, zone));
}

// The flag is kept even when there are no units or effects to pause; StopSteps reads it to know
// whether a pause has to be lifted.
void Tutorial::SetBattlePaused(bool paused) {
    pausedBattle_ = paused;
    if (UnitManager* units = UnitManager::Instance()) units->SetPause(paused);
    if (VisualFXManager* effects = VisualFXManager::Instance()) effects->SetPause(paused);
}

void Tutorial::HideParts() {
    Switch(bodyPart, false);
    Switch(background, false);
    Switch(arrow, false);
    Switch(leftHandThumb.Get(), false);
}

engine::Routine Tutorial::IEStart() {
    tutData = BaseData::Instance().GetDataFromResources<TutorialScriptableObject>(
        PathObjectConstants::GetTutorialData(), true);
    if (!tutData) {
        Log::Error("[Tutorial] No \"" + PathObjectConstants::GetTutorialData() + "\": the tutorial does not run");
        co_return;
    }
    if (!overlay) {
        Log::Error("[Tutorial] " + gameObject()->name() + " has no overlay: the tutorial does not run");
        co_return;
    }
    engine::GameObject* frame = background ? background->gameObject() : nullptr;
    // Inactive children are searched too, because the frame is hidden between steps.
    bgButton.Reset(frame ? frame->GetComponentInChildren<engine::Button>(true) : nullptr);
    Switch(overlay.Get(), false);
    HideParts();
    // Otherwise the frame would go on following a troop chosen by the run before.
    tempFocusingTroop.Reset();
    // A joystick step cut short by a reload or a scene load left the overlay letting input
    // through; every later step must block again.
    if (engine::Image* image = overlayImage.Get()) image->raycastTarget = true;

    if (cinematic) {
        // A cinematic that is hidden or already destroyed counts as over, so the steps start at
        // once.
        std::function<bool()> intro = [this] { return Shown(cinematic.Get()); };
        co_await engine::WaitWhile(intro);
    }

    // The checkpoint is the index of the first step still to do. One at or past the number of
    // steps leaves the loop without a pass, and nothing is shown.
    std::int32_t saved = DataUtility::RoammingData().tutorialCheckpoint;
    if (saved < 0) {
        Log::Warning("[Tutorial] The saved checkpoint " + std::to_string(saved) + " is below 0: starting from 0");
        saved = 0;
    }
    const int count = static_cast<int>(tutData->steps.size());
    for (int i = saved; i < count; ++i) {
        // A copy: the rules' routines hold it for the whole step.
        const TutorialStep step = tutData->steps[static_cast<std::size_t>(i)];
        co_await engine::WaitForSeconds(step.delayedAwake);

        if (ITutorialRules* rules = ITutorialRules::Current(); rules && rules->InMenuScene()) {
            // The rules are fetched anew at each check, because they may change while the routine
            // waits; once there are none, the wait ends.
            std::function<bool()> covered = [] {
                ITutorialRules* r = ITutorialRules::Current();
                return r && r->MenuCovered();
            };
            co_await engine::WaitWhile(covered);
        }

        const std::string head = "<b>STEP " + std::to_string(i) + " </b> - " + step.description;
        if (!step.awakeCondition.empty()) {
            Log::Info(head + "\n<b>Waiting for awake condition: </b>" + step.awakeCondition);
            if (ITutorialRules* rules = ITutorialRules::Current()) co_await rules->AwaitCondition(*this, step);
        }

        // The object has to be seen active and, after that, inactive. One that is hidden from the
        // start does not count as done: found hidden, shown in a later frame and hidden again
        // after that, it ends the wait only at the last change.
        if (!step.waitPriorityObj.empty()) {
            Log::Info(head + "\n<b>Waiting until priority object done: </b>" + step.waitPriorityObj);
            engine::Handle<engine::GameObject> held;
            bool seenShown = false;
            bool seenHidden = false;
            for (;;) {
                // The path is searched each frame until something is found, and again if the found
                // object is destroyed. Its state is first read in the frame after it was found.
                if (!held) held.Reset(engine::FindByPath(engine::World::Current(), step.waitPriorityObj));
                else if (held->activeInHierarchy()) seenShown = true;
                else if (seenShown) seenHidden = true;
                if (seenShown && seenHidden) break;
                co_await engine::NextFrame();
            }
        }

        // The overlay goes on before the delay, so input is already blocked while the step's parts
        // are still to come.
        Switch(overlay.Get(), true);
        co_await engine::WaitForSeconds(step.delayedAppear);
        if (step.isPauseGame) SetBattlePaused(true);

        ITutorialRules* rules = ITutorialRules::Current();
        // One of these routines has to switch the overlay off, or the step would not end. Without
        // rules a joystick step falls back to counting taps.
        if (step.targetButton == kJoystick && rules) StartCoroutine(rules->RunJoystickStep(*this, step));
        else StartCoroutine(BgFollowTarget(step));
        // These three names stand for gestures, not scene objects, so there is nothing to frame.
        // With the frame hidden, CountsTap takes the whole overlay as the tap area.
        if (step.targetButton != kAnywhere && step.targetButton != kSwipe && step.targetButton != kJoystick)
            Switch(background, true);

        // The follow routine is already placing body and arrow during this wait, so they appear in
        // their right places. A tap may end the step in this time too; the wait below then passes
        // at once and HideParts clears what was just shown.
        co_await engine::WaitForSeconds(0.25);
        ShowBody(step, i);
        // A swipe gets an arrow though it has no frame.
        if (step.targetButton != kAnywhere && step.targetButton != kJoystick) ShowArrow(step);

        std::function<bool()> shown = [this] { return Shown(overlay.Get()); };
        co_await engine::WaitWhile(shown);

        if (step.isPauseGame) SetBattlePaused(false);
        HideParts();
        if (step.isCheckpoint) {
            // Stores the next step's index: finishing step 4 saves 5. Steps without a checkpoint
            // are repeated after a reload, from the last saved index on.
            DataUtility::RoammingData().SetCompleteTutorial(i + 1);
            DataUtility::RequestSaveRoamingData(true);
            co_await engine::WaitForEndOfFrame();
        }
        // Sent once step 0 is finished, not when it appears.
        if (i == 0) GameAnalytics::Instance().TutorialBegin();
        else if (i + 1 == count) GameAnalytics::Instance().TutorialComplete();
    }
}

void Tutorial::ShowBody(const TutorialStep& step, int index) {
    // Text keys count from 1 while steps count from 0: step 0 reads "TUT_STEP_1".
    if (engine::Text* text = textBody.Get()) text->text = GameLocalize::GetText("TUT_STEP_" + std::to_string(index + 1));
    engine::RectTransform* body = bodyPart.Get();
    if (!body) return;
    engine::GameObject* g = body->gameObject();
    // The smaller of 2 and the child count keeps the loop in range for a body with fewer children.
    for (std::size_t c = 0; c < std::min<std::size_t>(2, g->childCount()); ++c) g->GetChild(c)->SetActive(false);
    g->SetActive(true);
    // Played after the body is active, with the clip for the side it stands on: a negative x comes
    // in from the left, 0 and above from the right.
    if (auto* clips = g->GetComponent<engine::ClipPlayer>())
        clips->Play(step.bodyPosition.x < 0.0f ? "TutorialBody_AppearLeft" : "TutorialBody_AppearRight");
}

void Tutorial::ShowArrow(const TutorialStep& step) {
    engine::RectTransform* a = arrow.Get();
    if (!a) return;
    engine::GameObject* g = a->gameObject();
    if (auto* image = g->GetComponentInChildren<engine::Image>(true)) image->color = engine::Color::white;
    g->SetActive(true);
    if (auto* clips = g->GetComponent<engine::ClipPlayer>()) clips->Play("TutorialArrow_" + ArrowStyleName(step.arrowStyle));
}

// Runs each frame, so the parts follow a moving target. A focused troop goes before the scene
// object; with neither, the runner's own position is the anchor. The frame is placed first because
// the arrow is set around it.
void Tutorial::PlaceParts(const TutorialStep& step, engine::GameObject* target) {
    // The runner's own rectangle is laid out on first use: a canvas covers the screen.
    if (auto* own = GetComponent<engine::RectTransform>()) own->Sync();
    engine::Vector3 anchor = transform().position();
    if (engine::Component* troop = tempFocusingTroop.Get()) {
        if (engine::Camera* camera = engine::Camera::main())
            anchor = camera->WorldToScreenPoint(troop->transform().position());
        // The z of a screen point is its depth from the camera, which has no meaning for a UI
        // position.
        anchor.z = 0.0f;
    } else if (target) {
        // A rect's Transform follows its layout only once synced (a scrolled map's stage, say).
        if (auto* rect = target->GetComponent<engine::RectTransform>()) rect->Sync();
        anchor = target->transform().position();
    }
    engine::RectTransform* frame = background.Get();
    if (frame) {
        // The offsets are in the canvas's reference units, like the frame's size.
        const engine::Canvas* canvas = frame->GetComponentInParent<engine::Canvas>();
        // At a scale of 1.5 an offset of 100 units moves the frame by 150 in world space. The size
        // below is not scaled, as it is already in reference units.
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        PlaceWorld(*frame, anchor + engine::Vector3(step.backgroundOffset * scale));
        frame->sizeDelta = {FrameSize + step.backgroundSizeAdd.x, FrameSize + step.backgroundSizeAdd.y};
    }
    if (engine::RectTransform* body = bodyPart.Get()) PlaceLocal(*body, step.bodyPosition);
    if (engine::RectTransform* a = arrow.Get()) {
        // The angle runs counterclockwise from the right: 0 puts the arrow 170 units right of the
        // frame's centre, 90 puts it 170 above. That centre is a local position, so frame and
        // arrow need the same parent space.
        const float radians = step.arrowAngle * 3.14159265358979f / 180.0f;
        const engine::Vector3 centre = frame ? frame->transform().localPosition() : engine::Vector3();
        PlaceLocal(*a, {centre.x + ArrowDistance * std::cos(radians), centre.y + ArrowDistance * std::sin(radians)});
        a->transform().SetLocalEulerAngles({0.0f, 0.0f, step.arrowAngle + arrowAngleOffset});
    }
}

// The press point is kept by the caller, since press and release come in different frames; the tap
// is judged at the release.
bool Tutorial::CountsTap(const TutorialStep& step, engine::GameObject* target, engine::Vector2& press) {
    const bool pressed = engine::Input::GetMouseButtonDown(0);
    const bool released = engine::Input::GetMouseButtonUp(0);
    const engine::Vector2 position = engine::Input::mousePosition();
    if (pressed) {
        // A press and a release seen in one frame are a press only.
        press = position;
        return false;
    }
    if (!released) return false;
    engine::GameObject* buttonObject = bgButton ? bgButton->gameObject() : nullptr;
    engine::GameObject* tapArea = Shown(buttonObject) ? buttonObject : overlay.Get();
    if (!IsMouseOver(tapArea)) return false;
    engine::GameObject* frame = background ? background->gameObject() : nullptr;
    // A tap made while the frame's clip still plays is dropped, not saved for later.
    if (auto* clips = frame ? frame->GetComponent<engine::ClipPlayer>() : nullptr; clips && clips->isPlaying())
        return false;
    if (target) {
        // The overlay keeps the pointer from the real control, so the click is passed on by hand.
        // A target that is neither a button nor a toggle gets no click, but the tap still counts.
        if (target->GetComponent<engine::Button>() || target->GetComponent<engine::Toggle>())
            engine::EventSystem::Current().Click(target);
        return true;
    }
    // Without a scene object the rules judge the gesture from its press and release points, and
    // may refuse it. Without rules any tap that got this far counts.
    ITutorialRules* rules = ITutorialRules::Current();
    return !rules || rules->ApplySpecialTarget(*this, step.targetButton, press, position);
}

// The step is taken by value because the routine outlives the call that starts it. The target is
// looked up once; if it is destroyed later, its handle gives null and taps go to the rules.
engine::Routine Tutorial::BgFollowTarget(TutorialStep step) {
    engine::Handle<engine::GameObject> target(engine::FindByPath(engine::World::Current(), step.targetButton));
    Log::Info("[Tutorial] Target \"" + step.targetButton + "\" " + (target ? "found" : "not found"));
    int taps = 0;
    engine::Vector2 press;
    while (Shown(overlay.Get())) {
        PlaceParts(step, target.Get());
        if (CountsTap(step, target.Get(), press)) ++taps;
        // With 2 taps required, the second release hides the overlay, which ends this loop and
        // wakes IEStart. A requirement of 0 ends the step on the first pass.
        if (taps >= step.requiredClickTarget) Switch(overlay.Get(), false);
        co_await engine::NextFrame();
    }
}
