#include <cctype>

#include "engine/text/StringFormat.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupVictory.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(PopupVictory, Panel)
HELLAS_REGISTER_COMPONENT(PopupDefeat, Panel)

namespace {

constexpr const char* kCampaignSource = "campaign";

void ShowText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->SetText(value);
}

void HideText(const engine::Handle<engine::Text>& text) {
    if (text) text->gameObject()->SetActive(false);
}

// A callback may load another scene, which tears this popup down; it is taken out first.
void Run(std::function<void()>& callback) {
    std::function<void()> call = std::move(callback);
    callback = nullptr;
    if (call) call();
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetCaption(const engine::Handle<engine::Button>& button, const char* term) {
    if (!button) return;
    if (engine::Text* caption = button->caption()) caption->SetText(GameLocalize::GetText(term));
}

}  // namespace

void PopupVictory::Open(int gold, int exp, std::function<void()> onContinue) {
    bonusCoin = gold;
    bonusExp = exp;
    cbContinue = std::move(onContinue);
    ShowText(textBonusCoin, std::to_string(gold));
    ShowText(textBonusExp, std::to_string(exp));
    HideText(textBestScore);
    shownBestScore.clear();
    ShowText(textTitle, GameLocalize::GetText("VICTORY"));
    ShowText(labelCoin, GameLocalize::GetText("ui/item_name_0_0"));
    ShowText(labelExp, GameLocalize::GetText("ui/item_name_1_0"));
    SetCaption(buttonContinue, "CONTINUE");
    // Paid at once: a reward waiting for a delay is lost when the player leaves before it.
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (gold != 0) {
        DataUtility::Source = kCampaignSource;
        record.SetMoney(record.Money() + gold);
    }
    if (exp != 0) {
        DataUtility::Source = kCampaignSource;
        record.SetExp(record.Exp() + exp);
    }
    DataUtility::RequestSaveRoamingData(true);
    if (buttonContinue) {
        buttonContinue->onClick.RemoveAllListeners();
        buttonContinue->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupVictory::ClickContinue));
    }
    SetActive(true);
}

void PopupVictory::ShowBestScore(const std::string& text) {
    shownBestScore = text;
    ShowText(textBestScore, text);
}

void PopupVictory::ClickContinue() { Run(cbContinue); }

void PopupVictory::OnDisable() {
    Panel::OnDisable();
    if (buttonContinue) buttonContinue->onClick.RemoveAllListeners();
}

void PopupDefeat::Open(const std::string& hint, std::function<void()> onAgain, std::function<void()> onContinue) {
    HideText(textBestScore);
    shownText = hint;
    ShowText(textSuggest, hint);
    Bind(std::move(onAgain), std::move(onContinue));
}

void PopupDefeat::OpenEndless(int bestNights, bool isNewBest, const std::string& nightTerm,
                              const std::string& nightsTerm, std::function<void()> onAgain,
                              std::function<void()> onContinue) {
    HideText(textSuggest);
    const std::string title = Upper(GameLocalize::GetText(isNewBest ? "BESTSCORE_IS_RECORDED" : "BEST_SCORE"));
    shownText = engine::Format("{0}\n<size=100>{1} {2}</size>", title, bestNights,
                               bestNights < 2 ? nightTerm : nightsTerm);
    ShowText(textBestScore, shownText);
    Bind(std::move(onAgain), std::move(onContinue));
}

void PopupDefeat::Bind(std::function<void()> onAgain, std::function<void()> onContinue) {
    cbAgain = std::move(onAgain);
    cbContinue = std::move(onContinue);
    ShowText(textTitle, GameLocalize::GetText("DEFEAT"));
    SetCaption(buttonAgain, "AGAIN");
    SetCaption(buttonContinue, "CONTINUE");
    if (buttonAgain) {
        buttonAgain->onClick.RemoveAllListeners();
        buttonAgain->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupDefeat::ClickAgain));
    }
    if (buttonContinue) {
        buttonContinue->onClick.RemoveAllListeners();
        buttonContinue->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupDefeat::ClickContinue));
    }
    SetActive(true);
}

void PopupDefeat::ClickAgain() { Run(cbAgain); }
void PopupDefeat::ClickContinue() { Run(cbContinue); }

void PopupDefeat::OnDisable() {
    Panel::OnDisable();
    if (buttonAgain) buttonAgain->onClick.RemoveAllListeners();
    if (buttonContinue) buttonContinue->onClick.RemoveAllListeners();
}
