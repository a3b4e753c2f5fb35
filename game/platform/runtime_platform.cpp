#include "game/platform/runtime_platform.hpp"

#include <atomic>

namespace project {

namespace {
std::atomic<RuntimePlatform> runningPlatform{RuntimePlatform::LinuxEditor};
} // namespace

RuntimePlatform CurrentRuntimePlatform() noexcept { return runningPlatform.load(std::memory_order_relaxed); }

void SetCurrentRuntimePlatform(RuntimePlatform platform) noexcept { runningPlatform.store(platform, std::memory_order_relaxed); }

} // namespace project
