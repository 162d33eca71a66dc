#include "game/ui/PanelController.h"

#include "game/frame/InvokeUtility.h"

HELLAS_REGISTER_COMPONENT(PanelController, engine::Component)

void PanelController::OpenLoading(float hideAfter, bool showMiniLoading) {
    InvokeUtility::CancelInvoke(this, &PanelController::AutoHideLoading);
    if (showMiniLoading) {
        loading_ = false;
        miniLoading_ = true;
    } else {
        loading_ = true;
        progress_ = 0.0f;
    }
    if (hideAfter > 0.0f) InvokeUtility::Invoke(this, &PanelController::AutoHideLoading, hideAfter);
}

void PanelController::HideLoading() {
    InvokeUtility::CancelInvoke(this, &PanelController::AutoHideLoading);
    miniLoading_ = false;
    loading_ = false;
}

void PanelController::AutoHideLoading() {
    miniLoading_ = false;
    loading_ = false;
}
