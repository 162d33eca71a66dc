/*
 * Draws particle effects over the UI as a film: a separate camera renders them to a texture that a
 * raw image shows. A call that starts an effect sets the view size where needed, switches the film
 * on through Activate and then plays its system. LateUpdate steers the flying coins towards their
 * counter and switches the film off once none of the main systems plays. A money gain heard
 * through the event dispatcher starts the coin effect without a direct call.
 */
#include "game/panels/UIEffectContextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/frame/IPlayerRecord.h"
#include "game/units/IBattleContext.h"

HELLAS_REGISTER_COMPONENT(UIEffectContextRenderer, engine::Component)

namespace {

constexpr int kCoinItem = 0;
constexpr int kExpItem = 1;

bool Playing(const engine::Handle<engine::ParticleSystem>& system) { return system && system->isPlaying(); }

void Play(const engine::Handle<engine::ParticleSystem>& system) {
    if (system) system->Play();
}

void Stop(const engine::Handle<engine::ParticleSystem>& system) {
    if (system) system->Stop();
}

// A system keeps its particles either in world space or relative to its own transform. This and
// FromWorld hide the difference, so points can pass between systems with different settings.
engine::Vector3 ToWorld(const engine::ParticleSystem& system, const engine::Vector3& p) {
    if (system.main.simulationSpace == engine::ParticleSystemSimulationSpace::World) return p;
    return system.transform().TransformPoint(p);
}

engine::Vector3 FromWorld(const engine::ParticleSystem& system, const engine::Vector3& p) {
    if (system.main.simulationSpace == engine::ParticleSystemSimulationSpace::World) return p;
    return system.transform().InverseTransformPoint(p);
}

}  // namespace

// The search takes in inactive objects, since the renderer may be switched off until Activate
// wakes it.
UIEffectContextRenderer* UIEffectContextRenderer::Current() {
    if (!current_) {
        engine::World* world = engine::World::CurrentOrNull();
        current_.Reset(world ? world->FindObjectOfType<UIEffectContextRenderer>(true) : nullptr);
    }
    return current_.Get();
}

// 5000 coins or more give the full 256 particles and 1000 give 51.2, rounded to 51. 100 would give
// 5, so the lower bound lifts it to 8.
std::int32_t UIEffectContextRenderer::CoinParticles(std::int32_t amount) {
    // Nearest whole number, halves to even.
    const double particles = std::nearbyint(static_cast<double>(amount) / 5000.0 * 256.0);
    return static_cast<std::int32_t>(std::clamp(particles, 8.0, 256.0));
}

void UIEffectContextRenderer::Awake() {
    moneyHeard_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateMoney,
                                  EventCallback::Bind(this, &UIEffectContextRenderer::OnMoneyChanged));
    if (context) context->SetActive(false);
    if (rawImage) {
        // The film is what the overlay camera draws.
        if (!rawImage->texture && camera && camera->targetTexture) rawImage->SetTexture(camera->targetTexture);
        rawImage->SetEnabled(false);
        rawImage->raycastTarget = false;
    }
    // the film's camera draws only while the film is shown: a hidden one would draw the whole
    // battle a second time every frame
    if (camera) camera->SetEnabled(false);
}

// The callback is bound to this object, so it must be cut before the object goes.
void UIEffectContextRenderer::OnDestroy() { moneyHeard_.Disconnect(); }

// The event's own arguments are not used; the amount is read from the player record. Losses and a
// missing record start nothing here.
void UIEffectContextRenderer::OnMoneyChanged(engine::Component*, const EventParam&) {
    const IPlayerRecord* record = IPlayerRecord::Current();
    const std::int64_t change = record ? record->LastMoneyChange() : 0;
    if (change > 0) EmitCoinEarn(static_cast<std::int32_t>(change));
}

bool UIEffectContextRenderer::IsActive() const { return rawImage && rawImage->enabled(); }

// Context, camera and image change together, and IsActive reads the image alone. Without an image
// nothing is switched, so the camera does not draw a film that cannot be seen.
void UIEffectContextRenderer::SetIsActive(bool value) {
    if (!rawImage) return;
    if (context) context->SetActive(value);
    if (camera) camera->SetEnabled(value);
    rawImage->SetEnabled(value);
}

void UIEffectContextRenderer::SetViewSize(float size) {
    orthographicSize = size;
    if (camera) camera->orthographicSize = size;
}

void UIEffectContextRenderer::Activate() {
    // The overlay's own object carries the per-frame check, so it is woken too.
    gameObject()->SetActive(true);
    SetIsActive(true);
}

