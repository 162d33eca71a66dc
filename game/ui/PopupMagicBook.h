#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/abilities/MagicBookType.h"
#include "game/ui/MagicBookItemUI.h"
#include "game/ui/Panel.h"

// The battle's magic book popup: one button per book in stock under "Content" (a button's place
// among its siblings is its book) and the magic shop button last.
class PopupMagicBook : public Panel {
    HELLAS_COMPONENT(PopupMagicBook)
public:
    static void Reflect(engine::TypeBuilder<PopupMagicBook>& t);

    std::vector<engine::Handle<engine::Button>> buttonsItem;
    std::vector<engine::Handle<MagicBookItemUI>> magicBookItems;
    int activeBtnCount = 0;

    void RefreshButtons(bool anim);
    // Book `index` back to a full cooldown of its record's length.
    void UpdateCooldown(int index);
    void UpdateFirstCooldown();
    // Casts the book, restarts its cooldown and posts UseMagicBook.
    void ImplementBook(int index);
    void CloseMe();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Starts every book's first cooldown when it first becomes active in the battle.
class MagicBookBagItemUI : public engine::Component {
    HELLAS_COMPONENT(MagicBookBagItemUI)
public:
    static void Reflect(engine::TypeBuilder<MagicBookBagItemUI>& t) {
        t.Field("popupMagicBook", &MagicBookBagItemUI::popupMagicBook);
    }
    engine::Handle<PopupMagicBook> popupMagicBook;

protected:
    void Awake() override;
};
