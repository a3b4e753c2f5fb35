// AggregateError: one failure that carries several, in order — what a
// standard task throws when its result is read after it faulted, and what
// a combinator raises when every one of its tasks failed.
#pragma once

#include <exception>
#include <vector>

#include "foundation/errors.hpp"

namespace veltrane {

class AggregateError : public Error {
public:
    // Message: "One or more errors occurred." followed by " (<message>)" per inner error.
    explicit AggregateError(std::vector<std::exception_ptr> innerErrors);
    [[nodiscard]] const std::vector<std::exception_ptr>& InnerErrors() const noexcept { return inner_; }

private:
    std::vector<std::exception_ptr> inner_;
};

} // namespace veltrane
