/*
 * Answers two questions about the menus by asking the singletons afresh on each call, with false
 * when the one it needs does not exist, and installs itself during static initialisation.
 */
#include "game/data/RecordServices.h"
#include "game/panels/PanelController.h"
#include "game/panels/Tutorial.h"

namespace {

// The menus as the record's popup rules see them.
class RecordMenuState : public IMenuState {
public:
    bool TutorialRunning() const override { return Tutorial::Instance() && Tutorial::IsDoing(); }
    bool UnlockEffectPending() const override {
        const PanelController* panels = PanelController::Instance();
        return panels && panels->CanShowEffectUnlockTroop();
    }
};

const bool menuStateInstalled = IMenuState::InstallStatic<RecordMenuState>();

}  // namespace
