#include "foundation/tasks/task_extensions.hpp"

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace veltrane::extensions::TaskExtensions::detail {

void LogErrors(std::uint64_t taskId, const std::vector<std::exception_ptr>& errors, engine::ObjectHandle context,
               const engine::Object* contextObject) {
    // This may run on a worker thread: attach the context only while it lives.
    const auto attached = [&] { return contextObject && engine::Object::IsAlive(context) ? contextObject : nullptr; };
    engine::Log::Error(fmt::format("{} Error/s occured in Task ID# {}", errors.size(), taskId), attached());
    for (std::size_t i = 0; i < errors.size(); ++i)
        engine::Log::Error(fmt::format("\t{}: {}", i + 1, engine::ErrorText(errors[i])), attached());
}

} // namespace veltrane::extensions::TaskExtensions::detail
