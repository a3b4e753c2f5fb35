/*
 * Checks a delay once, when it is stored, and turns it into a new engine wait at every co_await.
 */
#include "foundation/routines/wait_for_seconds.hpp"

#include <chrono>
#include <cmath>
#include <string>

#include "foundation/errors.hpp"

namespace veltrane {

WaitForSeconds::WaitForSeconds(float seconds, engine::TimeKind clock) : seconds_(seconds), clock_(clock) {
    if (std::isnan(seconds)) throw ArgumentOutOfRangeError("seconds", "NaN", "A wait needs a number of seconds.");
}

engine::TimeWait WaitForSeconds::operator co_await() const {
    // Negative times are raised to 0 here, so -1 and 0 wait alike.
    return engine::Delay(std::chrono::duration<double>(seconds_ > 0.0f ? seconds_ : 0.0f), clock_);
}

} // namespace veltrane
