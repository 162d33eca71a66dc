#include "game/ui/PopupMagicBook.h"

HELLAS_REGISTER_COMPONENT(PopupMagicBook, Panel)
HELLAS_REGISTER_COMPONENT(MagicBookBagItemUI, engine::Component)

void PopupMagicBook::Reflect(engine::TypeBuilder<PopupMagicBook>& t) {
    t.Field("magicBookItems", &PopupMagicBook::magicBookItems);
}

void PopupMagicBook::Awake() { Panel::Awake(); }
void PopupMagicBook::OnEnable() { Panel::OnEnable(); }
void PopupMagicBook::OnDisable() { Panel::OnDisable(); }

void PopupMagicBook::RefreshButtons(bool anim) { (void)anim; }
void PopupMagicBook::UpdateCooldown(int index) { (void)index; }
void PopupMagicBook::UpdateFirstCooldown() {}
void PopupMagicBook::ImplementBook(int index) { (void)index; }
void PopupMagicBook::CloseMe() {}

void MagicBookBagItemUI::Awake() {
    if (PopupMagicBook* popup = popupMagicBook.Get()) popup->UpdateFirstCooldown();
}
