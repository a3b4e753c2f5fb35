/*
 * Checks that a reused text buffer keeps its storage, and that formatting into it and laying out
 * the result stops allocating once everything has grown. The evidence comes from the counting
 * operator new in allocation_counter.cpp, so one test checks the counter itself.
 */
#include "engine/text/text_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/text/text_layout.hpp"
#include "fonts_for_tests.hpp"

namespace engine {
namespace {

TEST(TextBuffer, AppendsAndFormatsInPlace) {
    TextBuffer buffer;
    buffer.Append("GPU: ");
    // The value 7.125 is exact in binary, so the tie at two decimals rounds to even and gives
    // 7.12; the 05 pads it to five characters with a zero.
    buffer.AppendFormat("<mspace={}em>{:05.2f}</mspace>", 0.5f, 7.125);
    buffer.Append('\n');
    EXPECT_EQ(buffer.View(), "GPU: <mspace=0.5em>07.12</mspace>\n");

    const std::string longText(1000, 'x');
    buffer.Append(longText);
    const std::size_t capacity = buffer.Capacity();
    EXPECT_GE(capacity, buffer.Size());
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.Capacity(), capacity) << "clearing keeps the storage";
}

TEST(AllocationCounter, SeesHeapAllocations) {
    // The volatile pointer keeps the compiler from removing the new and delete as a pair without
    // effect.
    static std::vector<int>* volatile escaped = nullptr;
    testing::AllocationCounter counter;
    escaped = new std::vector<int>(64);
    delete escaped;
    EXPECT_EQ(counter.Count(), 2u); // the vector and its elements
}

// The statistics overlay's path: text formatted into a reused buffer every
// frame and laid out straight from it.
TEST(TextBuffer, FeedsALabelWithoutAllocatingOnceWarm) {
    GlyphAtlas atlas;
    TextLayout layout(atlas);
    TextLayoutResult result;
    TextBuffer buffer;
    TextLayoutSettings settings;
    settings.width = 600;
    settings.height = 400;
    settings.style.size = 24;
    settings.overflow = TextOverflow::Ellipsis;

    // Field widths are fixed, so the text has the same length in all frames while the remainders
    // vary the digits. The layout reads the buffer's own bytes through View.
    const auto frame = [&](int n) {
        const double gpu = 4.0 + (n % 97) * 0.137, cpu = 3.0 + (n % 89) * 0.251;
        buffer.Clear();
        buffer.AppendFormat("Scale: <mspace={0}em>{1:5.1f}</mspace>% x <mspace={0}em>{2:5.1f}</mspace>%\n", 0.5f,
                            50.0 + n % 50, 60.0 + n % 40);
        buffer.AppendFormat("Resolution: <mspace={0}em>{1:4}</mspace> x <mspace={0}em>{2:4}</mspace>\n", 0.5f,
                            1000 + n % 920, 500 + n % 580);
        buffer.AppendFormat("GPU: <mspace={0}em>{1:05.2f}</mspace> - CPU: <mspace={0}em>{2:05.2f}</mspace>\n", 0.5f, gpu, cpu);
        buffer.AppendFormat("<color=green>Low</color> - {}", 100000 + n);
        layout.Layout(buffer.View(), testing::DejaVu(), settings, result);
    };
    for (int n = 0; n < 200; ++n) frame(n); // every digit seen, every buffer at its largest

    // Created after the warm-up, so growth in the first 200 frames is not counted.
    const testing::AllocationCounter counter;
    for (int n = 200; n < 400; ++n) frame(n);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(result.lines.size(), 4u);
    EXPECT_FALSE(result.truncated);
    // The last frame shows 17 + 19 + 19 + 10 = 65 characters other than spaces, each drawn as one
    // quad.
    EXPECT_GT(result.quads.size(), 60u);
}

} // namespace
} // namespace engine
