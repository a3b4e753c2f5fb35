// Mesh bounds computed on a worker thread, so a large vertex list does not
// hold up the frame.
//
//   Bounds box = co_await MeshExtensions::RecalculateBoundsAsync(std::span(points));
//   co_await MeshExtensions::RecalculateBoundsAsync(mesh);   // reads the vertices, assigns the bounds
//
// The box is the smallest one holding every vertex: it starts at the first
// vertex (a list without vertices gives the empty box at the origin). The
// result is delivered on the main thread. A vertex list passed as a span
// must stay alive and unchanged until the task has ended; the mesh form
// copies the vertices first, on the calling thread. When the task
// scheduler is shutting down the task ends with OperationCancelledError.
#pragma once

#include <ranges>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tasks/frame_task.hpp"
#include "foundation/async/bounds.hpp"

namespace veltrane::extensions::async::MeshExtensions {

// What the mesh form needs of a mesh: its vertex positions and a place for its bounds.
template <class M>
concept MeshWithBounds = requires(M& mesh, const Bounds& bounds) {
    { mesh.GetVertices() } -> std::ranges::input_range;
    mesh.SetBounds(bounds);
};

// The box of `vertices`, computed here and now (what the task runs on the worker).
[[nodiscard]] Bounds ComputeBounds(std::span<const glm::vec3> vertices) noexcept;

[[nodiscard]] engine::FrameTask<Bounds> RecalculateBoundsAsync(std::span<const glm::vec3> vertices);

// A mesh that is an engine::Object owns the task: if it is destroyed
// meanwhile, the bounds are not assigned.
template <MeshWithBounds M>
engine::FrameTask<void> RecalculateBoundsAsync(M& that) {
    std::vector<glm::vec3> vertices;
    for (const auto& v : that.GetVertices()) vertices.push_back(glm::vec3(v));
    const Bounds bounds = co_await RecalculateBoundsAsync(std::span<const glm::vec3>(vertices));
    that.SetBounds(bounds);
}

} // namespace veltrane::extensions::async::MeshExtensions
