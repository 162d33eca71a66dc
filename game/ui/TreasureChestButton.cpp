/*
 * Turns star points into treasure chests and watched videos into a daily reward, and keeps the
 * widgets of this corner in step. All redrawing goes through UpdateUI, which runs on a repeating
 * timer while enabled, on the chest event, and after either payout. The click handlers change the
 * roaming record first and redraw afterwards. The reward on offer is static, so instances share
 * it: RefreshDailyReward fills it when empty and a finished video empties it.
 */
#include "game/ui/TreasureChestButton.h"

#include <string>

#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/RewardConfigScriptableObject.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/ScriptableObjectConstants.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelHome.h"

HELLAS_REGISTER_COMPONENT(TreasureChestButton, engine::Component)

namespace {

AdUserRoammingData& AdRecord() { return DataUtility::RoammingData().AdUserRoammingData(); }

PopupMessage* Popup() {
    PanelController* panels = PanelController::Instance();
    return panels ? panels->PopupMessage() : nullptr;
}

}  // namespace

void TreasureChestButton::Start() {
    if (engine::GameObject* content = chestContent.Get()) content->SetActive(false);
    // Held until OnDestroy, whereas the repeating refresh stops in OnDisable.
    currency_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateTreasureChest,
                                EventCallback::Bind(this, &TreasureChestButton::HandleUpdateCurrency));
    if (engine::Button* b = buttonMain.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &TreasureChestButton::OnClickMain));
    if (engine::Button* b = buttonWatchAd.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &TreasureChestButton::OnClickWatchAd));
}

void TreasureChestButton::OnEnable() {
    // Cancelling first keeps a single repeating refresh running. The repeat matters because ad
    // readiness is polled, not announced to this class by an event.
    CancelInvoke(&TreasureChestButton::IEUpdateUI);
    InvokeRepeating(&TreasureChestButton::IEUpdateUI, FirstRefresh, RefreshEvery);
}

void TreasureChestButton::OnDisable() { CancelInvoke(&TreasureChestButton::IEUpdateUI); }

void TreasureChestButton::OnDestroy() { currency_.Disconnect(); }

void TreasureChestButton::HandleUpdateCurrency(engine::Component*, const EventParam&) { UpdateUI(); }

// Prefers the panel this button sits under and falls back to the menu's one. Null when neither
// exists, so the caller must check.
engine::Component* TreasureChestButton::Home() const {
    if (auto* home = GetComponentInParent<PanelHome>()) return home;
    MenuUIController* menu = MenuUIController::Instance();
    return menu ? menu->panelHome.Get() : nullptr;
}

void TreasureChestButton::RefreshDailyReward() {
    const int left = AdRecord().NumberWatchAddailyRewardRemain();
    // A reward already held is kept; without this test the two-second refresh would draw a new one
    // each time.
    if (!dailyReward && left > 0) {
        // The index is the number of watches already used: with a limit of 5 and 3 left it is 2,
        // the third entry.
        const int i = ConfigConstants::LimitNumberWatchAdDailyReward - left;
        auto config = BaseData::Instance().GetDataFromResources<RewardConfigScriptableObject>(
            ScriptableObjectConstants::RewardConfigData, true);
        // The list may be shorter than the daily limit, and a remainder above the limit makes the
        // index negative. Either way no reward is drawn and the watch button stays hidden.
        if (config && i >= 0 && static_cast<std::size_t>(i) < config->DailyRewardsVideo().size())
            if (RandomItem* drawn = config->DailyRewardsVideo()[static_cast<std::size_t>(i)].RandomReward())
                dailyReward = static_cast<const BaseItem&>(*drawn);
    }
    if (dailyReward)
        if (UIMapRewardItem* item = dailyRewardItem.Get()) item->SetData(*dailyReward);
}

