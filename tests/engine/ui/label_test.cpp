// Labels: sizes measured with the real glyph metrics for layout, glyph
// quads inside the rectangle, markup, the canvas scale, and refilling
// from a reusable buffer without allocating.
#include <gtest/gtest.h>

#include "engine/text/allocation_counter.hpp"
#include "engine/text/text_buffer.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/content_fitter.hpp"
#include "engine/ui/label.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Axis;
using engine::ui::Label;

// Makes labels under the canvas at font size 32. Tests then write the label's public fields
// directly and ask for sizes or the mesh, which must reflect the new values without a frame in
// between.
class LabelTest : public ui_test::UiFixture {
protected:
    Label& MakeLabel(const std::string& text, glm::vec2 size = {600, 200}) {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Label", size);
        Label& label = *rect.GetSceneObject().AddComponent<Label>();
        label.Text = text;
        label.FontSize = 32;
        return label;
    }
};

TEST_F(LabelTest, PreferredSizesComeFromTheGlyphMetrics) {
    Label& label = MakeLabel("Octopus");
    const float regular = label.PreferredSize(Axis::Horizontal);
    // Loose limits that do not tie the test to exact metrics: seven letters should come to more
    // than three and less than seven times the font size, so between 96 and 224.
    EXPECT_GT(regular, 32.0f * 3);
    EXPECT_LT(regular, 32.0f * 7);
    label.Bold = true;
    EXPECT_GT(label.PreferredSize(Axis::Horizontal), regular) << "bold glyphs are wider";
    label.Bold = false;
    label.Text = "Octopus Octopus";
    // The second word brings a space with it, so the width is more than double.
    EXPECT_GT(label.PreferredSize(Axis::Horizontal), 2 * regular);

    const float oneLine = label.PreferredSize(Axis::Vertical);
    // A fifth more than one word is room for the first but not for both, so the text must break at
    // the space.
    engine::ui::RectOf(label.GetSceneObject())->SetSizeDelta({regular * 1.2f, 200});
    EXPECT_NEAR(label.PreferredSize(Axis::Vertical), 2 * oneLine, 1.0f) << "wrapped onto two lines at this width";

    label.Text = "<mspace=20>0000</mspace>";
    // The tag sets every character 20 apart, so four digits take 80 whatever the font. With markup
    // off, the tags themselves are measured as text.
    EXPECT_NEAR(label.PreferredSize(Axis::Horizontal), 80.0f, 0.5f) << "markup is read";
    label.RichText = false;
    EXPECT_GT(label.PreferredSize(Axis::Horizontal), 200.0f) << "shown as written";
}

TEST_F(LabelTest, GlyphsSitInsideTheRectangleInTheirColours) {
    Label& label = MakeLabel("Hi <color=#FF0000>there</color>", {600, 100});
    label.SetColor({0, 1, 0, 0.5f});
    const auto& mesh = label.Mesh();
    ASSERT_FALSE(mesh.Pieces().empty());
    EXPECT_TRUE(mesh.Pieces().front().texture.IsGlyphPage());
    // "Hi there" has eight characters, and the space gets no quad.
    EXPECT_EQ(mesh.QuadCount(), 7u) << "one quad per visible character";
    const auto corners = engine::ui::RectOf(label.GetSceneObject())->WorldCorners();
    for (const auto& v : mesh.Vertices()) {
        // The slack of one pixel lets a glyph reach slightly past its nominal place.
        EXPECT_GE(v.position.x, corners[0].x - 1);
        EXPECT_LE(v.position.x, corners[2].x);
        EXPECT_LE(v.position.y, corners[2].y + 1) << "hangs from the top edge";
        // The rectangle is 100 high. Staying within 50 of its top shows that the single line is
        // placed at the top and not in the middle.
        EXPECT_GT(v.position.y, corners[2].y - 50);
    }
    EXPECT_FLOAT_EQ(mesh.Vertices().front().color.g, 1.0f) << "the base colour";
    EXPECT_FLOAT_EQ(mesh.Vertices().back().color.r, 1.0f) << "markup colour";
    // The tag names red, green and blue but no alpha, so the 0.5 of the label's own colour
    // remains.
    EXPECT_FLOAT_EQ(mesh.Vertices().back().color.a, 0.5f) << "keeping the base alpha";
}

TEST_F(LabelTest, TextIsLaidOutAtTheCanvasScaleAndMeasuredInUnits) {
    Label& label = MakeLabel("Reef");
    const float atOne = label.PreferredSize(Axis::Horizontal);
    canvas->SetScaleFactor(2.0f);
    // Font size 32 times the canvas scale of 2.
    EXPECT_FLOAT_EQ(label.LaidOut().fontSize, 64.0f) << "rasterised at screen size";
    // The width is divided by the scale again. The tolerance allows for metrics at size 64 not
    // being exactly twice those at 32.
    EXPECT_NEAR(label.PreferredSize(Axis::Horizontal), atOne, atOne * 0.05f) << "about the same in units";
}

TEST_F(LabelTest, AGroupFollowsALabelWhoseTextChanges) {
    RectTransform& panel = ui_test::AddRect(canvasRect->GetSceneObject(), "Panel", {300, 10});
    auto& column = *panel.GetSceneObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.ShareSpareHeight = false;
    // Two components share the work: the column gives the text its width and height, and the
    // fitter sets the panel's height to what the column prefers.
    panel.GetSceneObject().AddComponent<engine::ui::ContentFitter>()->VerticalFit = engine::ui::FitMode::Preferred;
    RectTransform& textRect = ui_test::AddRect(panel.GetSceneObject(), "Text", {10, 10});
    Label& label = *textRect.GetSceneObject().AddComponent<Label>();
    label.FontSize = 24;
    label.Text = "One line";
    RunFrames(1);
    const float oneLine = panel.Size().y;
    // The panel started 10 high, so this also shows that the fitter has acted.
    EXPECT_GT(oneLine, 24.0f);
    label.Text = "A much longer message that will not fit on a single line of three hundred units";
    RunFrames(1);
    // More than two and a half times one line means at least three lines. With no padding set, the
    // text and the panel end up equally high.
    EXPECT_GT(panel.Size().y, 2.5f * oneLine) << "wrapped at the width the column gave it";
    EXPECT_NEAR(textRect.Size().y, panel.Size().y, 1e-3f);
}

TEST_F(LabelTest, RefillingFromABufferAllocatesNothingOnceWarm) {
    Label& label = MakeLabel("");
    engine::TextBuffer buffer;
    // Runs the whole path of a text that changes every frame: format, copy into the label, build
    // the mesh, measure. Assigning into the existing string lets it reuse its storage.
    auto fill = [&](float gpu, int frame) {
        buffer.Clear();
        buffer.AppendFormat("GPU: <mspace=0.5em>{:05.2f}</mspace> ms\nFrame {}", gpu, frame);
        label.Text.assign(buffer.View());
        (void)label.Mesh();
        (void)label.PreferredSize(Axis::Horizontal);
    };
    fill(10.25f, 1000);
    // The two warm-up texts together contain all ten digits, so the counted one needs no new
    // glyph. The format keeps its length the same as well, so no buffer has to grow.
    fill(98.76f, 5432); // every digit has been seen
    // Must come after the warm-up, whose allocations are expected.
    const engine::testing::AllocationCounter counter;
    fill(12.34f, 6789);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(label.Text, "GPU: <mspace=0.5em>12.34</mspace> ms\nFrame 6789");
}

} // namespace
