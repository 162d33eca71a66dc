#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PopupAvatar;

// The player card on the home screen: the chosen avatar, and while the first picture is still in
// place, a hint to pick another. A click on it opens the avatar popup.
class UserInfoUI : public engine::Component {
    HELLAS_COMPONENT(UserInfoUI)
public:
    static void Reflect(engine::TypeBuilder<UserInfoUI>& t) {
        t.Field("avatar", &UserInfoUI::avatar).Field("editGo", &UserInfoUI::editGo).Field("hintLb", &UserInfoUI::hintLb);
    }
    static constexpr const char* HintTerm = "AVATAR_HINT";

    engine::Handle<engine::Image> avatar;
    engine::Handle<engine::GameObject> editGo;
    // The hint's words, in the current language.
    engine::Handle<engine::Text> hintLb;

    void OnClickAvatarBtn();
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static PopupAvatar* Popup();
    bool listening_ = false;
};
