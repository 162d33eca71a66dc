/*
 * Fills the cell first and then sets the amount's visibility, so that choice comes last; missing
 * parts are skipped.
 */
#include "game/ui/UIPopupPromoItem.h"

HELLAS_REGISTER_COMPONENT(UIPopupPromoItem, engine::Component)

void UIPopupPromoItem::SetData(const BaseItem& item, bool showSum) {
    if (BasicItemUI* cell = itemUI.Get()) {
        cell->SetData(item);
        cell->SetActiveQuantity(item.Quantity() > 1);
    }
    if (engine::GameObject* sum = sumGo.Get()) sum->SetActive(showSum);
}
