#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListCellView.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/data/RewardConfigScriptableObject.h"
#include "game/defs/DifficultyType.h"
#include "game/online/AdsTypes.h"
#include "game/panels/Panel.h"
#include "game/ui/UISmallIcon.h"

// What the map hands the stage popup: the stage (1-based) and how to start it.
struct PopupStageMapData {
    int Level = 0;
    std::function<void(DifficultyType)> OnClickPlay;
    std::function<void(DifficultyType)> OnClickPlayAds;
};

// One difficulty row of the stage popup: the stage's stars, what a win there would pay, and
// the selection mark. Both of its controls select the row.
class StageMapButtonUI : public engine::Component {
    HELLAS_COMPONENT(StageMapButtonUI)
public:
    static void Reflect(engine::TypeBuilder<StageMapButtonUI>& t) {
        t.Field("stars", &StageMapButtonUI::stars)
            .Field("selectGo", &StageMapButtonUI::selectGo)
            .Field("goldLb", &StageMapButtonUI::goldLb)
            .Field("expLb", &StageMapButtonUI::expLb)
            .Field("starLb", &StageMapButtonUI::starLb)
            .Field("difficultyType", &StageMapButtonUI::difficultyType)
            .Field("button", &StageMapButtonUI::button)
            .Field("buttonAds", &StageMapButtonUI::buttonAds);
    }

    std::vector<engine::Handle<engine::Image>> stars;
    engine::Handle<engine::GameObject> selectGo;
    engine::Handle<engine::Text> goldLb;
    engine::Handle<engine::Text> expLb;
    engine::Handle<engine::Text> starLb;
    DifficultyType difficultyType = DifficultyType::EASY;
    // The row's main control and its video control.
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Button> buttonAds;

    std::function<void(DifficultyType)> onClick;
    std::function<void(DifficultyType)> onclickAds;

    void SetData(int star, DifficultyType nextType, int stageIndex, std::function<void(DifficultyType)> onClick_,
                 std::function<void(DifficultyType)> onClickAds_);
    void UpdateStateSelect(DifficultyType type);
    void OnClickBtn();
    void OnClickAdsBtn();

protected:
    void Awake() override;
};

// One cell of the stage popup's reward carousel.
class UIMapRewardItem : public engine::ListCellView {
    HELLAS_COMPONENT(UIMapRewardItem)
public:
    static void Reflect(engine::TypeBuilder<UIMapRewardItem>& t) {
        t.Field("icon", &UIMapRewardItem::icon).Field("textQuantity", &UIMapRewardItem::textQuantity);
    }

    engine::Handle<UISmallIcon> icon;
    engine::Handle<engine::Text> textQuantity;
    BaseItem Data;

    void SetData(const BaseItem& item);
};

// The stage popup: three difficulty rows with their stars and rewards, Play, and Play with a
// video for the reward the carousel shows. It starts nothing itself: the chosen difficulty goes
// to the opener's calls.
class PopupStageMap : public Panel, public engine::IListViewDataSource {
    HELLAS_COMPONENT(PopupStageMap)
public:
    static void Reflect(engine::TypeBuilder<PopupStageMap>& t) {
        t.Field("easyStar", &PopupStageMap::easyStar)
            .Field("normalStar", &PopupStageMap::normalStar)
            .Field("hardStar", &PopupStageMap::hardStar)
            .Field("scroller", &PopupStageMap::scroller)
            .Field("rewardItemPrefab", &PopupStageMap::rewardItemPrefab)
            .Field("buttonPlay", &PopupStageMap::buttonPlay)
            .Field("buttonPlayAds", &PopupStageMap::buttonPlayAds);
    }

    static constexpr float CellSize = 87.0f;
    static constexpr float CarouselDelay = 2.0f;
    static constexpr float CarouselRepeat = 2.5f;
    static constexpr float CarouselVelocity = 500.0f;

    // The carousel of the whole run: drawn at the first opening, drawn again only after a paid
    // video, never saved.
    static inline std::optional<std::vector<BaseItem>> rewards;

    engine::Handle<StageMapButtonUI> easyStar;
    engine::Handle<StageMapButtonUI> normalStar;
    engine::Handle<StageMapButtonUI> hardStar;
    engine::Handle<engine::RecyclingListView> scroller;
    engine::Handle<UIMapRewardItem> rewardItemPrefab;
    engine::Handle<engine::Button> buttonPlay;
    engine::Handle<engine::Button> buttonPlayAds;

    PopupStageMapData mapData;
    std::shared_ptr<RewardConfigScriptableObject> localData;
    DifficultyType difficultySelected = DifficultyType::EASY;

    void SetData(const std::any& data) override;
    void Show() override;

    // Draws the carousel from `config` when there is none yet.
    static void ReloadRewards(const std::shared_ptr<RewardConfigScriptableObject>& config);
    void SelectDifficulty(DifficultyType type);
    void OnClickPlay();
    void OnClickPlayAds();
    // The reward cell nearest the carousel's own position, or none.
    UIMapRewardItem* CurrentRewardCell() const;
    // The timed carousel push.
    void MoveCarousel();

    int GetNumberOfCells(engine::RecyclingListView& list) override;
    float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void HandleRewardedAd(AdsCallbackType result, const BaseItem& reward,
                                 const std::function<void(DifficultyType)>& start, DifficultyType chosen);
    bool sourceSet_ = false;
};
