// Markers for validating asset reference fields while content is authored.
// They carry data only: nothing in the game reads them at run time.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/type_info.hpp"

namespace veltrane::attributes {

// The reference must be set.
struct AssetReferenceRequiredAttribute {};

// The reference must be to one of `Types`; `TypeStrictness` says how
// strictly (the validating tool defines the levels).
struct AssetReferenceTypeConstraintAttribute {
    explicit AssetReferenceTypeConstraintAttribute(std::vector<const engine::TypeInfo*> types) : Types(std::move(types)) {}

    std::vector<const engine::TypeInfo*> Types;
    std::int32_t TypeStrictness = 0;
};

} // namespace veltrane::attributes
