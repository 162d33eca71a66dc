/*
 * Describes the tutorial and its steps to the reflection system under their field names. The
 * tutorial is a list of step records, so both types are registered and each has its own
 * description.
 */
#include "game/data/TutorialScriptableObject.h"

HELLAS_REGISTER_RECORD(TutorialStep)
HELLAS_REGISTER_RECORD(TutorialScriptableObject)

void TutorialStep::Reflect(engine::TypeBuilder<TutorialStep>& t) {
    // A member added to TutorialStep needs an entry here as well, since the declaration alone does
    // not make it known to the reflection system.
    t.Field("description", &TutorialStep::description)
        .Field("awakeCondition", &TutorialStep::awakeCondition)
        .Field("waitPriorityObj", &TutorialStep::waitPriorityObj)
        .Field("delayedAwake", &TutorialStep::delayedAwake)
        .Field("delayedAppear", &TutorialStep::delayedAppear)
        .Field("targetButton", &TutorialStep::targetButton)
        .Field("backgroundOffset", &TutorialStep::backgroundOffset)
        .Field("backgroundSizeAdd", &TutorialStep::backgroundSizeAdd)
        .Field("bodyPosition", &TutorialStep::bodyPosition)
        .Field("arrowAngle", &TutorialStep::arrowAngle)
        .Field("arrowStyle", &TutorialStep::arrowStyle)
        .Field("requiredClickTarget", &TutorialStep::requiredClickTarget)
        .Field("isPauseGame", &TutorialStep::isPauseGame)
        .Field("isCheckpoint", &TutorialStep::isCheckpoint);
}

// The order of the list carries the play order; the steps have no number of their own.
void TutorialScriptableObject::Reflect(engine::TypeBuilder<TutorialScriptableObject>& t) {
    t.Field("steps", &TutorialScriptableObject::steps);
}
