#pragma once
#include <string>
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "game/frame/Installed.h"
class Tutorial;
struct TutorialStep;
// What the tutorial runner asks of the screens and the battle above it (installed by game/ui).
class ITutorialRules : public Installed<ITutorialRules> {
public:
    virtual ~ITutorialRules() = default;
    // Carries out or awaits the step's awake condition; a name it does not know returns at once.
    virtual engine::Routine AwaitCondition(Tutorial& runner, const TutorialStep& step) = 0;
    // One tap released over the tap area on a target that found no scene object (a special name or a
    // path that found nothing); answers whether it counts toward requiredClickTarget.
    virtual bool ApplySpecialTarget(Tutorial& runner, const std::string& target, engine::Vector2 press,
                                    engine::Vector2 release) = 0;
    // Takes the place of the follow routine for "MOVE_GAMEPAD_JOYSTICK"; ends with the overlay off.
    virtual engine::Routine RunJoystickStep(Tutorial& runner, const TutorialStep& step) = 0;
    // The battle camera's glide toward a normalized position; started beside the step routine.
    virtual engine::Routine MoveCameraToZone(Tutorial& runner, float zone) = 0;
    // The menu scene is loaded (its controller exists).
    virtual bool InMenuScene() = 0;
    // The menu's shared loading panel or a shown intro video still covers the screen.
    virtual bool MenuCovered() = 0;
};
