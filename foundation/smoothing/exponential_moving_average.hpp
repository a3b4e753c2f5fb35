// An exponential moving average: each new data point moves the average part
// of the way towards it, by a factor derived from a window length (the
// "loopback"): factor = 2 / (loopback + 1). Loopback 1 gives factor 1 (the
// average is the newest point, no smoothing); loopback 9 gives 0.2; loopback
// 0 gives 2, which overshoots on purpose.
//
//   ExponentialMovingAverageFloat speed(9);
//   speed.AddDataPoint(sample);
//   float smoothed = speed;                  // reads the average
//
// The factor is a float for every value type (doubles too). Vectors average
// component by component. Adding a point never allocates.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/console/value_text.hpp"
#include "foundation/errors.hpp"

namespace veltrane {

template <class T>
class ExponentialMovingAverageBase {
public:
    // Throws ArgumentOutOfRangeError ("loopback") below 0: loopback -1 would
    // divide by zero and poison every later average.
    explicit ExponentialMovingAverageBase(std::int32_t loopback) { SetLoopback(loopback); }

    // The first point becomes the average; each later one moves it by the factor.
    void AddDataPoint(const T& dataPoint) noexcept {
        average = isInitialized ? AverageCalculation(dataPoint, previousAverage, weightingMultiplier) : dataPoint;
        isInitialized = true;
        previousAverage = average;
    }

    [[nodiscard]] const T& Average() const noexcept { return average; }
    // A written average is where the next data point starts from, as if it
    // had been the last result.
    void SetAverage(const T& value) noexcept {
        average = value;
        previousAverage = value;
        isInitialized = true;
    }
    [[nodiscard]] bool IsInitialized() const noexcept { return isInitialized; }

    [[nodiscard]] std::int32_t Loopback() const noexcept { return loopback; }
    // Recomputes the factor; the average so far is kept. Throws like the constructor.
    void SetLoopback(std::int32_t value) {
        if (value < 0) throw ArgumentOutOfRangeError("loopback", std::to_string(value), "The loopback cannot be negative.");
        weightingMultiplier = WeightingMultiplierCalculation(value);
        loopback = value;
    }
    [[nodiscard]] float WeightingMultiplier() const noexcept { return weightingMultiplier; }

    [[nodiscard]] static T AverageCalculation(const T& dataPoint, const T& previousAverage, float weightingMultiplier) noexcept {
        return previousAverage + (dataPoint - previousAverage) * static_cast<Scalar>(weightingMultiplier);
    }
    [[nodiscard]] static float WeightingMultiplierCalculation(std::int32_t loopback) noexcept {
        return 2.0f / (static_cast<float>(loopback) + 1.0f);
    }

    operator T() const noexcept { return average; }

    // "[float] Loopback: 3 Average: 7.5"
    [[nodiscard]] std::string ToString() const {
        return fmt::format("[{}] Loopback: {} Average: {}", engine::console::TypeNameOf<T>(), loopback,
                           engine::console::FormatValue(average));
    }

private:
    // The type the factor is widened to before it scales a difference.
    using Scalar = std::conditional_t<std::is_same_v<T, double>, double, float>;

    bool isInitialized = false;
    float weightingMultiplier = 1.0f;
    T previousAverage{};
    T average{};
    std::int32_t loopback = 1;
};

using ExponentialMovingAverageFloat = ExponentialMovingAverageBase<float>;
using ExponentialMovingAverageDouble = ExponentialMovingAverageBase<double>;
using ExponentialMovingAverageVector2 = ExponentialMovingAverageBase<glm::vec2>;
using ExponentialMovingAverageVector3 = ExponentialMovingAverageBase<glm::vec3>;

} // namespace veltrane
