/*
 * Holds handles to the battle's popups, button groups, overlay and picked-gold text, with no
 * behaviour of its own. Reflect pairs each handle with a field name, and the members are public,
 * so other code reaches the HUD through them directly.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupOlympusResult.h"
#include "game/battle/PopupStageIntro.h"
#include "game/battle/PopupVictory.h"
#include "game/battle/SpawnUIGroup.h"

// The battle HUD's controller: where the battle finds its popups and bars.
class BattlefieldUIController : public engine::Component {
    HELLAS_COMPONENT(BattlefieldUIController)
public:
    // The strings are separate from the member names: renaming a member does not rename its field,
    // and a new handle needs its own entry here to be reflected.
    static void Reflect(engine::TypeBuilder<BattlefieldUIController>& t) {
        t.Field("popupVictory", &BattlefieldUIController::popupVictory)
            .Field("popupDefeat", &BattlefieldUIController::popupDefeat)
            .Field("popupOlympusResult", &BattlefieldUIController::popupOlympusResult)
            .Field("popupStageIntro", &BattlefieldUIController::popupStageIntro)
            .Field("spawnUIGroup", &BattlefieldUIController::spawnUIGroup)
            .Field("commandGroup", &BattlefieldUIController::commandGroup)
            .Field("overlayObj", &BattlefieldUIController::overlayObj)
            .Field("textPickedGolds", &BattlefieldUIController::textPickedGolds);
    }

    // A handle can be empty, so test what Get() returns before using it.
    engine::Handle<PopupVictory> popupVictory;
    engine::Handle<PopupDefeat> popupDefeat;
    engine::Handle<PopupOlympusResult> popupOlympusResult;
    engine::Handle<PopupStageIntro> popupStageIntro;
    engine::Handle<SpawnUIGroup> spawnUIGroup;
    engine::Handle<CommandButtonGroup> commandGroup;
    engine::Handle<engine::GameObject> overlayObj;
    engine::Handle<engine::Text> textPickedGolds;
};
