#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/devtools/ScreenRecorder.h"

// The recording key: R starts the scene's recorder, or stops it when it is recording. Keys typed
// into a text field are not for it.
class BattleOperator : public engine::Component {
    HELLAS_COMPONENT(BattleOperator)
public:
    static void Reflect(engine::TypeBuilder<BattleOperator>& t) { t.Field("recorder", &BattleOperator::recorder); }

    engine::Handle<ScreenRecorder> recorder;

protected:
    void Update() override;
};
