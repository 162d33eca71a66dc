#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Rect.h"

namespace engine {

// Clips what its element's children draw, and where they can be hit, to its rectangle (the
// screen rectangle around it when it is rotated).
class RectMask2D : public Component {
    HELLAS_COMPONENT(RectMask2D)
public:
    // The clip on screen.
    Rect ClipRect();
    // Whether the element itself is drawn (a Mask may hide its own graphic).
    virtual bool ShowsOwnGraphic() const { return true; }
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
