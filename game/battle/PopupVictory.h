#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

// The popup of a won campaign battle: it pays the stage's coins and experience.
class PopupVictory : public Panel {
    HELLAS_COMPONENT(PopupVictory)
public:
    static void Reflect(engine::TypeBuilder<PopupVictory>& t) {
        t.Field("textTitle", &PopupVictory::textTitle)
            .Field("textBonusCoin", &PopupVictory::textBonusCoin)
            .Field("textBonusExp", &PopupVictory::textBonusExp)
            .Field("textBestScore", &PopupVictory::textBestScore)
            .Field("buttonContinue", &PopupVictory::buttonContinue)
            .Field("labelCoin", &PopupVictory::labelCoin)
            .Field("labelExp", &PopupVictory::labelExp);
    }

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textBonusCoin;
    engine::Handle<engine::Text> textBonusExp;
    engine::Handle<engine::Text> textBestScore;
    engine::Handle<engine::Button> buttonContinue;
    engine::Handle<engine::Text> labelCoin;
    engine::Handle<engine::Text> labelExp;

    void Open(int gold, int exp, std::function<void()> onContinue);
    // Shown by the battle's end right after Open, with the stage's best time.
    void ShowBestScore(const std::string& text);

    int BonusCoin() const { return bonusCoin; }
    int BonusExp() const { return bonusExp; }
    // The best-time text; empty while it is hidden.
    const std::string& ShownBestScore() const { return shownBestScore; }
    // What the continue button does.
    void ClickContinue();

protected:
    void OnDisable() override;

private:
    int bonusCoin = 0;
    int bonusExp = 0;
    std::string shownBestScore;
    std::function<void()> cbContinue;
};
