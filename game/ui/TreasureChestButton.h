#pragma once
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/frame/EventConnection.h"
#include "game/online/AdsTypes.h"
#include "game/ui/PanelChest.h"
#include "game/ui/PopupStageMap.h"

// The treasure-chest corner of the home screen: the star points toward the next chest as
// "n/10" and a bar, a press that turns 10 points into a chest (or opens the chest panel), and
// the daily reward for watching a video, drawn once and held until it is watched.
class TreasureChestButton : public engine::Component {
    HELLAS_COMPONENT(TreasureChestButton)
public:
    static void Reflect(engine::TypeBuilder<TreasureChestButton>& t) {
        t.Field("buttonMain", &TreasureChestButton::buttonMain)
            .Field("buttonWatchAd", &TreasureChestButton::buttonWatchAd)
            .Field("textTip1", &TreasureChestButton::textTip1)
            .Field("textTip2", &TreasureChestButton::textTip2)
            .Field("textStarProg", &TreasureChestButton::textStarProg)
            .Field("sliderRect", &TreasureChestButton::sliderRect)
            .Field("panelChest", &TreasureChestButton::panelChest)
            .Field("starThreshold", &TreasureChestButton::starThreshold)
            .Field("smallChestAnim", &TreasureChestButton::smallChestAnim)
            .Field("dailyRewardItem", &TreasureChestButton::dailyRewardItem)
            .Field("chestContent", &TreasureChestButton::chestContent);
    }

    static constexpr float FirstRefresh = 0.1f;
    static constexpr float RefreshEvery = 2.0f;

    // The reward on offer for the next watch, for the whole run; none once watched.
    static inline std::optional<BaseItem> dailyReward;

    engine::Handle<engine::Button> buttonMain;
    engine::Handle<engine::Button> buttonWatchAd;
    engine::Handle<engine::GameObject> textTip1;
    engine::Handle<engine::GameObject> textTip2;
    engine::Handle<engine::Text> textStarProg;
    engine::Handle<engine::Image> sliderRect;
    engine::Handle<PanelChest> panelChest;
    int starThreshold = 10;
    engine::Handle<engine::TweenAnimation> smallChestAnim;
    engine::Handle<UIMapRewardItem> dailyRewardItem;
    engine::Handle<engine::GameObject> chestContent;
    bool isReachStarThreshold = false;

    void UpdateUI();
    void IEUpdateUI() { UpdateUI(); }
    void RefreshDailyReward();
    void OnUserWatchedRewardAds();
    void OnClickMain();
    void OnClickWatchAd();
    // What a finished, skipped or failed show leads to.
    void HandleRewardedAd(AdsCallbackType result);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleUpdateCurrency(engine::Component* sender, const EventParam& param);
    // The home screen's own component, which takes no input while the popup is up.
    engine::Component* Home() const;

    EventConnection currency_;
};
