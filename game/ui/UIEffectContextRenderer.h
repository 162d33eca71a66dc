#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// The scene's renderer of interface particle effects (the coin burst when coins are earned).
class UIEffectContextRenderer : public engine::Component {
    HELLAS_COMPONENT(UIEffectContextRenderer)
public:
    static void Reflect(engine::TypeBuilder<UIEffectContextRenderer>& t) {
        t.Field("orthographicSize", &UIEffectContextRenderer::orthographicSize);
    }

    // The renderer of the open scene (active or not), looked up by type when none is remembered;
    // none when the scene has none.
    static UIEffectContextRenderer* Current();

    // A burst of coins for `amount` earned: amount / 5000 x 256 particles, held within 8..256.
    void EmitCoinEarn(std::int32_t amount);
    // The particle count of a burst for `amount`.
    static std::int32_t CoinParticles(std::int32_t amount);

    // The effect camera's size; the menu's layout wants 5.
    float orthographicSize = 0.0f;
    std::int32_t LastEmitted() const { return lastEmitted_; }
    std::int32_t TotalEmitted() const { return totalEmitted_; }

private:
    static inline engine::Handle<UIEffectContextRenderer> current_;
    std::int32_t lastEmitted_ = 0;
    std::int32_t totalEmitted_ = 0;
};
