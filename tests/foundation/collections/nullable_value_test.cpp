/*
 * Checks values that may be absent: how they are built, converted to the plain type or
 * std::optional, and stored as JSON. An absent value converts to the default of its type instead
 * of throwing, so callers that care must look at HasValue first.
 */
#include "foundation/collections/nullable_value.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace veltrane;

TEST(NullableValue, FromAValueHasIt) {
    IntNullable limit = 30;
    EXPECT_TRUE(limit.HasValue);
    EXPECT_EQ(limit.Value, 30);
    const int plain = limit;
    EXPECT_EQ(plain, 30);
    EXPECT_EQ(limit.ToOptional(), std::optional<int>(30));
}

TEST(NullableValue, FromNullHasNoneAndConvertsToTheDefault) {
    FloatNullable speed = NullableNull{};
    EXPECT_FALSE(speed.HasValue);
    const float plain = speed;
    EXPECT_EQ(plain, 0.0f);
    EXPECT_EQ(speed.ToOptional(), std::nullopt);

    // Default construction gives the same absent state as NullableNull, and assigning a plain
    // value later sets HasValue.
    BoolNullable flag;
    EXPECT_FALSE(flag.HasValue);
    EXPECT_FALSE(static_cast<bool>(flag));
    flag = true;
    EXPECT_TRUE(flag.HasValue);
    EXPECT_TRUE(static_cast<bool>(flag));
}

TEST(NullableValue, StringForm) {
    StringNullable name = "octopus";
    EXPECT_TRUE(name.HasValue);
    EXPECT_EQ(static_cast<std::string>(name), "octopus");
    // Assigning null also drops the old text: the conversion below gives an empty string, not
    // "octopus".
    name = NullableNull{};
    EXPECT_FALSE(name.HasValue);
    EXPECT_EQ(static_cast<std::string>(name), "");
}

} // namespace

#include "engine/core/type_info.hpp"
#include "test_read_context.hpp"

namespace {

TEST(NullableValueFile, BothFieldsAreWrittenAndRead) {
    veltrane::IntNullable limit = 30;
    EXPECT_EQ(engine::ValueTypeOf<veltrane::IntNullable>().Write(&limit),
              engine::Json::parse(R"({"HasValue": true, "Value": 30})"));
    veltrane::StringNullable name;
    veltrane::testing::TestReadContext ctx;
    engine::ValueTypeOf<veltrane::StringNullable>().Read(&name, engine::Json::parse(R"({"HasValue": true, "Value": "Ink"})"), ctx);
    EXPECT_TRUE(name.HasValue);
    EXPECT_EQ(name.Value, "Ink");
    veltrane::FloatNullable none;
    // The input has a Value but no HasValue. Presence is not inferred from the number, so the
    // result still counts as absent.
    engine::ValueTypeOf<veltrane::FloatNullable>().Read(&none, engine::Json::parse(R"({"Value": 2.5})"), ctx);
    EXPECT_FALSE(none.HasValue);
}

} // namespace
