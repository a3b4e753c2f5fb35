// A model built in code when its object is created, so templates can name
// models in JSON instead of shipping mesh files:
//
//   {"name": "Rock", "components": [
//     {"type": "MeshRenderer", "fields": {"SharedMaterial": "reef_terrain"}},
//     {"type": "ProceduralModel", "fields": {"Kind": "Rock", "Seed": 4}}]}
//
// At creation it builds its mesh (see model_kind.hpp for the kinds and each
// builder's header for their sizes and palettes) and hands it to the
// MeshRenderer on its object, adding one when there is none. The mesh
// belongs to this component and goes with it. Kinds drawn with a generated
// picture (the sand) get it through the renderer's property block.
//
// Models whose kind moves are posed again by ModelIdleMotion; anything else
// may call Build(time) too. A pose with unchanged settings keeps the colours
// of the build before it, so markings stay on the skin as it moves and only
// the shape is worked out again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/mesh.hpp"
#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace engine {
class MeshRenderer;
}

namespace project::presentation {

class ProceduralModel final : public engine::Component {
    ENGINE_OBJECT(ProceduralModel, engine::Component)

public:
    ProceduralModel();
    ~ProceduralModel() override;

    ModelKind Kind = ModelKind::Rock;
    // Picks this model's variation (a rock's lumps, a coral's branching, a skin's blotches).
    std::int32_t Seed = 0;
    // Tessellation: 1 as designed, lower for far-away props, higher for close-ups.
    float Detail = 1.0f;
    // Replaces the kind's own colours, in the kind's order.
    std::vector<engine::Color> Palette;
    // The extents some kinds take (sea floor, weed clumps, the water's surface).
    glm::vec3 Size{1.0f, 1.0f, 1.0f};
    // How many blades, shells, shafts ... the kind makes; 0 for its own number.
    std::int32_t Count = 0;
    OctopusShape Octopus;

    [[nodiscard]] ModelSettings Settings() const;
    // Builds the mesh in the pose at `time` seconds (0: resting) and gives it
    // to the renderer. A kind that cannot be built leaves the mesh empty and
    // logs why.
    void Build(float time = 0.0f);
    // The built mesh, or null before the first build.
    [[nodiscard]] engine::Mesh* GetMesh() const noexcept { return mesh_.get(); }

    void OnCreate() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<ProceduralModel>& t);

private:
    [[nodiscard]] engine::MeshRenderer& RendererOfObject();
    void ApplySurface(engine::MeshRenderer& renderer) const;

    std::unique_ptr<engine::Mesh> mesh_;
    MeshBuilder builder_;
    engine::MeshData scratch_;
    ModelSettings built_;              // what the mesh's colours were painted for
    std::vector<glm::vec4> colours_;
};

} // namespace project::presentation
