#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelMagicShop.h"
#include "game/ui/PopupMessage.h"

// The keeper of the scene's shared panels, its loading displays and the escape stack: the
// escape-closable panels in the order they were last enabled, so one Escape press closes only
// the topmost.
class PanelController : public UnloadableSingleton<PanelController> {
    HELLAS_COMPONENT(PanelController)
public:
    static void Reflect(engine::TypeBuilder<PanelController>& t) {
        t.Field("magicShop", &PanelController::magicShop)
            .Field("popupMessage", &PanelController::popupMessage)
            .Field("loadingPanel", &PanelController::loadingPanel)
            .Field("loadingText", &PanelController::loadingText);
    }

    engine::Handle<PanelMagicShop> magicShop;
    engine::Handle<::PopupMessage> popupMessage;
    // The drawn full loading panel and its "LOADING n%" text; none where the scene draws none.
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::Text> loadingText;

    PanelMagicShop* MagicShop() const { return magicShop.Get(); }
    ::PopupMessage* PopupMessage() const { return popupMessage.Get(); }

    // The small indicator, or the full loading panel at progress 0; both hide after `hideAfter`
    // seconds when it is above 0.
    void OpenLoading(float hideAfter, bool showMiniLoading);
    void HideLoading();
    bool CanShowEffectUnlockTroop() const { return canShowEffectUnlockTroop; }
    void SetCanShowEffectUnlockTroop(bool value) { canShowEffectUnlockTroop = value; }

    // True when the stack is empty or `panel` is on top.
    bool IsPanelLastStack(const engine::Component* panel) const;

    void HandlePanelOpen(engine::Component* sender, const EventParam& param);
    void HandlePanelClose(engine::Component* sender, const EventParam& param);

    bool IsMiniLoadingShown() const { return miniLoading_; }
    bool IsLoadingShown() const { return loading_; }
    float LoadingProgress() const { return progress_; }
    // The full loading panel's progress in [0, 1]: "LOADING n%", nothing at 0 or below.
    void SetProgressValue(float value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AutoHideLoading();
    void ShowLoadingPanel();

    bool canShowEffectUnlockTroop = false;
    std::vector<engine::Handle<engine::Component>> panelStack;
    EventConnection panelOpen_;
    EventConnection panelClose_;
    bool miniLoading_ = false;
    bool loading_ = false;
    float progress_ = 0.0f;
};
