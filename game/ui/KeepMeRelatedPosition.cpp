/*
 * Turns an element's local position into a share of its parent's size when Reset is called.
 */
#include "game/ui/KeepMeRelatedPosition.h"

HELLAS_REGISTER_COMPONENT(KeepMeRelatedPosition, engine::Component)

void KeepMeRelatedPosition::Reset() {
    engine::GameObject* parent = gameObject()->parent();
    parentRect.Reset(parent ? parent->GetComponent<engine::RectTransform>() : nullptr);
    engine::RectTransform* rect = parentRect.Get();
    if (!rect) return;
    parentOriginSize = engine::Vector2(rect->width(), rect->height());
    // At local (50, -20) in a 200 by 100 parent, the share is (0.25, -0.2).
    const engine::Vector3& local = transform().localPosition();
    // A parent of no size has no meaningful share.
    relatedPosition = engine::Vector2(parentOriginSize.x != 0.0f ? local.x / parentOriginSize.x : 0.0f,
                                      parentOriginSize.y != 0.0f ? local.y / parentOriginSize.y : 0.0f);
}
