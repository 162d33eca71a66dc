#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/panels/Panel.h"

// The magic book shop: one toggle per book (icon, price, stock owned) below "Toggle Group", the
// selected book's name and description, and a buy button that sells one book for coins.
class PanelMagicShop : public Panel {
    HELLAS_COMPONENT(PanelMagicShop)
public:
    static void Reflect(engine::TypeBuilder<PanelMagicShop>& t) {
        t.Field("detailsGroup", &PanelMagicShop::detailsGroup)
            .Field("textTitle", &PanelMagicShop::textTitle)
            .Field("textDescription", &PanelMagicShop::textDescription)
            .Field("buttonBuy", &PanelMagicShop::buttonBuy);
    }

    // "MagicBookData", loaded through the cached loader when the panel wakes.
    std::shared_ptr<MagicBookScriptableObject> magicBookData;
    engine::Handle<engine::GameObject> detailsGroup;
    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textDescription;
    engine::Handle<engine::Button> buttonBuy;
    std::vector<engine::Handle<engine::Toggle>> togglesItem;
    // Kept across openings, so the shop reopens on the last book looked at.
    int selectedId = 0;

    void Refresh();
    // The book's description with its own numbers in the placeholders.
    static std::string GetDescription(const MagicBookItem& item);
    void OnClickBuy();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnToggle(int index, bool value);
    // The book shown by toggle `index`; none past the configured books.
    const MagicBookItem* Book(int index) const;
};
