/*
 * Puts a caught hook exception into the engine log and turns a C++ type into readable text,
 * keeping both jobs out of the pool templates.
 */
#include "foundation/pools/generic_object_pool.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace veltrane::newobjectpool::detail {

void LogHookError(std::string_view hook, bool inUse, const engine::Object* context) {
    engine::Log::Error(fmt::format("{}({}) of a pooled item failed: {}", hook, inUse,
                                   engine::ErrorText(std::current_exception())),
                       context);
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free; if it fails, the raw type.name() is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace veltrane::newobjectpool::detail
