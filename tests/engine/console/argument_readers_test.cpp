// Reading typed arguments: the built-in readers, their errors, readers the
// program adds, objects through the object reader and type names through
// the namespace table.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/console/argument_readers.hpp"
#include "engine/console/namespace_table.hpp"
#include "engine/core/type_registry.hpp"

namespace {

using engine::console::ArgumentReaders;
using engine::console::NamespaceTable;
using engine::console::ParserInputError;

// Fast is 5 and not 1, so reading "5" shows that numbers are matched against the enum's values and
// not against positions in the list.
enum class Speed { Slow = 0, Fast = 5 };

} // namespace

template <>
struct engine::EnumTraits<Speed> {
    static constexpr std::array Entries{EnumEntry<Speed>{"Slow", Speed::Slow}, EnumEntry<Speed>{"Fast", Speed::Fast}};
};

namespace {

class ArgumentReadersTest : public ::testing::Test {
protected:
    // Returns the message of the input error that reading the text raises. When the read succeeds
    // the result is "(no error)", which holds none of the expected parts, so the caller's search
    // fails and prints it. Other exception types pass through and fail the test.
    template <class T>
    std::string ErrorOf(std::string_view text) {
        try {
            (void)readers.Read<T>(text);
        } catch (const ParserInputError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Declared before the readers because members are built in order and the readers are
    // constructed from this table. Names added to it later are seen by them too.
    NamespaceTable namespaces{{"engine"}};
    ArgumentReaders readers{namespaces};
};

TEST_F(ArgumentReadersTest, ReadsScalarsStringsAndEnums) {
    for (std::string_view yes : {"true", "TRUE", "1", "yes", "On"}) EXPECT_TRUE(readers.Read<bool>(yes)) << yes;
    for (std::string_view no : {"false", "False", "0", "no", "off"}) EXPECT_FALSE(readers.Read<bool>(no)) << no;
    EXPECT_EQ(readers.Read<int>("-42"), -42);
    EXPECT_EQ(readers.Read<int>("+7"), 7);
    EXPECT_EQ(readers.Read<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(readers.Read<std::uint8_t>("255"), 255);
    EXPECT_EQ(readers.Read<unsigned>("-0"), 0u);
    EXPECT_FLOAT_EQ(readers.Read<float>("0.25"), 0.25f);
    EXPECT_DOUBLE_EQ(readers.Read<double>("1e-3"), 0.001);
    EXPECT_EQ(readers.Read<std::string>("as is"), "as is");
    EXPECT_EQ(readers.Read<Speed>("Fast"), Speed::Fast);
    EXPECT_EQ(readers.Read<Speed>("slow"), Speed::Slow);
    EXPECT_EQ(readers.Read<Speed>("5"), Speed::Fast);
}

TEST_F(ArgumentReadersTest, ReadsVectorsColoursAndSeconds) {
    EXPECT_EQ(readers.Read<glm::vec2>("0.5,0.25"), glm::vec2(0.5f, 0.25f));
    // The four vector lines differ in their separators on purpose: comma, comma with brackets and
    // spaces, space alone, and semicolon.
    EXPECT_EQ(readers.Read<glm::vec3>("(1, 2, 3)"), glm::vec3(1, 2, 3));
    EXPECT_EQ(readers.Read<glm::vec4>("1 2 3 4"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(readers.Read<glm::ivec2>("640;480"), glm::ivec2(640, 480));
    EXPECT_EQ(readers.Read<engine::Color>("#FF0080"), engine::Color::FromBytes(255, 0, 128));
    // Eight hex digits carry alpha in the last pair, here 0x80, which is 128. With six digits
    // alpha is 255.
    EXPECT_EQ(readers.Read<engine::Color>("#00000080"), engine::Color::FromBytes(0, 0, 0, 128));
    // Three numbers leave alpha at 1; a fourth sets it.
    EXPECT_EQ(readers.Read<engine::Color>("1,0.5,0"), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(readers.Read<engine::Color>("1,0.5,0,0.25"), engine::Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(readers.Read<engine::console::TimeSpan>("2.5"), std::chrono::milliseconds(2500));
    // The text is in seconds whatever the duration type asked for, so "0.25" gives 250
    // milliseconds.
    EXPECT_EQ(readers.Read<std::chrono::milliseconds>("0.25"), std::chrono::milliseconds(250));
}

TEST_F(ArgumentReadersTest, BadTextNamesTheProblem) {
    struct Case {
        std::string error;
        std::string expected;
    };
    const Case cases[] = {
        {ErrorOf<bool>("maybe"), "\"maybe\" is not true or false"},
        {ErrorOf<int>("12abc"), "\"12abc\" is not a whole number"},
        {ErrorOf<int>(""), "\"\" is not a whole number"},
        {ErrorOf<int>("3000000000"), "\"3000000000\" is out of range for int32 (-2147483648 to 2147483647)"},
        {ErrorOf<std::uint8_t>("-1"), "\"-1\" is out of range for uint8 (0 to 255)"},
        {ErrorOf<float>("1e39"), "\"1e39\" is too large for float"},
        {ErrorOf<double>("one"), "\"one\" is not a number"},
        {ErrorOf<Speed>("Medium"), "\"Medium\" is not one of Slow (0), Fast (5)"},
        {ErrorOf<glm::vec3>("1,2"), "\"1,2\" is not 3 numbers, such as (1, 2, 3)"},
        {ErrorOf<glm::vec2>("1,2,3"), "\"1,2,3\" is not 2 numbers"},
        {ErrorOf<glm::ivec2>("1.5,2"), "\"1.5,2\" does not hold 2 whole numbers"},
        {ErrorOf<engine::Color>("#12345"), "\"#12345\" is not a colour"},
        {ErrorOf<engine::console::TimeSpan>("soon"), "\"soon\" is not a time span in seconds"},
        {ErrorOf<engine::console::TimeSpan>("1e300"), "\"1e300\" is not a time span in seconds that fits"},
    };
    for (const Case& c : cases) EXPECT_NE(c.error.find(c.expected), std::string::npos) << c.error;
}

TEST_F(ArgumentReadersTest, NotANumberAndInfinitiesOnlyWhereACommandTakesThem) {
    for (std::string_view text : {"nan", "NaN", "-nan", "inf", "+inf", "-Infinity", "infinity"}) {
        EXPECT_NE(ErrorOf<float>(text).find("is not a finite number"), std::string::npos) << text;
        EXPECT_NE(ErrorOf<double>(text).find("is not a finite number"), std::string::npos) << text;
        EXPECT_NE(ErrorOf<glm::vec2>(std::string(text) + ",1").find("is not 2 numbers"), std::string::npos) << text;
        EXPECT_NE(ErrorOf<engine::Color>(std::string(text) + ",0,0").find("is not a colour"), std::string::npos) << text;
        EXPECT_NE(ErrorOf<engine::console::TimeSpan>(text).find("is not a time span"), std::string::npos) << text;
    }
    const engine::console::ReadOptions takesThem{.nonFiniteNumbers = true};
    EXPECT_TRUE(std::isnan(readers.Read<float>("nan", takesThem)));
    EXPECT_EQ(readers.Read<double>("-inf", takesThem), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isinf(readers.Read<glm::vec2>("inf,1", takesThem).x));
    for (std::string_view huge : {"1e999", "-1e999", "1e99999999999999999999", "0.001e400", "1e400"})
        EXPECT_NE(ErrorOf<double>(huge).find("is too large for double"), std::string::npos) << huge;
    for (std::string_view tiny : {"1e-999", "-5e-400", "0.0001e-320", "1e-99999999999999999999", "1000e-400"})
        EXPECT_EQ(readers.Read<double>(tiny), 0.0) << tiny;
}

TEST_F(ArgumentReadersTest, EnumNumbersMustBeMembersHoweverLarge) {
    // 4294967300 is 4 more than 2^32: wrapped into 32 bits it would read as 4.
    for (std::string_view text : {"4294967300", "4294967296", "18446744073709551621", "99999999999999999999999", "1",
                                  "-5", "5x", "-", "+5"})
        EXPECT_NE(ErrorOf<Speed>(text).find("is not one of Slow (0), Fast (5)"), std::string::npos) << text;
    EXPECT_EQ(readers.Read<Speed>("0"), Speed::Slow);
}

TEST_F(ArgumentReadersTest, ErrorsShowTheTextEscapedAndShortened) {
    using namespace std::string_literals;
    EXPECT_NE(ErrorOf<int>("1\0" "2"s).find("\"1\\x002\" is not a whole number"), std::string::npos)
        << "a NUL byte would cut the message short";
    EXPECT_NE(ErrorOf<bool>("\x1B[2Jyes").find("\"\\x1B[2Jyes\""), std::string::npos);
    const std::string error = ErrorOf<double>(std::string(1 << 20, '7') + "x");
    EXPECT_LT(error.size(), 1024u);
    EXPECT_NE(error.find("... (1048577 bytes)\" is not a number"), std::string::npos) << error.substr(0, 300);
}

TEST_F(ArgumentReadersTest, AnAddedReaderReplacesTheBuiltInOneForEveryDuration) {
    readers.Add<engine::console::TimeSpan>([](std::string_view text) {
        if (text == "minute") return engine::console::TimeSpan(std::chrono::minutes(1));
        throw ParserInputError("only \"minute\" is known");
    });
    // The reader was added for TimeSpan, yet reading seconds uses it: durations go through the one
    // TimeSpan reader and are then converted.
    EXPECT_EQ(readers.Read<std::chrono::seconds>("minute"), std::chrono::seconds(60));
    EXPECT_NE(ErrorOf<std::chrono::seconds>("2.5").find("only \"minute\""), std::string::npos);
    // Removing the added reader brings the built-in one back; it does not leave the type
    // unreadable.
    readers.Remove<engine::console::TimeSpan>();
    EXPECT_EQ(readers.Read<std::chrono::seconds>("2"), std::chrono::seconds(2));
}

class Gadget final : public engine::NamedObject {
    ENGINE_OBJECT(Gadget, engine::Object)
};

TEST_F(ArgumentReadersTest, ObjectsComeFromTheObjectReaderAndNothingFoundIsAnError) {
    // Checked before a reader is set, as objects cannot be read without one.
    EXPECT_NE(ErrorOf<Gadget*>("Lamp").find("no object reader"), std::string::npos);

    Gadget lamp;
    lamp.SetName("Lamp");
    // The reader gets the text and the wanted type, and returns null when nothing fits.
    // ArgumentReaders turns that null into the "was found" error, so the reader need not throw. It
    // holds the local object by reference and is valid only inside this test.
    readers.SetObjectReader([&](std::string_view text, const engine::TypeInfo& type) -> engine::Object* {
        return text == "Lamp" && type.IsA<Gadget>() ? &lamp : nullptr;
    });
    EXPECT_EQ(readers.Read<Gadget*>("Lamp"), &lamp);
    EXPECT_EQ(readers.Read<engine::Ref<Gadget>>("Lamp").Get(), &lamp);
    EXPECT_NE(ErrorOf<Gadget*>("Chair").find("no Gadget named \"Chair\" was found"), std::string::npos);
}

namespace probe {
class Widget final : public engine::NamedObject {
    ENGINE_OBJECT(Widget, engine::Object)
};
} // namespace probe

TEST_F(ArgumentReadersTest, TypeNamesResolveThroughTheNamespaceTable) {
    // The namespace is the string given here, not the C++ one around the class. The registry is
    // shared by the whole process, so the type stays registered after this test.
    engine::TypeRegistry::Instance().Register<probe::Widget>("tests::probe");
    EXPECT_EQ(readers.Read<engine::console::TypeArgument>("tests::probe::Widget").type, &engine::TypeOf<probe::Widget>());
    // Dots and double colons are both accepted between the parts of a name.
    EXPECT_EQ(readers.Read<engine::console::TypeArgument>("tests.probe.Widget").type, &engine::TypeOf<probe::Widget>());
    // The bare name needs its namespace in the table, even though it is unique.
    EXPECT_NE(ErrorOf<engine::console::TypeArgument>("Widget").find("namespaces searched: engine"), std::string::npos);
    // Added with a dot but later looked up with colons, so the table treats both spellings as the
    // same namespace.
    namespaces.Add("tests.probe");
    EXPECT_EQ(readers.Read<engine::console::TypeArgument>("Widget").type, &engine::TypeOf<probe::Widget>());
    // Goes back to the namespaces the table was built with, so the bare name stops resolving
    // again.
    namespaces.Reset();
    EXPECT_FALSE(namespaces.Contains("tests::probe"));
    EXPECT_THROW((void)readers.Read<engine::console::TypeArgument>("Widget"), ParserInputError);
}

} // namespace
