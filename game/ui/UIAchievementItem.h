#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListCellView.h"
#include "engine/ui/Text.h"
#include "game/ui/UISmallIcon.h"

class IQuest;

// One cell of the achievements list: the quest's icon, title, description and first reward, and
// its claim button, shown once the quest is complete.
class UIAchievementItem : public engine::ListCellView {
    HELLAS_COMPONENT(UIAchievementItem)
public:
    static void Reflect(engine::TypeBuilder<UIAchievementItem>& t) {
        t.Field("icon", &UIAchievementItem::icon)
            .Field("textCaption", &UIAchievementItem::textCaption)
            .Field("textDesc", &UIAchievementItem::textDesc)
            .Field("textReward", &UIAchievementItem::textReward)
            .Field("rewardIcon", &UIAchievementItem::rewardIcon)
            .Field("buttonClaim", &UIAchievementItem::buttonClaim);
    }

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> textCaption;
    engine::Handle<engine::Text> textDesc;
    engine::Handle<engine::Text> textReward;
    // The first reward's picture beside its amount; hidden when the quest pays nothing.
    engine::Handle<UISmallIcon> rewardIcon;
    // Its one text child is the caption.
    engine::Handle<engine::Button> buttonClaim;
    std::function<void(UIAchievementItem&)> onClick;

    IQuest* Quest() const { return quest_; }
    void SetQuest(IQuest* quest) { quest_ = quest; }

    void SetData(IQuest* quest, std::function<void(UIAchievementItem&)> callback);
    // Fills the cell again from its quest, as it stands now.
    void ReloadData();
    void OnClickBtn();
    void RefreshCellView() override { ReloadData(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Owned by the quest manager; the panel keeps the cells in step with its list.
    IQuest* quest_ = nullptr;
    bool listening_ = false;
};
