#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"

// A reward item drawn as its icon and amount.
class BasicItemUI : public engine::Component {
    HELLAS_COMPONENT(BasicItemUI)
public:
    static void Reflect(engine::TypeBuilder<BasicItemUI>& t) {
        t.Field("quantityLb", &BasicItemUI::quantityLb).Field("icon", &BasicItemUI::icon);
    }

    engine::Handle<engine::Text> quantityLb;
    engine::Handle<engine::Image> icon;

    // The amount shows only when above 0, as plain digits.
    void SetData(const BaseItem& item);
    void SetActiveQuantity(bool isActive);
    void SetActive(bool isActive);

protected:
    // Which picture the item kind has; the small icon overrides it.
    virtual std::string IconPath(const BaseItem& item) const;
};
