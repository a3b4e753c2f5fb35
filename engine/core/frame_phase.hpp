// The phases of one frame, in the order the frame loop runs them:
//
//   FrameStart   time advances, input is read, scenes finish loading
//   FixedUpdate  zero or more physics steps, each: components, then systems
//   Update       components' per-frame work, then systems (tasks, tweens)
//   LateUpdate   components' after-update work, then systems
//   Render       drawing (nothing headless but frame statistics)
//   EndOfFrame   end-of-frame waits resume, then destroyed objects go
//
// Systems outside the core (tasks, tweens, interface, renderer) hook into a
// phase through FrameLoop::AddHook; components are called by the loop itself.
#pragma once

#include <cstdint>

namespace engine {

enum class FramePhase : std::uint8_t { FrameStart, FixedUpdate, Update, LateUpdate, Render, EndOfFrame };

inline constexpr int kFramePhaseCount = 6;

} // namespace engine
