#pragma once
#include <functional>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/INoticeBoard.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/data/BaseItem.h"
#include "game/panels/PanelLoading.h"
#include "game/panels/PopupMessage.h"

// The keeper of the scene's shared panels, its loading displays and the escape stack: the
// escape-closable panels in the order they were last enabled, so one Escape press closes only
// the topmost.
class PanelController : public UnloadableSingleton<PanelController>, public INoticeBoard {
    HELLAS_COMPONENT(PanelController)
public:
    static void Reflect(engine::TypeBuilder<PanelController>& t) {
        t.Field("panelLoading", &PanelController::panelLoading)
            .Field("miniLoading", &PanelController::miniLoading)
            .Field("magicShop", &PanelController::magicShop)
            .Field("popupMessage", &PanelController::popupMessage)
            .Field("popupPromo", &PanelController::popupPromo);
    }

    engine::Handle<::PanelLoading> panelLoading;
    engine::Handle<engine::GameObject> miniLoading;
    // The menu's magic shop; the battle's magic book opens it as a panel like any other.
    engine::Handle<Panel> magicShop;
    engine::Handle<::PopupMessage> popupMessage;
    // The menu's promo popup (a PopupPromo); the battle has none.
    engine::Handle<Panel> popupPromo;

    ::PanelLoading* PanelLoading() const { return panelLoading.Get(); }
    Panel* MagicShop() const { return magicShop.Get(); }
    ::PopupMessage* PopupMessage() const { return popupMessage.Get(); }

    // The small indicator (the full panel closes), or the full loading panel at progress 0; either
    // hides after `hideAfter` seconds of game time when it is above 0.
    void OpenLoading(float hideAfter, bool showMiniLoading);
    // Whether or not either is up.
    void HideLoading();
    // Tells the player what is missing: only the first item counts, coins or experience.
    void OpenPopupNotEnought(const ListBaseItem& items);
    // The prompt for too few coins, or too little experience (with its way to a battle).
    void OpenPopupNotEnought(ItemType type);
    // The "FIGHT" answer to missing experience; the menu scene sets it (it knows its screens).
    std::function<void()> onFightForExp;
    // The message popup with `body` under `title`.
    void ShowNotice(const std::string& title, const std::string& body) override {
        if (::PopupMessage* popup = popupMessage.Get()) popup->Open(title, body);
    }
    bool CanShowEffectUnlockTroop() const { return canShowEffectUnlockTroop; }
    void SetCanShowEffectUnlockTroop(bool value) { canShowEffectUnlockTroop = value; }

    // True when the stack is empty or `panel` is on top.
    bool IsPanelLastStack(const engine::Component* panel) const;

    void HandlePanelOpen(engine::Component* sender, const EventParam& param);
    void HandlePanelClose(engine::Component* sender, const EventParam& param);

    bool IsMiniLoadingShown() const { return miniLoading && miniLoading->activeSelf(); }
    bool IsLoadingShown() const { return panelLoading && panelLoading->gameObject()->activeSelf(); }
    float LoadingProgress() const { return panelLoading ? panelLoading->ProgressValue() : 0.0f; }
    // The full loading panel's progress in [0, 1], shown as "LOADING n%".
    void SetProgressValue(float value) {
        if (::PanelLoading* loading = panelLoading.Get()) loading->SetProgressValue(value);
    }

protected:
    void OnEnable() override { INoticeBoard::Register(); }
    void OnDisable() override { INoticeBoard::Unregister(); }
    void Start() override;
    void OnDestroy() override;

private:
    bool canShowEffectUnlockTroop = false;
    std::vector<engine::Handle<engine::Component>> panelStack;
    EventConnection panelOpen_;
    EventConnection panelClose_;
};
