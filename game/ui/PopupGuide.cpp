/*
 * Buttons and sideways swipes only change the page index. Update then eases the strip's position
 * and the dots' alpha toward what that index asks for, frame by frame.
 */
#include "game/ui/PopupGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/frame/GameAudioManager.h"

HELLAS_REGISTER_COMPONENT(PopupGuide, Panel)

void PopupGuide::Next() { Turn(1); }
void PopupGuide::Back() { Turn(-1); }

void PopupGuide::Turn(int step) {
    const int pages = static_cast<int>(knots.size());
    // Adding pages before the second modulo keeps a step back in range: from page 0 of 4, -1 % 4
    // is -1, which becomes 3.
    if (pages > 0) CurrentPageIndex = ((CurrentPageIndex + step) % pages + pages) % pages;
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayRandomSFX({"Page 01", "Page 02", "Page 03"});
}

void PopupGuide::OnPointerDown(engine::PointerEventData& data) {
    pointerDownPos = engine::Vector3(data.position.x, data.position.y, 0.0f);
}

void PopupGuide::OnPointerUp(engine::PointerEventData& data) {
    const float dx = data.position.x - pointerDownPos.x;
    if (std::abs(dx) <= SwipeThreshold) return;
    if (dx < 0.0f)
        Next();
    else
        Back();
}

void PopupGuide::Update() {
    // Capped at 1, so a frame of 0.1 s or longer lands on the target, not past it.
    const float t = std::min(engine::Time::deltaTime() * 10.0f, 1.0f);
    if (engine::RectTransform* strip = contentContainer.Get()) {
        // Page 2 puts the strip at x = -2676.
        const engine::Vector2 target(-PageWidth * static_cast<float>(CurrentPageIndex), 0.0f);
        strip->SetAnchoredPosition(engine::Vector2::Lerp(strip->anchoredPosition(), target, t));
    }
    for (std::size_t i = 0; i < knots.size(); ++i) {
        engine::Image* dot = knots[i].Get();
        if (!dot) continue;
        const engine::Color target(1.0f, 1.0f, 1.0f, static_cast<int>(i) == CurrentPageIndex ? 1.0f : 0.25f);
        dot->color = engine::Color::Lerp(dot->color, target, t);
    }
}
