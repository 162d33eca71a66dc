/*
 * Draws the stage popup and carries the player's choice to the callbacks in mapData. SetData must
 * run before Show: it fills the rows, preselects a difficulty, draws rewards if there are none yet
 * and decides whether the video button is active, which Show checks before it starts the carousel.
 * A row click only moves the selection; Play closes the popup and then passes the selected
 * difficulty on. The video path copies the reward out of the nearest cell, closes, shows the ad
 * and finishes in a static method that does not touch the popup.
 */
#include "game/ui/PopupStageMap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameLocalize.h"
#include "game/defs/GameModeType.h"
#include "game/frame/Log.h"
#include "game/frame/ScriptableObjectConstants.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(StageMapButtonUI, engine::Component)
HELLAS_REGISTER_COMPONENT(UIMapRewardItem, engine::ListCellView)
HELLAS_REGISTER_COMPONENT(PopupStageMap, Panel)

namespace {

// The text is written even when the label ends up hidden; a null label is skipped.
void ShowLabel(engine::Text* label, int value, bool shown) {
    if (!label) return;
    label->SetText(std::to_string(value));
    label->gameObject()->SetActive(shown);
}

}  // namespace

// ---- StageMapButtonUI ----

void StageMapButtonUI::Awake() {
    // Listeners are added once here and call whatever onClick and onclickAds hold at that moment,
    // so SetData can replace those functions on each opening without stacking listeners.
    if (engine::Button* b = button.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &StageMapButtonUI::OnClickBtn));
    if (engine::Button* b = buttonAds.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &StageMapButtonUI::OnClickAdsBtn));
}

void StageMapButtonUI::SetData(int star, DifficultyType nextType, int stageIndex, std::function<void(DifficultyType)> onClick_,
                               std::function<void(DifficultyType)> onClickAds_) {
    onClick = std::move(onClick_);
    onclickAds = std::move(onClickAds_);
    UpdateStateSelect(nextType);
    // With star at 2 the pictures at index 0 and 1 show and later ones hide; 0 hides them all.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* s = stars[i].Get()) s->gameObject()->SetActive(static_cast<int>(i) < star);
    // The reward is worked out for the row's own difficultyType, not for nextType, which here only
    // drives the selection mark.
    const CampaignRewardData r =
        DataUtility::RoammingData().MapUserRomaingData().CalculateCampaignReward(GameModeType::Campaign, difficultyType, stageIndex);
    ShowLabel(goldLb.Get(), r.Gold, r.Gold > 0);
    ShowLabel(expLb.Get(), r.Exp, r.Exp > 0);
    // The star amount is written but its label stays hidden, unlike gold and exp, which show when
    // above 0.
    ShowLabel(starLb.Get(), r.Star, false);
}

void StageMapButtonUI::UpdateStateSelect(DifficultyType type) {
    // SelectDifficulty passes one type to all three rows, so marking the new row also clears the
    // old mark.
    if (engine::GameObject* mark = selectGo.Get()) mark->SetActive(type == difficultyType);
}

void StageMapButtonUI::OnClickBtn() {
    if (onClick) onClick(difficultyType);
}

void StageMapButtonUI::OnClickAdsBtn() {
    if (onclickAds) onclickAds(difficultyType);
}

// ---- UIMapRewardItem ----

void UIMapRewardItem::SetData(const BaseItem& item) {
    // OnClickPlayAds takes the reward to pay from Data, so it has to stay the item that the icon
    // shows.
    Data = item.ConvertBaseItem();
    if (UISmallIcon* i = icon.Get()) i->SetData(Data);
    if (engine::Text* label = textQuantity.Get()) {
        label->SetText(std::to_string(Data.Quantity()));
        label->gameObject()->SetActive(Data.Quantity() > 1);
    }
}

// ---- PopupStageMap ----

void PopupStageMap::Awake() {
    Panel::Awake();
    if (engine::Button* b = buttonPlay.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupStageMap::OnClickPlay));
    if (engine::Button* b = buttonPlayAds.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupStageMap::OnClickPlayAds));
}

void PopupStageMap::OnEnable() {
    Panel::OnEnable();
    GameAnalytics::Instance().SelectContent(AnalyticsConstants::popup_stage);
}

void PopupStageMap::OnDisable() {
    Panel::OnDisable();
    // The timer and the cells are both dropped here; Show reloads the list and restarts the timer.
    CancelInvoke(&PopupStageMap::MoveCarousel);
    if (engine::RecyclingListView* list = scroller.Get()) list->ClearAll();
}

