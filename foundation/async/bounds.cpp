/*
 * Converts between corners and centre form: corners (0,0,0) and (4,2,2) give extents and centre
 * (2,1,1), and growing a box recomputes both from its widened corners.
 */
#include "foundation/async/bounds.hpp"

#include <glm/common.hpp>

namespace veltrane::extensions::async {

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) noexcept {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const glm::vec3& point) noexcept { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

} // namespace veltrane::extensions::async
