#include "engine/tasks/error_text.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string OriginText(const SourceLocation& origin) {
    const std::string_view function = ShortFunctionName(origin.function_name());
    if (function.empty()) return fmt::format(" (at {}:{})", origin.file_name(), origin.line());
    return fmt::format(" (at {}:{} in {})", origin.file_name(), origin.line(), function);
}

} // namespace

std::string_view ShortFunctionName(std::string_view signature) noexcept {
    // The parameters start at the first '(' outside angle brackets; the name
    // starts after the last space before it outside angle brackets (the
    // result type ends there).
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (depth == 0 && c == ' ') nameStart = i + 1;
        else if (depth == 0 && c == '(') {
            // The call operator's own "()" belongs to its name.
            const bool callOperator = signature.substr(0, i).ends_with("operator") && signature.substr(i, 2) == "()";
            const std::size_t end = callOperator ? i + 2 : i;
            return signature.substr(nameStart, end - nameStart);
        }
    }
    return signature.substr(nameStart);
}

std::string ErrorText(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return TypeName(typeid(e)) + ": " + e.what() + OriginText(e.Origin());
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace engine
