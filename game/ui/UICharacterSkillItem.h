#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/ui/UISmallIcon.h"

// One skill row of the unit view: level, texts, progress within the level, cost and the upgrade
// group.
class UICharacterSkillItem : public engine::Component {
    HELLAS_COMPONENT(UICharacterSkillItem)
public:
    static void Reflect(engine::TypeBuilder<UICharacterSkillItem>& t) {
        t.Field("imageSkill", &UICharacterSkillItem::imageSkill)
            .Field("textLevel", &UICharacterSkillItem::textLevel)
            .Field("textName", &UICharacterSkillItem::textName)
            .Field("textDescription", &UICharacterSkillItem::textDescription)
            .Field("textDetails", &UICharacterSkillItem::textDetails)
            .Field("textProcessLevel", &UICharacterSkillItem::textProcessLevel)
            .Field("uiSpentItems", &UICharacterSkillItem::uiSpentItems)
            .Field("textMaxLevel", &UICharacterSkillItem::textMaxLevel)
            .Field("gameobjectUpgrade", &UICharacterSkillItem::gameobjectUpgrade)
            .Field("btn", &UICharacterSkillItem::btn)
            .Field("imageLevelProcess", &UICharacterSkillItem::imageLevelProcess);
    }

    static constexpr float UpgradeFillTime = 0.15f;

    engine::Handle<engine::Image> imageSkill;
    engine::Handle<engine::Text> textLevel;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textDescription;
    engine::Handle<engine::Text> textDetails;
    engine::Handle<engine::Text> textProcessLevel;
    std::vector<engine::Handle<UISmallIcon>> uiSpentItems;
    engine::Handle<engine::Text> textMaxLevel;
    engine::Handle<engine::GameObject> gameobjectUpgrade;
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::Image> imageLevelProcess;

    std::function<void(UICharacterSkillItem*)> onClickUpgrade;
    int SkillIndex = 0;

    engine::Image* ImageSkill() const { return imageSkill.Get(); }

    // `spentItems` none: no cost icons, and no upgrade group (the level has no price).
    void SetData(bool canUpgradeSkill, int skillIndex, std::shared_ptr<engine::Sprite> sprite, const std::string& name,
                 int level, int enhanceLevel, int maxEnhanceLevel, const std::optional<std::vector<BaseItem>>& spentItems,
                 const std::string& description, const std::string& details,
                 std::function<void(UICharacterSkillItem*)> onClickUpgrade);
    void SetActive(bool isActive);
    // Fills toward enhance level `enhanceLevel` in 0.15 s (full at a new skill level), then `done`.
    void PlayEffectUpgrade(int enhanceLevel, std::function<void()> done);
    // While the fill runs the row takes no further upgrade; a fill cut short frees the row.
    bool IsUpgrading() const { return upgrading_ && fill_.IsActive(); }

protected:
    void OnEnable() override;

private:
    void OnClick();

    bool bound_ = false;
    bool upgrading_ = false;
    engine::Tween fill_;
};