void TreasureChestButton::UpdateUI() {
    // Has to run first, because the watch button below is shown only if a reward is held.
    RefreshDailyReward();
    if (engine::Button* watch = buttonWatchAd.Get())
        watch->gameObject()->SetActive(AdsManager::Instance().IsRewardedAdReady() &&
                                       AdRecord().NumberWatchAddailyRewardRemain() > 0 && dailyReward.has_value());
    if (engine::GameObject* tip = textTip1.Get()) tip->SetActive(false);
    if (engine::GameObject* tip = textTip2.Get()) tip->SetActive(true);
    const int stars = PanelChest::CurrentStarPoint();
    const bool reached = stars >= starThreshold;
    // The animation is touched only when the threshold is crossed, so the regular refresh does not
    // call Play again and again.
    if (reached != isReachStarThreshold) {
        isReachStarThreshold = reached;
        if (engine::TweenAnimation* anim = smallChestAnim.Get()) {
            if (reached) anim->Play();
            else anim->Pause();
        }
        Log::Info(std::string("STAR IS REACH ") + (reached ? "True" : "False"));
    }
    if (engine::Text* progress = textStarProg.Get()) {
        const std::string shown = std::to_string(stars) + "/" + std::to_string(starThreshold);
        if (progress->text != shown) progress->SetText(shown);
    }
    // The ratio is not capped here: 13 stars of 10 give 1.3. A threshold of zero or less gives an
    // empty bar instead of a division by zero.
    if (engine::Image* bar = sliderRect.Get())
        bar->fillAmount = starThreshold > 0 ? static_cast<float>(stars) / static_cast<float>(starThreshold) : 0.0f;
}

void TreasureChestButton::OnClickMain() {
    const int stars = PanelChest::CurrentStarPoint();
    if (stars < starThreshold) {
        if (PanelChest* panel = panelChest.Get()) panel->Open();
        return;
    }
    // One press spends one threshold and keeps the rest: 23 stars with a threshold of 10 leave 13,
    // enough for another press.
    PanelChest::SetCurrentStarPoint(stars - starThreshold);
    DataUtility::RoammingData().AddTreasureChest(1, std::string(PanelChest::Source));
    // The chest is added and the save requested before the popup opens, so the payout does not
    // depend on the popup being closed.
    DataUtility::RequestSaveRoamingData(true);
    UpdateUI();
    engine::Handle<engine::Component> home(Home());
    if (home) home->SetEnabled(false);
    // The callback captures handles and not this button, since it may run much later; each target
    // is looked up again and skipped if gone. It must run on both paths below, as it is what
    // enables the home component again.
    engine::Handle<PanelChest> panel = panelChest;
    auto reopen = [home, panel] {
        if (PanelChest* p = panel.Get()) p->Open();
        if (engine::Component* h = home.Get()) h->SetEnabled(true);
    };
    PopupMessage* popup = Popup();
    // Without the popup the chest is made all the same and the panel opens at once.
    if (!popup) {
        reopen();
        return;
    }
    popup->Open(GameLocalize::GetText("MSG_GOT_TREASURE_OF_STARS"), "", GameLocalize::GetText("CONTINUE"), reopen);
}

void TreasureChestButton::OnClickWatchAd() {
    if (!AdsManager::Instance().IsRewardedAdReady()) return;
    GameAnalytics::Instance().AdsImpression(AnalyticsConstants::reward_video, AnalyticsConstants::home);
    // The button may be gone when the result arrives. In that case only the next ad is loaded.
    engine::Handle<TreasureChestButton> self(this);
    AdsManager::Instance().ShowRewardedAd([self](AdsCallbackType result) {
        if (TreasureChestButton* b = self.Get()) b->HandleRewardedAd(result);
        else AdsManager::Instance().LoadRewardAds();
    });
}

void TreasureChestButton::HandleRewardedAd(AdsCallbackType result) {
    // Comes before the result check so that a skipped or failed show also gets a successor loaded.
    AdsManager::Instance().LoadRewardAds();
    if (result != AdsCallbackType::Finished) return;
    GameAnalytics::Instance().AdsComplete(AnalyticsConstants::reward_video, AnalyticsConstants::home);
    OnUserWatchedRewardAds();
}

void TreasureChestButton::OnUserWatchedRewardAds() {
    AdUserRoammingData& ads = AdRecord();
    if (!dailyReward) {
        // Nothing was on offer, so nothing is paid and no watch is counted.
        Log::Error("[Chest] A video was watched with no daily reward on offer; nothing is granted");
        return;
    }
    // Lowering the count also moves the next draw one entry on: with a limit of 5, going from 3
    // left to 2 moves the index from 2 to 3.
    ads.SetNumberWatchAddailyRewardRemain(std::max(0, ads.NumberWatchAddailyRewardRemain() - 1));
    const BaseItem reward = *dailyReward;
    DataUtility::AddData(reward, std::string(PanelChest::Source), true);
    if (PopupMessage* popup = Popup()) popup->Open(LocalizedTerms::ui::rewards_name(), "", ListBaseItem({reward}));
    // Must precede UpdateUI, which draws the next reward only into an empty slot and hides the
    // watch button if none could be drawn.
    dailyReward.reset();
    UpdateUI();
    DataUtility::RequestSaveRoamingData(true);
}
