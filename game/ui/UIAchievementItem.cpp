/*
 * Fills a list cell from a quest it does not own and passes claim presses to a callback. SetData
 * stores both and calls ReloadData, which reads the quest's present state, so a later refresh
 * needs no new data. The button listener goes through OnClickBtn, which looks up the callback at
 * press time, so giving the cell another quest needs no new listener.
 */
#include "game/ui/UIAchievementItem.h"

#include <string>

#include "game/data/BaseData.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/quests/IQuest.h"

HELLAS_REGISTER_COMPONENT(UIAchievementItem, engine::ListCellView)

void UIAchievementItem::SetData(IQuest* quest, std::function<void(UIAchievementItem&)> callback) {
    onClick = std::move(callback);
    quest_ = quest;
    ReloadData();
}

void UIAchievementItem::ReloadData() {
    const IQuest* quest = quest_;
    // Clears the texts and hides the reward and button, so they do not linger from an earlier
    // quest.
    if (!quest) {
        for (const auto& t : {textCaption, textDesc, textReward})
            if (engine::Text* label = t.Get()) label->SetText("");
        if (UISmallIcon* reward = rewardIcon.Get()) reward->SetActive(false);
        if (engine::Button* b = buttonClaim.Get()) b->gameObject()->SetActive(false);
        return;
    }
    if (engine::Image* image = icon.Get())
        image->sprite = quest->Icon().empty()
                            ? nullptr
                            : BaseData::Instance().GetDataFromResources<engine::Sprite>(quest->Icon(), true);

    std::string caption = quest->GetTitle();
    const GameSetup* setup = GameSetup::Instance();
    // With log display on, a quest with id 12 at 3 of 5 gets "(12-3/5)" after its title.
    if (setup && setup->ShowLog())
        caption += GameLocalize::StringFormat("({0}-{1}/{2})", quest->Id(), quest->Count(), quest->MaxCount());
    if (engine::Text* t = textCaption.Get()) t->SetText(caption);
    if (engine::Text* t = textDesc.Get()) t->SetText(quest->GetDescription());

    // A definition without rewards shows no amount and no picture rather than reading past its list.
    const bool pays = !quest->Rewards().empty();
    if (engine::Text* t = textReward.Get()) t->SetText(pays ? std::to_string(quest->Rewards().front().Quantity()) : "");
    if (UISmallIcon* reward = rewardIcon.Get()) {
        reward->SetActive(pays);
        if (pays) reward->SetData(quest->Rewards().front());
    }

    if (engine::Button* b = buttonClaim.Get()) {
        // An incomplete quest hides the button; a complete one shows CLAIM while it can be
        // received, then a disabled CLAIMED.
        b->SetInteractable(quest->CanReceive());
        if (engine::Text* label = b->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(quest->CanReceive() ? LocalizedTerms::CLAIM() : LocalizedTerms::CLAIMED());
        b->gameObject()->SetActive(quest->Complete());
    }
}

void UIAchievementItem::OnClickBtn() {
    // Calling an empty std::function would throw, so a press without a callback is ignored.
    if (onClick) onClick(*this);
}

void UIAchievementItem::Awake() {
    if (engine::Button* b = buttonClaim.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UIAchievementItem::OnClickBtn));
        listening_ = true;
    }
}

void UIAchievementItem::OnDestroy() {
    if (!listening_) return;
    if (engine::Button* b = buttonClaim.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &UIAchievementItem::OnClickBtn));
    listening_ = false;
}