void PopupStageMap::SetData(const std::any& data) {
    Panel::SetData(data);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, which leaves room to clear mapData first.
    const auto* given = std::any_cast<PopupStageMapData>(&data);
    if (!given) {
        // Rows drawn for some other stage would start the wrong battle: nothing is drawn.
        mapData = {};
        throw std::invalid_argument("The stage popup was opened without a stage to show");
    }
    mapData = *given;
    const int s = mapData.Level;
    MapUserRomaingData& map = DataUtility::RoammingData().MapUserRomaingData();
    const DifficultyType d = map.GetDifficultyCurrent(s);
    const int won = static_cast<int>(d);
    // With d at value 1 and unlocked, the rows get 2 stars and value 2 is preselected. At value 2
    // they get 3 stars, and the clamp keeps the preselection at 2 instead of 3. NONE or a locked
    // stage gives 0 stars.
    const int star = d != DifficultyType::NONE && map.IsUnlocked(d, s) ? won + 1 : 0;
    const auto nextType = static_cast<DifficultyType>(std::clamp(won + 1, 0, 2));
    difficultySelected = nextType;
    // The rows keep this callback, so it holds a handle and looks the popup up on each click; a
    // popup that is gone makes the click do nothing.
    engine::Handle<PopupStageMap> self(this);
    auto select = [self](DifficultyType type) {
        if (PopupStageMap* p = self.Get()) p->SelectDifficulty(type);
    };
    for (const auto& row : {easyStar, normalStar, hardStar})
        if (StageMapButtonUI* r = row.Get()) r->SetData(star, nextType, s, select, select);

    localData = BaseData::Instance().GetDataFromResources<RewardConfigScriptableObject>(
        ScriptableObjectConstants::RewardConfigData, true);
    // This has to come before the button check below, which offers the video only when rewards
    // exist.
    ReloadRewards(localData);
    if (engine::Button* ads = buttonPlayAds.Get()) {
        const bool offered = rewards && AdsManager::Instance().IsRewardedAdReady() &&
                             DataUtility::RoammingData().AdUserRoammingData().NumberWatchAdPlayRemain() > 0;
        ads->gameObject()->SetActive(offered);
    }
}

void PopupStageMap::ReloadRewards(const std::shared_ptr<RewardConfigScriptableObject>& config) {
    // An existing draw is kept, so reopening the popup does not reroll it. A caller that wants a
    // new draw must reset rewards first, as HandleRewardedAd does.
    if (rewards) return;
    // Without its configuration there is nothing to offer, so the video stays hidden.
    if (!config) return;
    Log::Info("[Map] Reload reward");
    rewards = config->PlayAdsRewards().RandomRewards(ConfigConstants::NumberRandomRewardPlayAds);
}

void PopupStageMap::Show() {
    Panel::Show();
    engine::Button* ads = buttonPlayAds.Get();
    engine::RecyclingListView* list = scroller.Get();
    // The carousel belongs to the video offer: when SetData has hidden the button, neither the
    // list nor the timer is started.
    if (!ads || !ads->gameObject()->activeSelf() || !list) return;
    if (!sourceSet_) {
        list->SetDataSource(this);
        sourceSet_ = true;
    }
    list->ReloadData(0.0f);
    // Cancelling first keeps a repeated Show from running two timers. The first push comes after 2
    // seconds, later ones every 2.5.
    CancelInvoke(&PopupStageMap::MoveCarousel);
    InvokeRepeating(&PopupStageMap::MoveCarousel, CarouselDelay, CarouselRepeat);
}

void PopupStageMap::MoveCarousel() {
    engine::RecyclingListView* list = scroller.Get();
    engine::ScrollRect* rect = list ? list->scrollRect() : nullptr;
    if (!rect) return;
    // Forward along the list: a horizontal list's content moves left as it advances.
    rect->SetVelocity(list->scrollDirection == engine::RecyclingListView::Direction::Horizontal
                          ? engine::Vector2(-CarouselVelocity, 0.0f)
                          : engine::Vector2(0.0f, CarouselVelocity));
}

void PopupStageMap::SelectDifficulty(DifficultyType type) {
    for (const auto& row : {easyStar, normalStar, hardStar})
        if (StageMapButtonUI* r = row.Get()) r->UpdateStateSelect(type);
    difficultySelected = type;
}

void PopupStageMap::OnClickPlay() {
    engine::Handle<PopupStageMap> self(this);
    Close([self] {
        // The difficulty is read when the closing callback runs, and nothing starts if the popup
        // no longer exists by then.
        PopupStageMap* p = self.Get();
        if (p && p->mapData.OnClickPlay) p->mapData.OnClickPlay(p->difficultySelected);
    });
}

