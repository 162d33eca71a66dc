#pragma once
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// One picture of the avatar popup, with the mark of the chosen one.
class AvatarItemUI : public engine::Component {
    HELLAS_COMPONENT(AvatarItemUI)
public:
    static void Reflect(engine::TypeBuilder<AvatarItemUI>& t) {
        t.Field("img", &AvatarItemUI::img).Field("selectedGo", &AvatarItemUI::selectedGo).Field("index", &AvatarItemUI::index);
    }

    engine::Handle<engine::Image> img;
    engine::Handle<engine::GameObject> selectedGo;
    int index = 0;
    std::function<void(int)> onClick;

    void SetData(bool selected, int avatarIndex, std::function<void(int)> click);
    void OnClickBtn();
    std::shared_ptr<engine::Sprite> Sprite() const;
    bool IsSelected() const { return selectedGo && selectedGo->activeSelf(); }
    // A set-up aid for a new cell: the last shown image named "...Avatar..." is the picture, the
    // last shown one named "...Image..." the chosen mark.
    void GetReference();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};
