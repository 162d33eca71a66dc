#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "game/data/BaseItem.h"
#include "game/frame/EventConnection.h"

// The scene's overlay of interface particle effects: a camera films a small particle stage and a
// raw image shows the film over the screens. It switches itself off in the first frame in which
// none of its effects plays.
class UIEffectContextRenderer : public engine::Component {
    HELLAS_COMPONENT(UIEffectContextRenderer)
public:
    static void Reflect(engine::TypeBuilder<UIEffectContextRenderer>& t) {
        t.Field("orthographicSize", &UIEffectContextRenderer::orthographicSize)
            .Field("context", &UIEffectContextRenderer::context)
            .Field("pfxEarnMoney", &UIEffectContextRenderer::pfxEarnMoney)
            .Field("pfxSpendMoney", &UIEffectContextRenderer::pfxSpendMoney)
            .Field("pfxEarnExp", &UIEffectContextRenderer::pfxEarnExp)
            .Field("pfxSpendExp", &UIEffectContextRenderer::pfxSpendExp)
            .Field("attractorTransform", &UIEffectContextRenderer::attractorTransform)
            .Field("pfxFirework", &UIEffectContextRenderer::pfxFirework)
            .Field("pfxFireEmber", &UIEffectContextRenderer::pfxFireEmber)
            .Field("pfxCoinGlowDot", &UIEffectContextRenderer::pfxCoinGlowDot)
            .Field("camera", &UIEffectContextRenderer::camera)
            .Field("rawImage", &UIEffectContextRenderer::rawImage);
    }

    // The overlay of the open scene (active or not), looked up by type when none is remembered;
    // none when the scene has none.
    static UIEffectContextRenderer* Current();

    // Whether the film is shown; setting it does nothing without a raw image.
    bool IsActive() const;
    void SetIsActive(bool value);

    // A burst of coins for `amount` earned, flying to the coin counter.
    void EmitCoinEarn(std::int32_t amount);
    void EmitExpEarn(std::int32_t amount);
    // Coins streaming away from the left top corner (side below 0) or the right one.
    void EmitCoinSpend(std::int32_t amount, std::int32_t side);
    void EmitExpSpend(std::int32_t amount);
    void EmitSpend(const BaseItem* item);
    void EmitSpend(const std::vector<BaseItem>* items);
    void ShowFirework();
    void ShowFireEmber();
    void StopEffect();

    // The particle count of a burst for `amount`: amount / 5000 x 256, held within 8..256.
    static std::int32_t CoinParticles(std::int32_t amount);

    // The effect camera's view size, kept here as well for an overlay without a camera.
    float orthographicSize = 0.0f;
    engine::Handle<engine::GameObject> context;
    engine::Handle<engine::ParticleSystem> pfxEarnMoney;
    engine::Handle<engine::ParticleSystem> pfxSpendMoney;
    engine::Handle<engine::ParticleSystem> pfxEarnExp;
    engine::Handle<engine::ParticleSystem> pfxSpendExp;
    engine::Handle<engine::GameObject> attractorTransform;
    engine::Handle<engine::ParticleSystem> pfxFirework;
    engine::Handle<engine::ParticleSystem> pfxFireEmber;
    engine::Handle<engine::ParticleSystem> pfxCoinGlowDot;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::RawImage> rawImage;

    std::int32_t LastEmitted() const { return lastEmitted_; }
    std::int32_t TotalEmitted() const { return totalEmitted_; }
    // Whether any of the six main effects plays; the glow dots do not count.
    bool IsAnyPlaying() const;
    bool IsCoinEarnPlaying() const { return pfxEarnMoney && pfxEarnMoney->isPlaying(); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // A gain of money flies its coins (UpdateMoney on the scene's bus).
    void OnMoneyChanged(engine::Component* sender, const EventParam& param);
    void SetViewSize(float size);
    void Activate();
    void FlyCoins();

    static inline engine::Handle<UIEffectContextRenderer> current_;
    std::vector<engine::Particle> particles_ = std::vector<engine::Particle>(engine::ParticleSystem::kMaxParticles);
    std::int32_t lastEmitted_ = 0;
    std::int32_t totalEmitted_ = 0;
    EventConnection moneyHeard_;
};
