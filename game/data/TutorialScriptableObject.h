/*
 * Defines the tutorial as an ordered list of steps, each with its text, conditions, delays, layout
 * and behaviour flags. The steps are held by value, so the tutorial owns them.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

// Its member name is part of the arrow's animation clip name.
enum class TutorialArrowStyle : std::int32_t { Default = 0, SideSwipes = 1 };

// One tutorial step in play order.
struct TutorialStep {
    HELLAS_RECORD(TutorialStep)
    static void Reflect(engine::TypeBuilder<TutorialStep>& t);

    std::string description;
    std::string awakeCondition;
    std::string waitPriorityObj;
    float delayedAwake = 0.0f;
    float delayedAppear = 0.0f;
    std::string targetButton;
    engine::Vector2 backgroundOffset;
    engine::Vector2 backgroundSizeAdd;
    engine::Vector2 bodyPosition;
    float arrowAngle = 0.0f;
    TutorialArrowStyle arrowStyle = TutorialArrowStyle::Default;
    // Starts at 1, not 0, so a step built without data has a non-zero count here.
    std::int32_t requiredClickTarget = 1;
    bool isPauseGame = false;
    // A step is a checkpoint unless its data says otherwise, while pausing is off by default.
    bool isCheckpoint = true;
};

// "TutorialStepsData".
class TutorialScriptableObject {
public:
    HELLAS_RECORD(TutorialScriptableObject)
    static void Reflect(engine::TypeBuilder<TutorialScriptableObject>& t);

    std::vector<TutorialStep> steps;
};
