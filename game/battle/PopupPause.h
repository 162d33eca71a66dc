#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Toggle.h"
#include "game/panels/Panel.h"

// The battle's pause popup: resume, restart the same stage, or quit to the menu after a
// question; restart and quit pass through an interstitial when one is ready. The battle holds
// through the panel's own pause settings while it is up.
class PopupPause : public Panel {
    HELLAS_COMPONENT(PopupPause)
public:
    static void Reflect(engine::TypeBuilder<PopupPause>& t) {
        t.Field("buttonResume", &PopupPause::buttonResume)
            .Field("buttonRestart", &PopupPause::buttonRestart)
            .Field("buttonMainMenu", &PopupPause::buttonMainMenu)
            .Field("toggleMuteBgm", &PopupPause::toggleMuteBgm)
            .Field("toggleMuteSfx", &PopupPause::toggleMuteSfx);
    }

    engine::Handle<engine::Button> buttonResume;
    engine::Handle<engine::Button> buttonRestart;
    engine::Handle<engine::Button> buttonMainMenu;
    engine::Handle<engine::Toggle> toggleMuteBgm;
    engine::Handle<engine::Toggle> toggleMuteSfx;

    bool IsHiding() const { return isHiding; }

    void HandleResume();
    void HandleRestart();
    void HandleMainMenu();
    // The quit once the player has said yes.
    void HandleQuitConfirmed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IEResume();
    bool isHiding = false;
    // Restart or quit is under way (waiting for the interstitial's answer, or the scene's load).
    bool leaving = false;
};
