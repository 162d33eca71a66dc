/*
 * Declares the chest count label, whose delayed first refresh and event handler both end in
 * UpdateTreasureChest, and whose event connection is made in OnEnable and dropped in OnDisable.
 */
#pragma once
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/frame/EventConnection.h"

// The unopened-chest count beside the home chest corner; invisible while there is none.
class TreasureAmountText : public engine::Component {
    HELLAS_COMPONENT(TreasureAmountText)
public:
    static void Reflect(engine::TypeBuilder<TreasureAmountText>&) {}
    // Seconds from being enabled to the first fill.
    static constexpr float FirstRefresh = 0.1f;

    engine::Handle<engine::Text> text;

    void UpdateTreasureChest();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdateTreasureChest(engine::Component*, const EventParam&) { UpdateTreasureChest(); }
    EventConnection listening_;
};
