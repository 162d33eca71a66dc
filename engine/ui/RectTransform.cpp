/*
 * Turns anchors, pivot, size and anchored position into the local position of the element's
 * Transform. Sizes come from climbing the parents, and a sync writes the same chain from the top
 * down, each parent before its child. Position flows both ways: a Transform moved since the last
 * write first updates the anchored position, then the layout is written back. World and screen
 * queries sync before they read the Transform.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(RectTransform, Component)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
// Bit for bit, so a write is skipped only when it would store the very same value.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Quaternion& a, const Quaternion& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

// A write marks the whole branch below as moved, so one that changes nothing is left out.
void SetLocalPosition(Transform& tr, const Vector3& v) {
    if (!Same(tr.localPosition(), v)) tr.SetLocalPosition(v);
}
}  // namespace

// Cleared before the lookup, so a lost parent or canvas leaves null rather than an old pointer.
// Whether the canvas is a root one is also tested just here, when the version moves.
const RectTransform::Links& RectTransform::links() const {
    const std::uint64_t version = GameObject::hierarchyVersion();
    if (links_.version != version) {
        links_ = {};
        if (GameObject* g = gameObject()) {
            if (GameObject* p = g->parent()) links_.parent = p->GetComponent<RectTransform>();
            if (Canvas* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) links_.screenCanvas = c;
        }
        links_.version = version;
    }
    return links_;
}

RectTransform* RectTransform::parentRect() const { return links().parent; }

namespace {
// The pivot is the origin: pivot (0.5, 1) and size 200 by 40 give x -100, y -40, a rectangle
// hanging below it.
Rect Around(Vector2 pivot, Vector2 size) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
}  // namespace

// Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give 780. With no parent the span is zero
// and sizeDelta is the whole size.
Rect RectTransform::RectIn(const Rect* parent) const {
    Vector2 parentSize = parent ? parent->size() : Vector2{};
    return Around(pivot, Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta);
}

Rect RectTransform::rect() const {
    const Links& l = links();
    // In reference units: 1920 pixels at scale factor 2 measure 960.
    if (const Canvas* c = l.screenCanvas) return Around(pivot, Canvas::ScreenSize() / c->scaleFactor());
    if (const RectTransform* p = l.parent) {
        const Rect pr = p->rect();
        return RectIn(&pr);
    }
    return RectIn(nullptr);
}

Vector2 RectTransform::ReferenceIn(const Rect* parent) const {
    if (!parent) return {};
    const Rect& pr = *parent;
    Vector2 boxMin = pr.min() + Vector2::Scale(anchorMin, pr.size());
    Vector2 boxMax = pr.min() + Vector2::Scale(anchorMax, pr.size());
    return boxMin + Vector2::Scale(boxMax - boxMin, pivot);
}

void RectTransform::WriteTransform(Vector2 reference) {
    Transform& tr = transform();
    SetLocalPosition(tr, {reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, tr.localPosition().z});
    // Remembered so the next sync can tell a move by other code from this write.
    lastLocal_ = {tr.localPosition().x, tr.localPosition().y};
    synced_ = true;
}

void RectTransform::Sync() { SyncChain(); }

// Each level's rectangle is handed down rather than asked for again from the root.
Rect RectTransform::SyncChain() {
    if (!gameObject()) return rect();
    if (Canvas* c = links().screenCanvas) {
        // a screen canvas covers the screen whatever its fields say
        Vector2 screen = Canvas::ScreenSize();
        float s = c->scaleFactor();
        Transform& tr = transform();
        Vector2 at = Vector2::Scale(pivot, screen);
        if (gameObject()->parent()) {
            Vector3 local = tr.parent()->InverseTransformPoint(Vector3(at.x, at.y, 0.0f));
            SetLocalPosition(tr, local);
        } else {
            SetLocalPosition(tr, Vector3(at.x, at.y, 0.0f));
        }
        // This scale turns reference units into pixels for the children, so the rectangle returned
        // below is the screen divided by `s`.
        if (const Vector3 scale(s, s, 1.0f); !Same(tr.localScale(), scale)) tr.SetLocalScale(scale);
        if (!Same(tr.localRotation(), Quaternion::identity)) tr.SetLocalRotation(Quaternion::identity);
        anchoredPosition_ = {};
        lastLocal_ = {tr.localPosition().x, tr.localPosition().y};
        synced_ = true;
        return Around(pivot, screen / s);
    }
    Rect above;
    const Rect* pr = nullptr;
    if (RectTransform* p = links().parent) {
        above = p->SyncChain();
        pr = &above;
    }
    Vector2 reference = ReferenceIn(pr);
    const Vector3& lp = transform().localPosition();
    // Must come before the write below, which would erase the move. With reference 100 and last
    // written x 110, a Transform now at 130 gives an anchored x of 30. Until the first write the
    // Transform's position is no move, so a loaded anchored position survives.
    if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
        anchoredPosition_ = Vector2{lp.x, lp.y} - reference;
    WriteTransform(reference);
    return RectIn(pr);
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

// Syncs just the levels above: the new value replaces whatever position this element's own
// Transform holds.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    Rect above;
    const Rect* pr = nullptr;
    if (RectTransform* p = links().parent) {
        above = p->SyncChain();
        pr = &above;
    }
    anchoredPosition_ = value;
    WriteTransform(ReferenceIn(pr));
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() { return anchoredPosition() + Vector2::Scale(sizeDelta, Vector2::one - pivot); }

// Moves the lower-left corner and keeps the upper-right. Size 100, pivot 0.5, position 0: setting
// -50 to -30 gives size 80 and position 10, so the other offset stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, Vector2::one - pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize{};
    // With no parent rectangle the anchors' span adds nothing and sizeDelta becomes `size` itself.
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    // Read before the anchors change, so a pending Transform move is measured from the old
    // reference point. The other axis keeps its value.
    Vector2 pos = anchoredPosition();
    if (horizontal) {
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        // From the right edge, inset 10, size 100 and pivot 0.5 put the pivot at -60.
        pos.x = far ? -inset - size * (1.0f - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        pos.y = far ? -inset - size * (1.0f - pivot.y) : inset + size * pivot.y;
    }
    SetAnchoredPosition(pos);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() { return WorldCornersOf(rect()); }

std::array<Vector3, 4> RectTransform::WorldCornersOf(const Rect& r) {
    Sync();
    const Transform& tr = transform();
    return {tr.TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f)), tr.TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f)),
            tr.TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)), tr.TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f))};
}

Rect RectTransform::ScreenRect() {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screen) {
    Sync();
    Vector3 local = transform().InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
    Sync();
    Vector3 scale = transform().lossyScale();
    // A collapsed element takes no hits; its scale cannot be usefully inverted.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vector2 local = ScreenPointToLocal(screen);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    return rect().Contains(local);
}

}  // namespace engine
