/*
 * Enters the render assets, the drawing and lighting components and the render environment into
 * the one shared TypeRegistry, under the common label "engine". A further render type that content
 * should be able to name needs its own Register line and its header here.
 */
#include "engine/render/render_types.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    types.Register<Shader>("engine");
    types.Register<Material>("engine");
    types.Register<Mesh>("engine");
    types.Register<RenderTexture>("engine");
    types.Register<Renderer>("engine");
    types.Register<MeshRenderer>("engine");
    types.Register<ParticleSystem>("engine");
    types.Register<Camera>("engine");
    types.Register<Light>("engine");
    types.Register<RenderEnvironment>("engine");
}

} // namespace engine
