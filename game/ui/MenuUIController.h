#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelHome.h"

// The menu scene's controller; its presence tells code that it runs in the menu.
class MenuUIController : public UnloadableSingleton<MenuUIController> {
    HELLAS_COMPONENT(MenuUIController)
public:
    static void Reflect(engine::TypeBuilder<MenuUIController>& t) { t.Field("panelHome", &MenuUIController::panelHome); }

    engine::Handle<PanelHome> panelHome;
};
