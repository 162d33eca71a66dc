#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/AdsTypes.h"
#include "game/panels/Panel.h"

// The popup of a won campaign battle: it shows the coins and experience the win has paid, and
// offers to double the coins for a rewarded ad, which pays the extra once.
class PopupVictory : public Panel {
    HELLAS_COMPONENT(PopupVictory)
public:
    static void Reflect(engine::TypeBuilder<PopupVictory>& t) {
        t.Field("textTitle", &PopupVictory::textTitle)
            .Field("textBonusCoin", &PopupVictory::textBonusCoin)
            .Field("textBonusExp", &PopupVictory::textBonusExp)
            .Field("textBestScore", &PopupVictory::textBestScore)
            .Field("buttonX2Reward", &PopupVictory::buttonX2Reward)
            .Field("buttonContinue", &PopupVictory::buttonContinue)
            .Field("labelCoin", &PopupVictory::labelCoin)
            .Field("labelExp", &PopupVictory::labelExp);
    }

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textBonusCoin;
    engine::Handle<engine::Text> textBonusExp;
    engine::Handle<engine::Text> textBestScore;
    engine::Handle<engine::Button> buttonX2Reward;
    engine::Handle<engine::Button> buttonContinue;
    engine::Handle<engine::Text> labelCoin;
    engine::Handle<engine::Text> labelExp;

    void Open(int gold, int exp, std::function<void()> onContinue);
    // Shown by the battle's end right after Open, with the stage's best time.
    void ShowBestScore(const std::string& text);

    // The coins shown: doubled after a watched ad.
    int BonusCoin() const { return bonusCoin; }
    int BonusExp() const { return bonusExp; }
    int WatchedCount() const { return watchedCount; }
    // The best-time text; empty while it is hidden.
    const std::string& ShownBestScore() const { return shownBestScore; }
    void ClickX2Reward();
    void ClickContinue();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RefreshX2Button();
    void HandleRewardedAd(int openingId, AdsCallbackType result);

    int bonusCoin = 0;
    int bonusExp = 0;
    // What the win itself is worth; a watched ad adds it once more.
    int originalCoin = 0;
    int watchedCount = 0;
    // Tells a late ad answer from an earlier opening apart from this one.
    int openingId = 0;
    std::string shownBestScore;
    std::function<void()> cbContinue;
};