void UIEffectContextRenderer::EmitCoinEarn(std::int32_t amount) {
    // The battle's layout keeps the view size it has.
    if (!IBattleContext::Current()) SetViewSize(5.0f);
    Activate();
    // Both counts are updated before the check for a system, so they also hold when there is none
    // to show the coins.
    lastEmitted_ = CoinParticles(amount);
    totalEmitted_ += lastEmitted_;
    if (!pfxEarnMoney) return;
    pfxEarnMoney->Emit(lastEmitted_);
    // The flight and the coin label's wait both follow the system's playing.
    if (!pfxEarnMoney->isPlaying()) pfxEarnMoney->Play();
}

void UIEffectContextRenderer::EmitExpEarn(std::int32_t amount) {
    (void)amount;
    Activate();
}

void UIEffectContextRenderer::EmitCoinSpend(std::int32_t amount, std::int32_t side) {
    (void)amount;
    SetViewSize(5.0f);
    // A negative side starts the coins on the left, 0 and above on the right. The system is moved
    // before it plays, so the burst begins at the new place.
    if (pfxSpendMoney)
        pfxSpendMoney->transform().SetLocalPosition(side < 0 ? engine::Vector3(-7.0f, 4.3f, 0.0f)
                                                             : engine::Vector3(6.8f, 4.3f, 0.0f));
    Activate();
    Play(pfxSpendMoney);
}

void UIEffectContextRenderer::EmitExpSpend(std::int32_t amount) {
    (void)amount;
    SetViewSize(5.0f);
    Activate();
    Play(pfxSpendExp);
}

// Item types other than coins and experience have no spending effect and are passed over; coins
// leave from the left.
void UIEffectContextRenderer::EmitSpend(const BaseItem* item) {
    if (!item) return;
    if (item->type == kExpItem) EmitExpSpend(item->quantity);
    else if (item->type == kCoinItem) EmitCoinSpend(item->quantity, -1);
}

void UIEffectContextRenderer::EmitSpend(const std::vector<BaseItem>* items) {
    if (!items) return;
    for (const BaseItem& item : *items) EmitSpend(&item);
}

void UIEffectContextRenderer::ShowFirework() {
    SetViewSize(2.0f);
    Activate();
    Play(pfxFirework);
}

void UIEffectContextRenderer::ShowFireEmber() {
    SetViewSize(1.4f);
    Activate();
    Play(pfxFireEmber);
}

// The film is not switched off here; LateUpdate does that once the systems report that they no
// longer play.
void UIEffectContextRenderer::StopEffect() {
    Stop(pfxEarnMoney);
    Stop(pfxSpendMoney);
    Stop(pfxEarnExp);
    Stop(pfxSpendExp);
    Stop(pfxFirework);
    Stop(pfxFireEmber);
    Stop(pfxCoinGlowDot);
}

// The glow dots are left out, so they alone do not keep the film on.
bool UIEffectContextRenderer::IsAnyPlaying() const {
    return Playing(pfxEarnMoney) || Playing(pfxSpendMoney) || Playing(pfxEarnExp) || Playing(pfxSpendExp) ||
           Playing(pfxFirework) || Playing(pfxFireEmber);
}

// The particles are copied out, moved and written back; without the last call the moves would be
// lost. Each frame a coin covers the share dt / remaining life of its way: with 0.5 seconds left
// and a frame of 0.1 that is a fifth, and with 0.1 left it is all of it.
void UIEffectContextRenderer::FlyCoins() {
    engine::ParticleSystem* coins = pfxEarnMoney.Get();
    if (!coins || !coins->isPlaying() || !attractorTransform) return;
    const int count = coins->GetParticles(particles_.data(), static_cast<int>(particles_.size()));
    // The counter is brought into the coins' own space, so the positions can be compared directly.
    const engine::Vector3 target = FromWorld(*coins, attractorTransform->transform().position());
    const float dt = engine::Time::deltaTime();
    for (int i = 0; i < count; ++i) {
        engine::Particle& p = particles_[static_cast<std::size_t>(i)];
        // Each coin lands on the counter exactly when its life ends.
        if (p.remainingLifetime > 0.0f) p.position += (target - p.position) / p.remainingLifetime * dt;
        // A coin less than one unit from the counter leaves one glow dot per frame, so slow
        // arrivals leave more of them.
        if (pfxCoinGlowDot && (target - p.position).magnitude() < 1.0f) {
            engine::ParticleSystem::EmitParams params;
            params.applyPosition = true;
            // The way goes through world space, as the two systems may differ in both space and
            // transform.
            params.position = FromWorld(*pfxCoinGlowDot, ToWorld(*coins, p.position));
            pfxCoinGlowDot->Emit(params, 1);
        }
    }
    coins->SetParticles(particles_.data(), count);
}

void UIEffectContextRenderer::LateUpdate() {
    FlyCoins();
    // Checked every frame, so a film switched on with nothing playing goes off again here.
    if (!IsAnyPlaying()) SetIsActive(false);
}
