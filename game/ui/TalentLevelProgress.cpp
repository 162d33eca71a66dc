/*
 * Draws a level as the width of a mask over a bar. Awake records the full width, and on each frame
 * Update moves the mask part of the way toward the width for the current level, so SetLevel only
 * has to store a number. SetLevelImmediate skips the glide.
 */
#include "game/ui/TalentLevelProgress.h"

#include <algorithm>

#include "engine/core/Time.h"

HELLAS_REGISTER_COMPONENT(TalentLevelProgress, engine::Component)

void TalentLevelProgress::Awake() {
    if (auto* own = GetComponent<engine::RectTransform>()) width = own->width();
    DrawSprite();
}

void TalentLevelProgress::SetLimitation(int value) {
    limitation = value;
    DrawSprite();
}

// A cap past the pictures draws the last one; a cap of 0 or below keeps the picture it had.
void TalentLevelProgress::DrawSprite() {
    engine::Image* image = foreground.Get();
    if (!image || spriteByLevel.empty() || limitation <= 0) return;
    // The cap counts from 1 and the pictures from 0: with 3 pictures, cap 2 draws entry 1 and cap
    // 5 draws entry 2.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(limitation - 1), spriteByLevel.size() - 1);
    image->sprite = spriteByLevel[index];
}

float TalentLevelProgress::TargetWidth(float fullWidth) const {
    if (limitation <= 0) return 0.0f;
    // Level 1 of cap 2 on a bar 200 wide gives 100.
    return fullWidth * static_cast<float>(level) / static_cast<float>(limitation);
}

void TalentLevelProgress::SetLevelImmediate(int value) {
    level = value;
    float current = width;
    if (auto* own = GetComponent<engine::RectTransform>()) current = own->width();
    SetMaskWidth(TargetWidth(current));
}

void TalentLevelProgress::Update() {
    engine::RectTransform* mask = rectMask.Get();
    if (!mask) return;
    // At 60 frames a second t is 0.4, so a gap of 10 shrinks by 4 in one frame. The clamp stops a
    // long frame from overshooting the target.
    const float t = std::clamp(engine::Time::deltaTime() * GlideSpeed, 0.0f, 1.0f);
    const float now = mask->sizeDelta.x;
    SetMaskWidth(now + (TargetWidth(width) - now) * t);
}

void TalentLevelProgress::SetMaskWidth(float w) {
    if (engine::RectTransform* mask = rectMask.Get()) mask->sizeDelta.x = w;
}
