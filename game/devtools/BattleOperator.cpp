/*
 * Polls for the key each frame and asks the recorder itself whether it is running, so no flag is
 * kept here.
 */
#include "game/devtools/BattleOperator.h"

#include "engine/input/Input.h"

HELLAS_REGISTER_COMPONENT(BattleOperator, engine::Component)

void BattleOperator::Update() {
    if (engine::Input::textInputActive() || !engine::Input::GetKeyDown(engine::KeyCode::R)) return;
    ScreenRecorder* r = recorder.Get();
    if (!r) return;
    if (r->IsRecording()) r->StopRecording();
    else r->StartRecording();
}
