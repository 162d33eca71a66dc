#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"

// The tester's panel; it shows only in test mode.
class CheatUI : public UnloadableSingleton<CheatUI> {
    HELLAS_COMPONENT(CheatUI)
public:
    static void Reflect(engine::TypeBuilder<CheatUI>& t) {
        t.Field("contentGo", &CheatUI::contentGo).Field("cheatGo", &CheatUI::cheatGo).Field("canCheat", &CheatUI::canCheat);
    }

    // Run when the panel starts and again when test mode is granted.
    void SetupCheat();
    bool ImbalanceShown() const { return imbalanceOn_; }

    engine::Handle<engine::GameObject> contentGo;
    engine::Handle<engine::GameObject> cheatGo;
    bool canCheat = false;

protected:
    void Start() override { SetupCheat(); }

private:
    bool imbalanceOn_ = false;
};
