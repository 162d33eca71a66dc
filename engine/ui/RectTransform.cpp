#include "engine/ui/RectTransform.h"

#include <algorithm>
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

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vector2 size = Canvas::ScreenSize() / c->scaleFactor();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    Vector2 parentSize{};
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 size = Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 boxMin = pr.min() + Vector2::Scale(anchorMin, pr.size());
    Vector2 boxMax = pr.min() + Vector2::Scale(anchorMax, pr.size());
    return boxMin + Vector2::Scale(boxMax - boxMin, pivot);
}

void RectTransform::WriteTransform(Vector2 reference) {
    Transform& tr = transform();
    tr.SetLocalPosition({reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, tr.localPosition().z});
    lastLocal_ = {tr.localPosition().x, tr.localPosition().y};
    synced_ = true;
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        // a screen canvas covers the screen whatever its fields say
        Vector2 screen = Canvas::ScreenSize();
        float s = c->scaleFactor();
        Transform& tr = transform();
        Vector2 at = Vector2::Scale(pivot, screen);
        if (gameObject()->parent()) {
            Vector3 local = tr.parent()->InverseTransformPoint(Vector3(at.x, at.y, 0.0f));
            tr.SetLocalPosition(local);
        } else {
            tr.SetLocalPosition(Vector3(at.x, at.y, 0.0f));
        }
        tr.SetLocalScale(Vector3(s, s, 1.0f));
        tr.SetLocalRotation(Quaternion::identity);
        anchoredPosition_ = {};
        lastLocal_ = {tr.localPosition().x, tr.localPosition().y};
        synced_ = true;
        return;
    }
    if (RectTransform* p = parentRect()) p->Sync();
    Vector2 reference = AnchorReference();
    const Vector3& lp = transform().localPosition();
    if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
        anchoredPosition_ = Vector2{lp.x, lp.y} - reference;
    WriteTransform(reference);
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (RectTransform* p = parentRect()) p->Sync();
    anchoredPosition_ = value;
    WriteTransform(AnchorReference());
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() { return anchoredPosition() + Vector2::Scale(sizeDelta, Vector2::one - pivot); }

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
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    Vector2 pos = anchoredPosition();
    if (horizontal) {
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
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
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vector2 local = ScreenPointToLocal(screen);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    return rect().Contains(local);
}

}  // namespace engine
