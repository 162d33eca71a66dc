#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One stage button of the campaign map: its sprite says locked, next to play or won (and on
// which difficulty), its stars the highest difficulty won.
class MapButtonUI : public engine::Component {
    HELLAS_COMPONENT(MapButtonUI)
public:
    static void Reflect(engine::TypeBuilder<MapButtonUI>& t) {
        t.Field("stars", &MapButtonUI::stars)
            .Field("img", &MapButtonUI::img)
            .Field("stageLb", &MapButtonUI::stageLb)
            .Field("btn", &MapButtonUI::btn)
            .Field("stageLevelGo", &MapButtonUI::stageLevelGo)
            .Field("notCompleteSprite", &MapButtonUI::notCompleteSprite)
            .Field("stageCurrentSprite", &MapButtonUI::stageCurrentSprite)
            .Field("easySprite", &MapButtonUI::easySprite)
            .Field("normalSprite", &MapButtonUI::normalSprite)
            .Field("hardSprite", &MapButtonUI::hardSprite);
    }

    std::vector<engine::Handle<engine::GameObject>> stars;
    engine::Handle<engine::Image> img;
    engine::Handle<engine::Text> stageLb;
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::GameObject> stageLevelGo;
    std::shared_ptr<engine::Sprite> notCompleteSprite;
    std::shared_ptr<engine::Sprite> stageCurrentSprite;
    std::shared_ptr<engine::Sprite> easySprite;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> hardSprite;

    // `typeCurrent`: the highest difficulty won, or -1.
    void SetData(int typeCurrent, int stage, bool isComplete, bool canPlay, std::function<void(int)> onClick);
    void OnClickBtn();
    // Authoring aid: finds the image, label, button, stars and badge by their sprites.
    void SetReference();

    bool CanPlay() const { return canPlay; }
    int Stage() const { return stage; }

protected:
    void Awake() override;

private:
    bool canPlay = false;
    std::function<void(int)> onClick;
    int stage = 0;
};
