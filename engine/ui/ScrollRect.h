#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A view that moves its content inside a viewport (its own rectangle when none is set) by
// dragging, by a set velocity or by a normalised position (0: content's left or bottom edge at
// the viewport's, 1: its right or top edge). Released content keeps its velocity, slowed by the
// deceleration rate per second (inertia); past the ends it springs back over `elasticity`
// seconds (Elastic), stops at them (Clamped) or goes on (Unrestricted). Motion runs on real time,
// so it works while the game is paused. The viewport clips what it shows and where it is hit.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    HELLAS_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    void StopMovement() { velocity_ = {}; }
    // Moves the content by `delta` without it counting as motion: a drag in progress and the
    // velocity carry on as if the content had always been there (looping lists jump this way).
    void ShiftContent(Vector2 delta);

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data, Vector2 scrollDelta) override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    void UpdateBounds();
    void EnsureViewportMask();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis);

    Bounds viewBounds_;
    Bounds contentBounds_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    bool havePrev_ = false;
};

}  // namespace engine
