/*
 * Puts the values of one troop kind on its UI parts and passes clicks back to whoever filled the
 * button. The bar calls Fill once per copy, then pushes the food check, the preparation fill and
 * the order count through the setters. Start hooks the two buttons, Update shows the cancel button
 * while orders are queued, and OnDestroy takes the hooks off again. Each part is looked up through
 * its handle at the moment of use, so a part that is not wired is skipped.
 */
#include "game/battle/SpawnButton.h"

#include <utility>

HELLAS_REGISTER_COMPONENT(SpawnButton, engine::Component)

void SpawnButton::Reflect(engine::TypeBuilder<SpawnButton>& t) {
    t.Field("textName", &SpawnButton::textName)
        .Field("textCost", &SpawnButton::textCost)
        .Field("textOrders", &SpawnButton::textOrders)
        .Field("imageFill", &SpawnButton::imageFill)
        .Field("button", &SpawnButton::button)
        .Field("imageAvatar", &SpawnButton::imageAvatar)
        .Field("buttonCancel", &SpawnButton::buttonCancel)
        .Field("spriteCooldownNormal", &SpawnButton::spriteCooldownNormal)
        .Field("spriteCooldownReduce", &SpawnButton::spriteCooldownReduce)
        .Field("colorNormal", &SpawnButton::colorNormal)
        .Field("colorReduce", &SpawnButton::colorReduce)
        .Field("_order", &SpawnButton::_order);
}

void SpawnButton::Fill(const std::string& name, std::int32_t cost, bool demeter, std::function<void()> onClick,
                       std::shared_ptr<engine::Sprite> avatar, std::function<void()> onCancel) {
    if (engine::Text* t = textName.Get()) t->SetText(name);
    if (engine::Text* t = textCost.Get()) {
        t->SetText(std::to_string(cost));
        t->color = demeter ? DiscountColor : engine::Color::black;
    }
    // The click handlers read these members when a click comes, so Fill may run before or after
    // Start, and a second Fill replaces both callbacks.
    cbOnClick = std::move(onClick);
    cbOnCancel = std::move(onCancel);
    if (engine::Image* i = imageAvatar.Get()) i->sprite = std::move(avatar);
}

void SpawnButton::UpdateFillColor(bool isReduce) {
    if (engine::Image* i = imageFill.Get()) i->sprite = isReduce ? spriteCooldownReduce : spriteCooldownNormal;
}

bool SpawnButton::Enable() const {
    const engine::Button* b = button.Get();
    return b && b->interactable();
}

void SpawnButton::SetEnable(bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

// Without a fill image the value reads as 0, the same as an empty fill.
float SpawnButton::Value() const {
    const engine::Image* i = imageFill.Get();
    return i ? i->fillAmount : 0.0f;
}

void SpawnButton::SetValue(float value) {
    if (engine::Image* i = imageFill.Get()) i->fillAmount = value;
}

// The badge shows while the count is above 0: 3 shows "3", and 0 hides the whole badge, not just
// its text. The count is kept even when there is no text, because Update decides from it whether
// to show the cancel button.
void SpawnButton::SetOrder(std::int32_t value) {
    if (engine::Text* t = textOrders.Get()) {
        t->SetText(std::to_string(value));
        if (engine::GameObject* badge = t->gameObject()->parent()) badge->SetActive(value > 0);
    }
    _order = value;
}

void SpawnButton::SetCost(std::int32_t value) {
    if (engine::Text* t = textCost.Get()) t->SetText(std::to_string(value));
}

bool SpawnButton::IsCancelable() const {
    const engine::Button* b = buttonCancel.Get();
    return b && b->gameObject()->activeSelf();
}

void SpawnButton::SetIsCancelable(bool value) {
    // SetActive is called just on a change, since Update comes through here every frame.
    if (engine::Button* b = buttonCancel.Get(); b && b->gameObject()->activeSelf() != value)
        b->gameObject()->SetActive(value);
}

void SpawnButton::Start() {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &SpawnButton::OnClickButton));
    if (engine::Button* b = buttonCancel.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &SpawnButton::OnClickCancel));
    listening_ = true;
}

// The queued count has the last word: a value set through SetIsCancelable from outside lasts until
// the next Update.
void SpawnButton::Update() { SetIsCancelable(_order > 0); }

void SpawnButton::OnDestroy() {
    // Without a completed Start there are no hooks to take off.
    if (!listening_) return;
    if (engine::Button* b = button.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &SpawnButton::OnClickButton));
    if (engine::Button* b = buttonCancel.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &SpawnButton::OnClickCancel));
    listening_ = false;
}

void SpawnButton::OnClickButton() {
    if (cbOnClick) cbOnClick();
}

void SpawnButton::OnClickCancel() {
    if (cbOnCancel) cbOnCancel();
}
