#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

// Records where an element sits relative to its parent's size, for layout tools; the game reads
// none of it.
class KeepMeRelatedPosition : public engine::Component {
    HELLAS_COMPONENT(KeepMeRelatedPosition)
public:
    static void Reflect(engine::TypeBuilder<KeepMeRelatedPosition>& t) {
        t.Field("parentRect", &KeepMeRelatedPosition::parentRect)
            .Field("parentOriginSize", &KeepMeRelatedPosition::parentOriginSize)
            .Field("relatedPosition", &KeepMeRelatedPosition::relatedPosition);
    }

    engine::Handle<engine::RectTransform> parentRect;
    engine::Vector2 parentOriginSize;
    engine::Vector2 relatedPosition;

    // Takes the parent's rectangle and size, and this element's position divided by that size.
    void Reset();
};
