#include "foundation/async/mesh_extensions.hpp"

#include <glm/common.hpp>

#include "engine/tasks/switch_to_worker.hpp"
#include "engine/tasks/waits.hpp"

namespace veltrane::extensions::async::MeshExtensions {

Bounds ComputeBounds(std::span<const glm::vec3> vertices) noexcept {
    if (vertices.empty()) return {};
    // From the first vertex, not from a zero box at the origin: a mesh away
    // from the origin must not have its bounds stretched to reach it.
    glm::vec3 min = vertices.front();
    glm::vec3 max = min;
    for (const glm::vec3& v : vertices.subspan(1)) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

engine::FrameTask<Bounds> RecalculateBoundsAsync(std::span<const glm::vec3> vertices) {
    co_await engine::SwitchToWorker();
    const Bounds bounds = ComputeBounds(vertices);
    co_await engine::SwitchToMainThread();
    co_return bounds;
}

} // namespace veltrane::extensions::async::MeshExtensions
