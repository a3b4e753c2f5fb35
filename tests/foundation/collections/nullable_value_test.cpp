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
    name = NullableNull{};
    EXPECT_FALSE(name.HasValue);
    EXPECT_EQ(static_cast<std::string>(name), "");
}

} // namespace
