#include "game/panels/Tutorial.h"

HELLAS_REGISTER_COMPONENT(Tutorial, engine::Component)

void Tutorial::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance_.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Tutorial::ReloadTutorial() {
    StopAllCoroutines();
    isDoing_ = false;
    ++reloadCount_;
}
