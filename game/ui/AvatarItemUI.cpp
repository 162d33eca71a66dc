/*
 * Carries a click on an avatar cell to whoever filled it. SetData stores the index and callback,
 * Awake hooks the cell's button, and a click passes the stored index to the callback, or does
 * nothing while none is set.
 */
#include "game/ui/AvatarItemUI.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"

HELLAS_REGISTER_COMPONENT(AvatarItemUI, engine::Component)

void AvatarItemUI::SetData(bool selected, int avatarIndex, std::function<void(int)> click) {
    if (engine::GameObject* mark = selectedGo.Get()) mark->SetActive(selected);
    index = avatarIndex;
    onClick = std::move(click);
}

void AvatarItemUI::OnClickBtn() {
    if (onClick) onClick(index);
}

std::shared_ptr<engine::Sprite> AvatarItemUI::Sprite() const { return img ? img->sprite : nullptr; }

void AvatarItemUI::GetReference() {
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>()) {
        const std::string& name = image->gameObject()->name();
        // The two name tests are independent, so an object named "AvatarImage" fills both
        // references.
        if (name.find("Avatar") != std::string::npos) img.Reset(image);
        if (name.find("Image") != std::string::npos) selectedGo.Reset(image->gameObject());
    }
}

void AvatarItemUI::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &AvatarItemUI::OnClickBtn));
        listening_ = true;
    }
}

void AvatarItemUI::OnDestroy() {
    // Removal is tried only if Awake added the listener; the delegate is built from the same
    // object and method so that it matches the added one.
    if (!listening_) return;
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &AvatarItemUI::OnClickBtn));
    listening_ = false;
}
