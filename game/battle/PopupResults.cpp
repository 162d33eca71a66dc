/*
 * Drives the three result popups that end a battle: campaign win, defeat and Olympus. A caller
 * opens one with the figures to show; victory and defeat also receive the callbacks that lead out
 * of the battle. Opening fills the texts and activates the popup, and a click takes its callback
 * out and runs it, directly or through ExitThroughInterstitial. The sums shown are already paid,
 * so coins are granted here only after a finished rewarded ad. Each popup clears isPauseGame
 * before Panel::OnEnable runs, because the base reads the panel's settings there.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/text/StringFormat.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/InterstitialExit.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupOlympusResult.h"
#include "game/battle/PopupVictory.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/defs/ItemType.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/data/OlympusRecord.h"
#include "game/panels/IMenuScreens.h"
#include "game/panels/UIEffectContextRenderer.h"

HELLAS_REGISTER_COMPONENT(PopupVictory, Panel)
HELLAS_REGISTER_COMPONENT(PopupDefeat, Panel)
HELLAS_REGISTER_COMPONENT(PopupOlympusResult, Panel)

namespace {

// Activates the object as well as writing it, so a text that an earlier opening hid with HideText
// comes back. An unset handle is skipped.
void ShowText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->SetText(value);
}

void HideText(const engine::Handle<engine::Text>& text) {
    if (text) text->gameObject()->SetActive(false);
}

// A callback may load another scene, which tears this popup down; it is taken out first, which
// also makes a second click do nothing.
std::function<void()> Take(std::function<void()>& callback) {
    // A moved-from std::function has an unspecified state, so the member is cleared explicitly.
    std::function<void()> call = std::move(callback);
    callback = nullptr;
    return call;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
    // char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetCaption(const engine::Handle<engine::Button>& button, const char* term) {
    if (!button) return;
    if (engine::Text* caption = button->caption()) caption->SetText(GameLocalize::GetText(term));
}

// Clears the event first, so binding again leaves one listener and one call per click.
void Bind(const engine::Handle<engine::Button>& button, const engine::Delegate<void()>& call) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(call);
}

// Through the record's grant, which keeps the balance within its range.
void AddMoney(int amount, const char* source) {
    if (amount <= 0) return;
    DataUtility::AddData(0, amount, ItemType::Coin, source, false);
}

}  // namespace

// ---- victory ----

void PopupVictory::Awake() {
    Panel::Awake();
    Bind(buttonX2Reward, engine::Delegate<void()>::Bind(this, &PopupVictory::ClickX2Reward));
    Bind(buttonContinue, engine::Delegate<void()>::Bind(this, &PopupVictory::ClickContinue));
}

// The counters are reset before SetActive, because OnEnable refreshes the double button from
// watchedCount. The explicit refresh afterwards covers a popup that was already active, where
// OnEnable does not run again. Raising openingId makes ad answers from earlier openings stale.
void PopupVictory::Open(int gold, int exp, std::function<void()> onContinue) {
    bonusCoin = gold;
    originalCoin = gold;
    bonusExp = exp;
    cbContinue = std::move(onContinue);
    watchedCount = 0;
    ++openingId;
    ShowText(textBonusCoin, std::to_string(gold));
    ShowText(textBonusExp, std::to_string(exp));
    ShowText(textTitle, GameLocalize::GetText("VICTORY"));
    ShowText(labelCoin, GameLocalize::GetText("ui/item_name_0_0"));
    ShowText(labelExp, GameLocalize::GetText("ui/item_name_1_0"));
    SetCaption(buttonContinue, "CONTINUE");
    SetActive(true);
    RefreshX2Button();
    if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->ShowFirework();
    HideText(textBestScore);
    shownBestScore.clear();
}

// Must come after Open, which hides this text and empties the stored string.
void PopupVictory::ShowBestScore(const std::string& text) {
    shownBestScore = text;
    ShowText(textBestScore, text);
}

void PopupVictory::RefreshX2Button() {
    if (!buttonX2Reward) return;
    // Offered once per opening, and only while an ad is loaded.
    buttonX2Reward->gameObject()->SetActive(watchedCount == 0 && AdsManager::Instance().IsRewardedAdReady());
}

void PopupVictory::ClickX2Reward() {
    AdsManager& ads = AdsManager::Instance();
    if (watchedCount > 0 || !ads.IsRewardedAdReady()) return;
    GameAnalytics::Instance().AdsImpression(AnalyticsConstants::reward_video, AnalyticsConstants::campaign);
    // The ad may answer after this popup is gone, or opened again for another win.
    engine::Handle<PopupVictory> self(this);
    const int opening = openingId;
    // The next ad is requested whatever the result, even when the popup no longer exists.
    ads.ShowRewardedAd([self, opening](AdsCallbackType result) {
        AdsManager::Instance().LoadRewardAds();
        if (PopupVictory* popup = self.Get()) popup->HandleRewardedAd(opening, result);
    });
}

// A finished ad is logged before the opening is compared, so a late answer still counts as a
// completed view but pays nothing. The watchedCount test keeps a second answer within one opening
// from paying again.
void PopupVictory::HandleRewardedAd(int opening, AdsCallbackType result) {
    if (result != AdsCallbackType::Finished) return;
    GameAnalytics::Instance().AdsComplete(AnalyticsConstants::reward_video, AnalyticsConstants::campaign);
    if (opening != openingId || watchedCount > 0) return;
    // The win's own coins were paid with the win; the ad adds them once more.
    AddMoney(originalCoin, AnalyticsConstants::campaign);
    // Doubles in 64 bits and then caps: 120 becomes 240, while 1,500,000,000 would give
    // 3,000,000,000 and stops at 2,147,483,647. This is only the figure shown; the grant above
    // uses originalCoin.
    bonusCoin = static_cast<int>(std::min<std::int64_t>(std::int64_t{bonusCoin} * 2, std::numeric_limits<int>::max()));
    ShowText(textBonusCoin, std::to_string(bonusCoin));
    ++watchedCount;
    RefreshX2Button();
    DataUtility::RequestSaveRoamingData(true);
}

// A player who has watched the rewarded ad leaves directly; the interstitial is kept for those who
// have not.
void PopupVictory::ClickContinue() {
    std::function<void()> wayOut = Take(cbContinue);
    if (watchedCount == 0) ExitThroughInterstitial(AnalyticsConstants::victory, std::move(wayOut));
    else if (wayOut) wayOut();
}

void PopupVictory::OnEnable() {
    // A result never holds the battle, whatever the scene's panel settings say.
    isPauseGame = false;
    Panel::OnEnable();
    RefreshX2Button();
}

// ---- defeat ----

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
    // With 12 nights this gives the upper-case title on the first line and, below it in larger
    // type, 12 followed by the word form ForCount picks for 12.
    shownText = engine::Format("{0}\n<size=100>{1} {2}</size>", title, bestNights,
                               GameLocalize::ForCount(bestNights, nightTerm, nightsTerm));
    ShowText(textBestScore, shownText);
    Bind(std::move(onAgain), std::move(onContinue));
}

// Shared end of both openings. The buttons are bound on each opening rather than in Awake, because
// OnDisable strips their listeners. The leading :: reaches the file's helper, which this member's
// name would otherwise hide.
void PopupDefeat::Bind(std::function<void()> onAgain, std::function<void()> onContinue) {
    cbAgain = std::move(onAgain);
    cbContinue = std::move(onContinue);
    ShowText(textTitle, GameLocalize::GetText("DEFEAT"));
    SetCaption(buttonAgain, "AGAIN");
    SetCaption(buttonContinue, "CONTINUE");
    ::Bind(buttonAgain, engine::Delegate<void()>::Bind(this, &PopupDefeat::ClickAgain));
    ::Bind(buttonContinue, engine::Delegate<void()>::Bind(this, &PopupDefeat::ClickContinue));
    SetActive(true);
}

void PopupDefeat::ClickAgain() {
    std::function<void()> again = Take(cbAgain);
    ExitThroughInterstitial(AnalyticsConstants::defeat, std::move(again));
}

void PopupDefeat::ClickContinue() {
    std::function<void()> wayOut = Take(cbContinue);
    if (wayOut) wayOut();
}

engine::Routine PopupDefeat::DelayedShowFX() {
    co_await engine::WaitForSeconds(kEmberDelay);
    if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->ShowFireEmber();
}

void PopupDefeat::OnEnable() {
    isPauseGame = false;
    Panel::OnEnable();
    fxRoutine = StartCoroutine(DelayedShowFX());
}

// Stopping the routine keeps a popup closed within kEmberDelay seconds from starting the embers
// after it has gone.
void PopupDefeat::OnDisable() {
    Panel::OnDisable();
    if (fxRoutine) StopCoroutine(fxRoutine);
    fxRoutine = {};
    if (buttonAgain) buttonAgain->onClick.RemoveAllListeners();
    if (buttonContinue) buttonContinue->onClick.RemoveAllListeners();
}

// ---- Olympus ----

void PopupOlympusResult::Awake() {
    Panel::Awake();
    ::Bind(buttonContinue, engine::Delegate<void()>::Bind(this, &PopupOlympusResult::ClickContinue));
}

void PopupOlympusResult::Open(int coinCount, bool isNewBestScore) {
    // A second call while the popup is up changes nothing, so the first result stays and a started
    // exit is not reset.
    if (gameObject()->activeSelf()) return;
    // The battle's end has paid the coins and lowered the stage's budget; this only shows them.
    leaving = false;
    SetActive(true);
    ShowText(textCoin, std::to_string(coinCount));
    ShowText(labelCoin, GameLocalize::GetText("ui/item_name_0_0"));
    if (textNewBestScore) textNewBestScore->SetActive(isNewBestScore);
}

void PopupOlympusResult::ClickContinue() {
    if (leaving) return;
    // There is no callback to take out here, so this flag is what makes a second click do nothing.
    leaving = true;
    IMenuScreens* menu = IMenuScreens::Current();
    // While the stage can still drop coins, the menu is told to open Olympus on return. The
    // request goes out before the exit starts loading the menu scene.
    if (OlympusRecord::GetMaxCoinDrop(BattlefieldController::StageIndex) > 0 && menu) menu->OpenOlympusOnReturn();
    ExitThroughInterstitial(AnalyticsConstants::olympus,
                            [] { engine::SceneManager::LoadScene(SceneNameConstants::Menu); });
}

void PopupOlympusResult::OnEnable() {
    isPauseGame = false;
    Panel::OnEnable();
}
