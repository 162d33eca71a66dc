/*
 * Declares the button component that the spawn bar copies once per troop kind. Handles and sprites
 * are wired through reflection, while the callbacks and texts arrive at run time through Fill. The
 * getters read their state back from the UI parts, except Order, which returns a stored count.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One troop button of the spawn bar: portrait, name, food cost, the badge of queued orders, the
// preparation fill and the cancel button.
class SpawnButton : public engine::Component {
    HELLAS_COMPONENT(SpawnButton)
public:
    static void Reflect(engine::TypeBuilder<SpawnButton>& t);
    // The cost colour of a discounted kind.
    static constexpr engine::Color DiscountColor{0.0f, 0.44f, 0.32f, 1.0f};

    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textCost;
    // Its parent object is the badge.
    engine::Handle<engine::Text> textOrders;
    engine::Handle<engine::Image> imageFill;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> imageAvatar;
    engine::Handle<engine::Button> buttonCancel;
    // UpdateFillColor swaps between these two sprites on the fill image; the reduced one is for a
    // fortress whose spawn time is cut.
    std::shared_ptr<engine::Sprite> spriteCooldownNormal;
    std::shared_ptr<engine::Sprite> spriteCooldownReduce;
    engine::Color colorNormal = engine::Color::white;
    engine::Color colorReduce = engine::Color::white;
    // Either callback may be empty; a click then does nothing.
    std::function<void()> cbOnClick;
    std::function<void()> cbOnCancel;

    void Fill(const std::string& name, std::int32_t cost, bool demeter, std::function<void()> onClick,
              std::shared_ptr<engine::Sprite> avatar, std::function<void()> onCancel);
    void UpdateFillColor(bool isReduce);

    bool Enable() const;
    void SetEnable(bool value);
    float Value() const;
    void SetValue(float value);
    std::int32_t Order() const { return _order; }
    void SetOrder(std::int32_t value);
    void SetCost(std::int32_t value);
    bool IsCancelable() const;
    void SetIsCancelable(bool value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClickButton();
    void OnClickCancel();

    // The queued orders as last set. It drives the cancel button in Update, so change it through
    // SetOrder to keep the badge in step.
    std::int32_t _order = 0;
    // True between Start and OnDestroy, while the click hooks are in place.
    bool listening_ = false;
};
