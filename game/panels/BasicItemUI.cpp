/*
 * Draws one item as an icon with its amount; the label and the image are each looked up first, so
 * a slot that lacks one still fills the other.
 */
#include "game/panels/BasicItemUI.h"

#include "game/data/BaseData.h"
#include "game/frame/PathObjectConstants.h"

HELLAS_REGISTER_COMPONENT(BasicItemUI, engine::Component)

std::string BasicItemUI::IconPath(const BaseItem& item) const { return PathObjectConstants::Icon(item); }

void BasicItemUI::SetData(const BaseItem& item) {
    if (engine::Text* label = quantityLb.Get()) label->SetText(std::to_string(item.Quantity()));
    if (engine::Image* image = icon.Get()) {
        // A kind without a picture has an empty path: no picture, and nothing to complain about.
        const std::string path = IconPath(item);
        image->sprite = path.empty() ? nullptr : BaseData::Instance().GetDataFromResources<engine::Sprite>(path, true);
    }
    // The text is written even for 0 and hidden afterwards: 5 shows "5", while 0 leaves the icon
    // alone.
    SetActiveQuantity(item.Quantity() > 0);
}

void BasicItemUI::SetActiveQuantity(bool isActive) {
    if (engine::Text* label = quantityLb.Get()) label->gameObject()->SetActive(isActive);
}

void BasicItemUI::SetActive(bool isActive) { gameObject()->SetActive(isActive); }
