#pragma once
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "game/panels/Panel.h"
#include "game/ui/AvatarItemUI.h"

// The avatar pictures; a click on one makes it the player's and closes the popup.
class PopupAvatar : public Panel {
    HELLAS_COMPONENT(PopupAvatar)
public:
    static void Reflect(engine::TypeBuilder<PopupAvatar>& t) {
        t.Field("items", &PopupAvatar::items).Field("titleLb", &PopupAvatar::titleLb);
    }
    static constexpr const char* TitleTerm = "AVATAR_TITLE";

    // In avatar index order; picture 0 is the one every player starts with.
    std::vector<engine::Handle<AvatarItemUI>> items;
    engine::Handle<engine::Text> titleLb;
    // Heard after every close through Close; several watchers may listen, each once.
    engine::UIEvent<> onClosed;

    // The picture at that index; none past the pictures.
    std::shared_ptr<engine::Sprite> GetIcon(int index) const;
    bool HasAvatar(int index) const { return index >= 0 && index < static_cast<int>(items.size()); }
    // The saved index when there is such a picture, else 0: a record from a build with more
    // pictures keeps its value but shows the first.
    int ShownIndex() const;

    void HandleOnClick(int index);

protected:
    void OnEnable() override;
    void Hide() override;
};
