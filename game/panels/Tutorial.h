#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/TutorialScriptableObject.h"

// The step-driven tutorial runner: one per process, kept across scene loads, so a step started in
// the menu may wait for the battle. Progress lives in the saved record's checkpoint only.
class Tutorial : public engine::Component {
    HELLAS_COMPONENT(Tutorial)
public:
    static void Reflect(engine::TypeBuilder<Tutorial>& t);

    // The speech body's text.
    engine::Handle<engine::Text> textBody;
    // The speech body; its first two children are hidden at every step.
    engine::Handle<engine::RectTransform> bodyPart;
    // The pointing arrow, with its image and one clip per arrow style.
    engine::Handle<engine::RectTransform> arrow;
    // The highlight frame, holding the tap button on itself or below it.
    engine::Handle<engine::RectTransform> background;
    // The full-screen input blocker; its own active flag is IsDoing.
    engine::Handle<engine::GameObject> overlay;
    // The overlay's image that catches pointer input (the joystick step lets input through it).
    engine::Handle<engine::Image> overlayImage;
    // Added to the arrow's turn every frame, degrees.
    float arrowAngleOffset = 0.0f;
    // The intro video's object of the scene the runner was placed in (the intro lives above).
    engine::Handle<engine::GameObject> cinematic;
    // The hand hint of the joystick step.
    engine::Handle<engine::GameObject> leftHandThumb;

    // The loaded "TutorialStepsData", reread at each start of the step routine.
    std::shared_ptr<const TutorialScriptableObject> tutData;
    // The frame's button, found at each start of the step routine.
    engine::Handle<engine::Button> bgButton;
    // A troop the frame follows on screen instead of a scene object; the troop type is resolved by
    // the rules.
    engine::PooledHandle<engine::Component> tempFocusingTroop;

    // The runner; when none is cached, the first one among the loaded objects. May be none.
    static Tutorial* Instance();
    // The overlay's own active flag: a step is on screen (or the hunter search holds the screen).
    static bool IsDoing();

    // Stops every routine and starts the step routine anew from the saved checkpoint.
    void ReloadTutorial();
    // Stops every routine, switches the runner off and starts it again one second later.
    void Restart();
    void DelayedStart();
    // Whether any UI hit under the pointer is exactly `target`.
    static bool IsMouseOver(const engine::GameObject* target);

    engine::Routine IEStart();
    // Keeps frame, arrow and body on the step's target and counts taps until the overlay goes.
    engine::Routine BgFollowTarget(TutorialStep step);
    // Starts the rules' camera glide on the runner; nothing without rules.
    void MoveCameraToZone(float zone);

    // The frame's edge before `backgroundSizeAdd`, and the arrow's distance from its centre.
    static constexpr float FrameSize = 333.0f;
    static constexpr float ArrowDistance = 170.0f;

protected:
    void Awake() override;

private:
    // Stops the steps; a battle a stopped step had paused goes on.
    void StopSteps();
    void SetBattlePaused(bool paused);
    void HideParts();
    void ShowBody(const TutorialStep& step, int index);
    void ShowArrow(const TutorialStep& step);
    // Places frame, body and arrow for this frame of the follow routine.
    void PlaceParts(const TutorialStep& step, engine::GameObject* target);
    // The tap of this frame, if any, released over the tap area while the frame does not animate.
    bool CountsTap(const TutorialStep& step, engine::GameObject* target, engine::Vector2& press);

    bool pausedBattle_ = false;
    static inline engine::Handle<Tutorial> instance_;
};
