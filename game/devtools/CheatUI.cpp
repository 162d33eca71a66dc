#include "game/devtools/CheatUI.h"

#include "game/data/RecordServices.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/GameSetup.h"

HELLAS_REGISTER_COMPONENT(CheatUI, engine::Component)

namespace {

// A grant that unlocks the test build opens the cheat menu of the scene.
class CheatUnlock : public ITestUnlock {
public:
    void TestBuildUnlocked() override {
        if (CheatUI* cheat = CheatUI::Instance()) cheat->SetupCheat();
    }
};

const bool cheatUnlockInstalled = ITestUnlock::InstallStatic<CheatUnlock>();

}  // namespace

void CheatUI::SetupCheat() {
    if (GameSetup* setup = GameSetup::Instance()) canCheat = setup->IsTest();
    if (contentGo) contentGo->SetActive(canCheat);
    if (canCheat) {
        if (cheatGo) cheatGo->SetActive(false);
        imbalanceOn_ = KelvaranMiscMenu::IsImbalanceEnable();
    }
}
