/*
 * Fills one skill row from the values given to SetData and passes a press of its button to the
 * callback stored there. SetData also decides which of the progress text, the upgrade group and
 * the maximum text can be seen. PlayEffectUpgrade moves only the bar and then reports back, so new
 * levels and prices reach the texts through another SetData.
 */
#include "game/ui/UICharacterSkillItem.h"

#include "engine/tween/UiTweens.h"
#include "engine/text/StringFormat.h"

HELLAS_REGISTER_COMPONENT(UICharacterSkillItem, engine::Component)

namespace {
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void Write(engine::Text* t, const std::string& value) {
    if (t) t->SetText(value);
}
// Ten enhance levels make one full bar: 7 gives 0.7, 13 gives 0.3, and 10 or 20 gives 0, the empty
// bar of the next stretch.
float FillOf(int enhanceLevel) { return static_cast<float>(enhanceLevel % 10) / 10.0f; }
}  // namespace

void UICharacterSkillItem::OnEnable() {
    // The row may be enabled many times; bound_ keeps one press from running OnClick once per
    // enable. A row without a button tries again next time.
    if (bound_ || !btn) return;
    bound_ = true;
    btn->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UICharacterSkillItem::OnClick));
}

void UICharacterSkillItem::OnClick() {
    if (onClickUpgrade) onClickUpgrade(this);
}

void UICharacterSkillItem::SetData(bool canUpgradeSkill, int skillIndex, std::shared_ptr<engine::Sprite> sprite,
                                   const std::string& name, int level, int enhanceLevel, int maxEnhanceLevel,
                                   const std::optional<std::vector<BaseItem>>& spentItems,
                                   const std::string& description, const std::string& details,
                                   std::function<void(UICharacterSkillItem*)> onClick) {
    onClickUpgrade = std::move(onClick);
    SkillIndex = skillIndex;
    if (imageSkill) imageSkill->sprite = std::move(sprite);
    // Levels count from 0 in the data and from 1 on screen.
    Write(textLevel.Get(), std::to_string(level + 1));
    Write(textName.Get(), name);
    Write(textDescription.Get(), description);
    Write(textDetails.Get(), details);
    Write(textProcessLevel.Get(), engine::Format("{0}/{1}", enhanceLevel, maxEnhanceLevel));
    if (imageLevelProcess) imageLevelProcess->fillAmount = FillOf(enhanceLevel);
    for (std::size_t j = 0; j < uiSpentItems.size(); ++j) {
        UISmallIcon* icon = uiSpentItems[j].Get();
        if (!icon) continue;
        // Icons beyond the price are hidden, so a refilled row keeps none of an older, longer
        // price: with 4 icons and 2 items, the last two go.
        const bool shown = spentItems && j < spentItems->size();
        icon->SetActive(shown);
        if (shown) icon->SetData((*spentItems)[j]);
    }
    // A level without a price cannot be paid for, so it offers no upgrade.
    const bool below = enhanceLevel < maxEnhanceLevel;
    Show(textProcessLevel.Get(), canUpgradeSkill && below);
    if (gameobjectUpgrade) gameobjectUpgrade->SetActive(canUpgradeSkill && below && spentItems.has_value());
    Show(textMaxLevel.Get(), canUpgradeSkill && !below);
}

void UICharacterSkillItem::SetActive(bool isActive) { gameObject()->SetActive(isActive); }

void UICharacterSkillItem::PlayEffectUpgrade(int enhanceLevel, std::function<void()> done) {
    upgrading_ = true;
    // Reaching 20 runs the bar to its end, though FillOf gives 0 there; the empty bar comes with
    // the next SetData.
    const float target = enhanceLevel % 10 == 0 ? 1.0f : FillOf(enhanceLevel);
    // The row may be gone when the tween ends; the handle then gives null and only `done` runs.
    engine::Handle<UICharacterSkillItem> self(this);
    auto finish = [self, done = std::move(done)] {
        if (UICharacterSkillItem* row = self.Get()) row->upgrading_ = false;
        if (done) done();
    };
    engine::Image* fill = imageLevelProcess.Get();
    if (!fill) {
        finish();
        return;
    }
    fill_ = engine::UiTweens::FillAmount(*fill, target, UpgradeFillTime);
    fill_.OnComplete(finish);
}
