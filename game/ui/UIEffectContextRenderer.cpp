/*
 * Finds the scene's effect renderer when asked and turns an earned amount into a particle count,
 * which each burst records and adds to a running total.
 */
#include "game/ui/UIEffectContextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/battle/BattlefieldController.h"

HELLAS_REGISTER_COMPONENT(UIEffectContextRenderer, engine::Component)

UIEffectContextRenderer* UIEffectContextRenderer::Current() {
    if (!current_) {
        engine::World* world = engine::World::CurrentOrNull();
        current_.Reset(world ? world->FindObjectOfType<UIEffectContextRenderer>(true) : nullptr);
    }
    return current_.Get();
}

std::int32_t UIEffectContextRenderer::CoinParticles(std::int32_t amount) {
    // Nearest whole number, halves to even.
    const double particles = std::nearbyint(static_cast<double>(amount) / 5000.0 * 256.0);
    // 1000 gives 51.2, so 51; 100 gives 5, raised to 8; 5000 and more give 256.
    return static_cast<std::int32_t>(std::clamp(particles, 8.0, 256.0));
}

void UIEffectContextRenderer::EmitCoinEarn(std::int32_t amount) {
    // During a battle the size already set is kept.
    if (!BattlefieldController::Instance()) orthographicSize = 5.0f;
    gameObject()->SetActive(true);
    lastEmitted_ = CoinParticles(amount);
    totalEmitted_ += lastEmitted_;
}
