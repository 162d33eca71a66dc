#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// A mark a template carries; nothing reads it yet.
class Fervor : public engine::Component {
    HELLAS_COMPONENT(Fervor)
};
