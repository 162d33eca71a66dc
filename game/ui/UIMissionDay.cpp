/*
 * Draws one quest into a list cell and hands the cell itself to a callback when its button is
 * pressed. SetData stores the quest, the callback and the day flag; ReloadData rebuilds the texts,
 * icon and button from them, so it can run again whenever the quest has changed. The press itself
 * changes no quest state here: claiming is left to the callback.
 */
#include "game/ui/UIMissionDay.h"

#include <algorithm>
#include <string>

#include "engine/render/Sprite.h"
#include "game/data/BaseData.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/PathObjectConstants.h"

HELLAS_REGISTER_COMPONENT(UIMissionDay, engine::ListCellView)

void UIMissionDay::Reflect(engine::TypeBuilder<UIMissionDay>& t) {
    t.Field("textDesc", &UIMissionDay::textDesc)
        .Field("textReward", &UIMissionDay::textReward)
        .Field("ImgIcon", &UIMissionDay::ImgIcon)
        .Field("buttonClaim", &UIMissionDay::buttonClaim);
}

void UIMissionDay::SetData(std::shared_ptr<IQuest> quest, std::function<void(UIMissionDay&)> callback,
                           bool selectOldDay) {
    quest_ = std::move(quest);
    onClick = std::move(callback);
    isSelectOldDay = selectOldDay;
    ReloadData();
}

void UIMissionDay::ReloadData() {
    IQuest* quest = quest_.get();
    // Without a quest the cell keeps what it showed before.
    if (!quest) return;
    // A count can pass the target when one event adds several; the cell never shows more.
    const int max = quest->MaxCount();
    // A count of 12 toward a target of 10 ends in "(10/10)".
    if (engine::Text* desc = textDesc.Get())
        desc->SetText(quest->GetDescription() + " (" + std::to_string(std::min(quest->Count(), max)) + "/" +
                      std::to_string(max) + ")");

    // A quest without rewards shows none rather than reading past its list.
    const auto& rewards = quest->Rewards();
    if (engine::Text* reward = textReward.Get()) reward->SetText(rewards.empty() ? "" : std::to_string(rewards.front().Quantity()));
    // A missing path or a failed load hides the icon, so the cell does not keep the picture of its
    // previous quest.
    if (engine::Image* icon = ImgIcon.Get()) {
        const std::string path = rewards.empty() ? "" : PathObjectConstants::SmallIcon(rewards.front());
        icon->sprite = path.empty() ? nullptr : BaseData::Instance().GetDataFromResources<engine::Sprite>(path, true);
        icon->gameObject()->SetActive(icon->sprite != nullptr);
    }

    engine::Button* button = buttonClaim.Get();
    if (!button) return;
    const bool claimable = quest->CanReceive();
    button->SetInteractable(claimable);
    // The order of the tests matters: a reward already claimed on a past day reads as claimed, not
    // as ended. The last branch is reached only by a quest whose button is hidden below.
    if (engine::Text* caption = Caption()) {
        if (claimable)
            caption->SetText(LocalizedTerms::CLAIM());
        else if (quest->Received())
            caption->SetText(LocalizedTerms::CLAIMED());
        else if (isSelectOldDay)
            caption->SetText(LocalizedTerms::ui::event_quest_ended());
        else
            caption->SetText(LocalizedTerms::CLAIM());
    }
    // An unfinished quest of today or a day to come has nothing to press yet.
    button->gameObject()->SetActive(quest->Received() || claimable || isSelectOldDay);
}

void UIMissionDay::OnClickBtn() {
    if (onClick) onClick(*this);
}

// The search includes inactive objects, because an earlier reload may have switched the button
// off.
engine::Text* UIMissionDay::Caption() const {
    engine::Button* button = buttonClaim.Get();
    return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void UIMissionDay::Awake() {
    if (engine::Button* b = buttonClaim.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UIMissionDay::OnClickBtn));
        listening_ = true;
    }
}

void UIMissionDay::OnDestroy() {
    if (listening_)
        if (engine::Button* b = buttonClaim.Get())
            b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &UIMissionDay::OnClickBtn));
    listening_ = false;
    onClick = nullptr;
}
