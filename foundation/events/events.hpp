// Serialisable events of the foundation library: the parameterless form and
// the one-argument forms components expose their notifications with.
//
// They are the engine's events (engine/core/event.hpp) under this layer's
// names: listeners stored with the scene or asset data, plus listeners added
// at run time, invoked synchronously in that order. A copy carries the
// stored listeners only.
//
//   veltrane::events::BooleanEvent VisibilityChanged;   // a field, described with the component
//   VisibilityChanged.AddListener([](bool visible) { ... });
//   VisibilityChanged.Invoke(true);
#pragma once

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"

namespace veltrane::events {

template <class... Args>
using Event = engine::Event<Args...>;

using BooleanEvent = Event<bool>;
using Int32Event = Event<std::int32_t>;
using Int64Event = Event<std::int64_t>;
using SingleEvent = Event<float>;
using DoubleEvent = Event<double>;
using StringEvent = Event<std::string>;
using Vector2Event = Event<glm::vec2>;
using Vector3Event = Event<glm::vec3>;
using Vector4Event = Event<glm::vec4>;
using QuaternionEvent = Event<glm::quat>;
using ColorEvent = Event<engine::Color>;

} // namespace veltrane::events
