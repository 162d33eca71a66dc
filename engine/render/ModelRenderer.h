#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class PartShape { Box = 0, Sphere = 1, Capsule = 2 };

// One named piece of a unit's model (head, shield, the cloak of a costume set): a flat shape on
// its object's x-y plane, `size` wide and high around `center`, painted with its first
// material's main texture and colour and lit by the scene's lights. The piece's name is its
// object's name; hiding the object hides the piece.
class MeshPart : public Renderer {
    HELLAS_COMPONENT(MeshPart)
public:
    static void Reflect(TypeBuilder<MeshPart>& t);

    PartShape shape = PartShape::Box;
    Vector3 center;
    Vector3 size = Vector3::one;

    void Draw(const RenderContext& context) override;
    Vector3 SortPosition() const override;
    Vector3 SortPositionIn(WorldPlaces& places) const override;
};

// The model of a unit: the parts below its object, found by name.
class ModelRenderer : public Component {
    HELLAS_COMPONENT(ModelRenderer)
public:
    // Every part below this object in tree order, hidden ones included.
    std::vector<MeshPart*> Parts() const;
    // The first part whose object has this name; none when there is none.
    MeshPart* FindPart(std::string_view name) const;
    // Shows or hides the named part; false when there is no such part.
    bool SetPartVisible(std::string_view name, bool visible) const;
};

}  // namespace engine
