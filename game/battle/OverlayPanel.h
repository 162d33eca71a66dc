#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// Marks the battle's full-screen UI layer that catches drags on the battlefield: a tap selects
// only when the topmost UI object under the pointer carries it.
class OverlayPanel : public engine::Component {
    HELLAS_COMPONENT(OverlayPanel)
public:
    static void Reflect(engine::TypeBuilder<OverlayPanel>& t) { (void)t; }
};
