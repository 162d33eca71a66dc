#pragma once
#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/frame/EventConnection.h"

// A label showing the saved coin balance. It refreshes 0.1 s after it is enabled and, while
// enabled, on each UpdateMoney, once the coins flying to the counter have landed.
class CoinText : public engine::Component {
    HELLAS_COMPONENT(CoinText)
public:
    static void Reflect(engine::TypeBuilder<CoinText>& t) { (void)t; }
    static constexpr float kRefreshDelay = 0.1f;

    engine::Handle<engine::Text> text;
    // How often the label's text was written.
    int Writes() const { return writes_; }
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdateMoney(engine::Component* sender, const EventParam& param);
    engine::Routine IERefresh();

    EventConnection listening_;
    int writes_ = 0;
};

// A label showing the saved experience balance, refreshed at once on each UpdateExp.
class ExpSyncText : public engine::Component {
    HELLAS_COMPONENT(ExpSyncText)
public:
    static void Reflect(engine::TypeBuilder<ExpSyncText>& t) { (void)t; }
    static constexpr float kRefreshDelay = 0.1f;

    engine::Handle<engine::Text> text;
    int Writes() const { return writes_; }
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdateExp(engine::Component* sender, const EventParam& param);

    EventConnection listening_;
    int writes_ = 0;
};
