/*
 * Paints one campaign stage from the progress given to SetData and answers a tap with the stage
 * number stored there. SetReference fills the handles from the button's own hierarchy, and the
 * order in which it gathers stars is the order SetData lights them in.
 */
#include "game/ui/MapButtonUI.h"

#include "game/data/ConvertData.h"
#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(MapButtonUI, engine::Component)

void MapButtonUI::Awake() {
    if (btn) btn->onClick.AddListener(engine::Delegate<void()>::Bind(this, &MapButtonUI::OnClickBtn));
}

void MapButtonUI::SetData(int typeCurrent, int stage_, bool isComplete, bool canPlay_, std::function<void(int)> onClick_) {
    if (stageLb) stageLb->SetText(GameLocalize::StringFormat("{0} {1}", ConvertData::ToUpperInvariant(GameLocalize::GetText("STAGE")), stage_));
    canPlay = canPlay_;
    onClick = std::move(onClick_);
    stage = stage_;
    if (stageLevelGo) stageLevelGo->SetActive(canPlay);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* star = stars[i].Get();
        if (!star) continue;
        if (engine::GameObject* holder = star->parent()) holder->SetActive(canPlay);
        // With typeCurrent 1, stars 0 and 1 light up and star 2 stays dark; with -1 none light.
        star->SetActive(static_cast<int>(i) <= typeCurrent);
    }
    if (!img) return;
    // Locked is tested before completion, so the difficulty picks the sprite only for a playable,
    // completed stage.
    if (!canPlay)
        img->sprite = notCompleteSprite;
    else if (!isComplete)
        img->sprite = stageCurrentSprite;
    else
        img->sprite = typeCurrent == 2 ? hardSprite : typeCurrent == 1 ? normalSprite : easySprite;
}

void MapButtonUI::OnClickBtn() {
    // A locked button still receives clicks; they end here.
    if (canPlay && onClick) onClick(stage);
}

void MapButtonUI::SetReference() {
    img = GetComponent<engine::Image>();
    stageLb = GetComponentInChildren<engine::Text>(true);
    btn = GetComponent<engine::Button>();
    // Emptied first so that a repeated run doesn't list the same stars twice.
    stars.clear();
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true)) {
        if (!image->sprite) continue;
        if (image->sprite->name == "star_active") stars.emplace_back(image->gameObject());
        if (image->sprite->name == "stage_map_number") stageLevelGo = image->gameObject();
    }
}
