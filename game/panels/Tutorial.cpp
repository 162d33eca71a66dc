#include "game/panels/Tutorial.h"

#include "game/panels/ITutorialRules.h"

HELLAS_REGISTER_COMPONENT(Tutorial, engine::Component)

void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& t) {
    t.Field("textBody", &Tutorial::textBody)
        .Field("bodyPart", &Tutorial::bodyPart)
        .Field("arrow", &Tutorial::arrow)
        .Field("background", &Tutorial::background)
        .Field("overlay", &Tutorial::overlay)
        .Field("overlayImage", &Tutorial::overlayImage)
        .Field("arrowAngleOffset", &Tutorial::arrowAngleOffset)
        .Field("cinematic", &Tutorial::cinematic)
        .Field("leftHandThumb", &Tutorial::leftHandThumb);
}

Tutorial* Tutorial::Instance() { return instance_.Get(); }

bool Tutorial::IsDoing() {
    Tutorial* t = Instance();
    engine::GameObject* o = t ? t->overlay.Get() : nullptr;
    return isDoingStandIn_ || (o && o->activeSelf());
}

void Tutorial::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Tutorial::OnDestroy() {}

void Tutorial::ReloadTutorial() {
    StopAllCoroutines();
    ++reloadCount_;
}

void Tutorial::Restart() { StopAllCoroutines(); }

void Tutorial::DelayedStart() {}

bool Tutorial::IsMouseOver(const engine::GameObject*) { return false; }

engine::Routine Tutorial::IEStart() { co_return; }

engine::Routine Tutorial::BgFollowTarget(TutorialStep) { co_return; }

void Tutorial::MoveCameraToZone(float) {}