UIMapRewardItem* PopupStageMap::CurrentRewardCell() const {
    engine::RecyclingListView* list = scroller.Get();
    engine::ScrollRect* rect = list ? list->scrollRect() : nullptr;
    engine::RectTransform* content = rect ? rect->content.Get() : nullptr;
    if (!rewards || !content) return nullptr;
    const engine::Vector3 at = list->transform().position();
    UIMapRewardItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::ListCellView* cell : list->activeCellViews()) {
        auto* item = dynamic_cast<UIMapRewardItem*>(cell);
        // Only visible cells directly under the scrolled content count; a cell parked elsewhere
        // could otherwise win on distance and be paid.
        if (!item || !item->gameObject()->activeInHierarchy() || item->gameObject()->parent() != content->gameObject()) continue;
        // Squared distances order the cells as real ones do, without a square root: 3 and 4
        // compare as 9 and 16.
        const float distance = (item->transform().position() - at).sqrMagnitude();
        if (distance < bestDistance) {  // the first of equally near cells keeps it
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

void PopupStageMap::OnClickPlayAds() {
    std::optional<BaseItem> reward;
    // The reward is copied before Close, because OnDisable clears the list and its cells.
    if (UIMapRewardItem* cell = CurrentRewardCell()) reward = cell->Data;
    engine::Handle<PopupStageMap> self(this);
    Close([self, reward] {
        PopupStageMap* p = self.Get();
        if (!p) return;
        // With no reward cell there is no ad and no payment; the opener's video callback gets the
        // difficulty directly.
        if (!reward) {
            if (p->mapData.OnClickPlayAds) p->mapData.OnClickPlayAds(p->difficultySelected);
            return;
        }
        GameAnalytics::Instance().AdsImpression(AnalyticsConstants::reward_video, AnalyticsConstants::popup_stage);
        // Everything the ad callback needs is copied out of the popup here, so it still works if
        // the popup is destroyed during the video.
        const BaseItem paid = *reward;
        std::function<void(DifficultyType)> start = p->mapData.OnClickPlayAds;
        const DifficultyType chosen = p->difficultySelected;
        AdsManager::Instance().ShowRewardedAd([paid, start, chosen](AdsCallbackType result) {
            // The next video is requested on every result, not only after a finished one.
            AdsManager::Instance().LoadRewardAds();
            HandleRewardedAd(result, paid, start, chosen);
        });
    });
}

// The video was watched whatever became of the popup meanwhile, so the payment needs nothing of it.
void PopupStageMap::HandleRewardedAd(AdsCallbackType result, const BaseItem& reward,
                                     const std::function<void(DifficultyType)>& start, DifficultyType chosen) {
    if (result != AdsCallbackType::Finished) return;
    GameAnalytics::Instance().AdsComplete(AnalyticsConstants::reward_video, AnalyticsConstants::popup_stage);
    AdUserRoammingData& ads = DataUtility::RoammingData().AdUserRoammingData();
    // The remaining count stops at 0: 3 becomes 2, and 0 stays 0.
    ads.SetNumberWatchAdPlayRemain(std::max(0, ads.NumberWatchAdPlayRemain() - 1));
    DataUtility::AddData(reward, std::string(AnalyticsConstants::popup_stage), true);
    // The reset is needed because ReloadRewards leaves an existing draw alone. If the
    // configuration is missing, rewards stays empty and the next SetData tries again.
    rewards.reset();
    ReloadRewards(BaseData::Instance().GetDataFromResources<RewardConfigScriptableObject>(
        ScriptableObjectConstants::RewardConfigData, true));
    auto play = [start, chosen] {
        if (start) start(chosen);
    };
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // With no popup to show the reward there is nothing to wait for.
    if (!popup) {
        play();
        return;
    }
    popup->Open(LocalizedTerms::ui::rewards_name(), "", ListBaseItem({reward}), LocalizedTerms::ui::play(), play);
}

int PopupStageMap::GetNumberOfCells(engine::RecyclingListView&) { return rewards ? static_cast<int>(rewards->size()) : 0; }

float PopupStageMap::GetCellViewSize(engine::RecyclingListView&, int) { return CellSize; }

engine::ListCellView* PopupStageMap::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
    auto* cell = dynamic_cast<UIMapRewardItem*>(list.GetCellView(rewardItemPrefab.Get()));
    // An index outside the draw leaves the cell's content as it was; a cell of another type gives
    // null.
    if (cell && rewards && dataIndex >= 0 && dataIndex < static_cast<int>(rewards->size()))
        cell->SetData((*rewards)[static_cast<std::size_t>(dataIndex)]);
    return cell;
}
