/*
 * Gives the element's screen rectangle as the clip.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(RectMask2D, Component)

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

// An element without a RectTransform yields a default Rect.
Rect RectMask2D::ClipRect() {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : Rect{};
}

}  // namespace engine
