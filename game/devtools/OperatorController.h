#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// The staff scene's own object: the tools beside it do the work.
class OperatorController : public engine::Component {
    HELLAS_COMPONENT(OperatorController)
public:
    static void Reflect(engine::TypeBuilder<OperatorController>&) {}
};
