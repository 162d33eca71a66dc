#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The popup at the end of an Olympus battle: it shows the coins the battle's end has paid.
class PopupOlympusResult : public Panel {
    HELLAS_COMPONENT(PopupOlympusResult)
public:
    static void Reflect(engine::TypeBuilder<PopupOlympusResult>& t) {
        t.Field("textCoin", &PopupOlympusResult::textCoin)
            .Field("buttonContinue", &PopupOlympusResult::buttonContinue)
            .Field("textNewBestScore", &PopupOlympusResult::textNewBestScore)
            .Field("labelCoin", &PopupOlympusResult::labelCoin);
    }

    engine::Handle<engine::Text> textCoin;
    engine::Handle<engine::Button> buttonContinue;
    engine::Handle<engine::GameObject> textNewBestScore;
    // Says what the number counts.
    engine::Handle<engine::Text> labelCoin;

    // Nothing while the popup is already up.
    void Open(int coinCount, bool isNewBestScore);
    // Back to the menu, through an interstitial when one is ready.
    void ClickContinue();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool leaving = false;
};
