// A cancellation token that is cancelled when an object is destroyed: for
// the cooperative kind of ending, where the task's own code (catch blocks,
// clean-up after a cancelled wait) is meant to run while the object is
// still there. (Member coroutines of an object stop with it anyway, without
// running any more of their code; see engine/tasks/frame_task.hpp.)
//
//   auto token = engine::CancelOnDestroy(*this);
//   co_await engine::Delay(3s, engine::TimeKind::Game, engine::FramePhase::Update, token);
//
// Each call adds a destroy listener to the object: make one token and keep it.
#pragma once

#include "engine/core/object.hpp"
#include "engine/tasks/cancellation.hpp"

namespace engine {

[[nodiscard]] CancellationToken CancelOnDestroy(Object& object);

} // namespace engine
