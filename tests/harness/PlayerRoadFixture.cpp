#include "harness/PlayerRoadFixture.h"

#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "harness/TutorialFixture.h"

namespace hellas::test {

void PlayerRoadFixture::SetUp() {
    EngineFixture::SetUp();
    DataUtility::Unload();
    if (!PlaysTutorial()) ServeNoTutorial();
    Log::isShowLog = false;
    input = std::make_unique<InputScript>(world(), fixedDt);
}

void PlayerRoadFixture::TearDown() {
    DataUtility::FinishWrites();
    DataUtility::Unload();
    ForgetTutorialSteps();
    Log::isShowLog = true;
    EngineFixture::TearDown();
}

bool PlayerRoadFixture::Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}

bool PlayerRoadFixture::LoadingShown() const {
    PanelController* panels = PanelController::Instance();
    return panels && panels->IsLoadingShown();
}

bool PlayerRoadFixture::Until(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds / fixedDt);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        input->Frames(1);
    }
    return done();
}

}  // namespace hellas::test
