#pragma once
#include "engine/ui/RectMask2D.h"

namespace engine {

// A mask shaped by its element's graphic; clipped to the graphic's rectangle. The graphic itself
// is drawn only with `showMaskGraphic`.
class Mask : public RectMask2D {
    HELLAS_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;
    bool ShowsOwnGraphic() const override { return showMaskGraphic; }
    static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace engine
