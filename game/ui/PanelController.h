#pragma once
#include "game/frame/UnloadableSingleton.h"

// The keeper of the scene's panels and of its loading displays.
class PanelController : public UnloadableSingleton<PanelController> {
    HELLAS_COMPONENT(PanelController)
public:
    // The small indicator, or the full loading panel at progress 0; both hide after `hideAfter`
    // seconds when it is above 0.
    void OpenLoading(float hideAfter, bool showMiniLoading);
    void HideLoading();
    bool CanShowEffectUnlockTroop() const { return canShowEffectUnlockTroop; }

    bool IsMiniLoadingShown() const { return miniLoading_; }
    bool IsLoadingShown() const { return loading_; }
    float LoadingProgress() const { return progress_; }

private:
    void AutoHideLoading();

    bool canShowEffectUnlockTroop = false;
    bool miniLoading_ = false;
    bool loading_ = false;
    float progress_ = 0.0f;
};
