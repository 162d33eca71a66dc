#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/Panel.h"

// A paged help screen, leafed through with its buttons or a sideways swipe. The pages stand
// side by side on one strip that glides to the current page; one dot per page marks it.
class PopupGuide : public Panel, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    HELLAS_COMPONENT(PopupGuide)
public:
    static void Reflect(engine::TypeBuilder<PopupGuide>& t) {
        t.Field("contentContainer", &PopupGuide::contentContainer).Field("knots", &PopupGuide::knots);
    }
    static constexpr float PageWidth = 1338.0f;
    // Screen pixels a swipe must exceed to turn a page.
    static constexpr float SwipeThreshold = 100.0f;

    engine::Handle<engine::RectTransform> contentContainer;
    // One per page.
    std::vector<engine::Handle<engine::Image>> knots;
    int CurrentPageIndex = 0;
    engine::Vector3 pointerDownPos;

    // Both wrap around the ends.
    void Next();
    void Back();

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Update() override;

private:
    void Turn(int step);
};
