// Renderers: components that draw something with a material. MeshRenderer
// draws a mesh at its object's placement; the particle system is another.
//
// A renderer draws with its shared material and, on top, its own property
// block (see material_property_block.hpp): read it with GetPropertyBlock,
// change the copy, write it back with SetPropertyBlock. The shared material
// stays untouched, so objects sharing one can still differ.
//
// Every enabled renderer in a live scene is drawn by each camera whose
// culling mask has the renderer's object layer, when its bounds are in view.
#pragma once

#include <span>

#include <glm/mat4x4.hpp>

#include "engine/core/component.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_property_block.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Renderer : public Component {
    ENGINE_OBJECT(Renderer, Component)

public:
    ~Renderer() override;

    Ref<Material> SharedMaterial;
    // Within one render queue, lower orders draw first.
    int SortingOrder = 0;

    // Copies this renderer's values into `block` (clearing it first).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    // Replaces this renderer's values by `block`'s; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    [[nodiscard]] bool HasPropertyBlock() const noexcept { return !block_.IsEmpty(); }
    [[nodiscard]] const MaterialPropertyBlock* PropertyBlockOrNull() const noexcept {
        return block_.IsEmpty() ? nullptr : &block_;
    }

    // What is drawn this frame, after PrepareForDraw: a mesh (or null for
    // nothing), its object-to-world matrix and its bounds in the world.
    [[nodiscard]] virtual const Mesh* MeshToDraw() const noexcept = 0;
    [[nodiscard]] virtual glm::mat4 DrawMatrix() const;
    [[nodiscard]] virtual Bounds WorldBounds() const;
    // Called once per frame before the cameras draw, for renderers that
    // build their mesh late (particles).
    virtual void PrepareForDraw() {}

    // Every enabled renderer in a live scene, of every engine.
    [[nodiscard]] static std::span<Renderer* const> AllEnabled() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Renderer>& t);

private:
    MaterialPropertyBlock block_;
    bool listed_ = false;
};

class MeshRenderer final : public Renderer {
    ENGINE_OBJECT(MeshRenderer, Renderer)

public:
    Ref<Mesh> SharedMesh;

    [[nodiscard]] const Mesh* MeshToDraw() const noexcept override { return SharedMesh.Get(); }

    static void Describe(TypeBuilder<MeshRenderer>& t);
};

} // namespace engine
