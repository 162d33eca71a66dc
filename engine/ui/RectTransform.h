#pragma once
#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

// The rectangle of a UI element, placed in its parent's rectangle: anchors (fractions of the
// parent's size), a pivot (fraction of its own size), an anchored position (the pivot's offset
// from the anchor point) and a size delta (the size beyond the anchors' span). It sits beside the
// object's Transform and keeps the Transform's local position in step, so world positions of UI
// elements are screen pixels (origin bottom-left) and moving the Transform moves the element.
// Local scale and rotation (about the axis facing the viewer) are the Transform's.
class RectTransform final : public Component {
    HELLAS_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 value);
    // The corners relative to the anchor corners.
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in its own space, around the pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Keeps the anchors and changes the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels).
    std::array<Vector3, 4> GetWorldCorners();
    // The same corners of any rectangle in this element's own space (part of it, or more).
    std::array<Vector3, 4> WorldCornersOf(const Rect& local);
    // The axis-aligned screen rectangle around the world corners.
    Rect ScreenRect();
    // Where a screen point lies in this rectangle's own space.
    Vector2 ScreenPointToLocal(Vector2 screen);
    bool ContainsScreenPoint(Vector2 screen);

    // The parent's rect transform, if the parent has one.
    RectTransform* parentRect() const;

    // Writes the layout into the Transform of this element and of its parents; a Transform moved
    // by other code since the last write moves the anchored position with it.
    void Sync();

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    // What the layout reads from the hierarchy around it, looked up again only once the
    // hierarchy changed: every rectangle query climbs to the root, and asking each level for
    // its components was most of the UI's time.
    struct Links {
        std::uint64_t version = 0;
        RectTransform* parent = nullptr;
        Canvas* screenCanvas = nullptr;  // its own canvas, when that one covers the screen
    };
    const Links& links() const;

    // Its rectangle and its anchors' reference point within a parent's rectangle (none: no parent).
    Rect RectIn(const Rect* parent) const;
    Vector2 ReferenceIn(const Rect* parent) const;
    // Syncs it and what is above it, and gives its rectangle.
    Rect SyncChain();
    void WriteTransform(Vector2 reference);

    Vector2 anchoredPosition_{};
    Vector2 lastLocal_{};
    bool synced_ = false;
    mutable Links links_;
};

}  // namespace engine
