/*
 * Registers the mask as a RectMask2D, reflecting `showMaskGraphic`.
 */
#include "engine/ui/Mask.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Mask, RectMask2D)

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
