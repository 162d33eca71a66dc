#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelHome.h"

// The menu scene's controller; its presence tells code that it runs in the menu. It tells the
// player, once per run, what happened to a save file that could not be used as it was.
class MenuUIController : public UnloadableSingleton<MenuUIController> {
    HELLAS_COMPONENT(MenuUIController)
public:
    static void Reflect(engine::TypeBuilder<MenuUIController>& t) { t.Field("panelHome", &MenuUIController::panelHome); }

    engine::Handle<PanelHome> panelHome;

protected:
    void Update() override;

private:
    bool noticeChecked_ = false;
};
