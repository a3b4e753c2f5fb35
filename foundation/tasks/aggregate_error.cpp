/*
 * Joins the texts of several errors into one message, rethrowing each in turn because an
 * exception_ptr can only be read that way.
 */
#include "foundation/tasks/aggregate_error.hpp"

#include <string>

namespace veltrane {

namespace {
std::string MessageOf(const std::vector<std::exception_ptr>& inner) {
    std::string message = "One or more errors occurred.";
    for (const std::exception_ptr& e : inner) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            message += std::string(" (") + ex.what() + ")";
        } catch (...) {
            message += " (unknown error)";
        }
    }
    return message;
}
} // namespace

// The base is built first, so the message is read before the list is moved.
AggregateError::AggregateError(std::vector<std::exception_ptr> innerErrors)
    : Error(MessageOf(innerErrors)), inner_(std::move(innerErrors)) {}

} // namespace veltrane
