/*
 * Turns a stored exception into a line of text for logs, by rethrowing it to learn its type.
 */
#include "engine/tasks/error_text.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
} // namespace

std::string ErrorText(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Gives the dynamic type, as in "std::runtime_error: disk full".
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace engine
