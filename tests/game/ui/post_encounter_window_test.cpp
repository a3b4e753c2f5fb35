// The encounter summary's bars and damage line: the label tables, the fill
// of each bar, the order the bars fill in, and the damage template.
#include "game/ui/post_encounter_window.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "interface_fixture.hpp"

namespace {

using interface_test::InterfaceFixture;
using project::ui::PostEncounterWindow;

struct BarLabelCase {
    float value;
    const char* levelWords;
    const char* rollNeeded;
    float fill;
};

class PostEncounterLabels : public ::testing::TestWithParam<BarLabelCase> {};

TEST_P(PostEncounterLabels, FollowTheirRules) {
    const BarLabelCase& c = GetParam();
    EXPECT_EQ(PostEncounterWindow::LevelWords(c.value), c.levelWords);
    EXPECT_EQ(PostEncounterWindow::RollNeededLabel(c.value), c.rollNeeded);
    EXPECT_FLOAT_EQ(PostEncounterWindow::FillFor(c.value), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Values, PostEncounterLabels,
                         ::testing::Values(BarLabelCase{2.9f, "Low", "2.9", 0.29f}, BarLabelCase{3.0f, "Medium", "3", 0.3f},
                                           BarLabelCase{6.99f, "Medium", "6.99", 0.699f}, BarLabelCase{7.0f, "High", "7", 0.7f},
                                           BarLabelCase{10.0f, "High", "10", 1.0f}, BarLabelCase{10.5f, "None", "Impossible", 1.0f},
                                           BarLabelCase{12.0f, "None", "Impossible", 1.0f}, BarLabelCase{5.5f, "Medium", "5.5", 0.55f},
                                           BarLabelCase{-1.0f, "Low", "0", 0.0f}, BarLabelCase{-2.0f, "Low", "0", 0.0f},
                                           BarLabelCase{std::numeric_limits<float>::quiet_NaN(), "None", "nan", 0.0f}));

// The roll that was got has its own label function, apart from the wording for a needed roll.
// Whole numbers must print without a decimal point, and fractions keep theirs.
TEST(PostEncounterLabels, TheRollIsShownAsItIs) {
    EXPECT_EQ(PostEncounterWindow::RollGotLabel(7.0f), "7");
    EXPECT_EQ(PostEncounterWindow::RollGotLabel(2.5f), "2.5");
}

// Builds the window by hand, with a filled image and a value label per bar, so these tests depend
// on no content files. The constructor leaves out Initialize, which each test calls itself.
class PostEncounterWindowTest : public InterfaceFixture {
protected:
    PostEncounterWindowTest() {
        SceneObject& root = AddRect(Canvas(), "PostEncounterWindow", {1200, 800}).GetSceneObject();
        window = root.AddComponent<PostEncounterWindow>();
        // Default member initialisers run before this body, so the preset declared further down
        // already exists here. The window gets a plain pointer, and the fixture stays the owner.
        window->BarAnimateTween = barPreset.get();
        int row = 0;
        for (PostEncounterWindow::Bar* bar : Bars()) {
            // Rows are 60 apart and 50 high, so they do not overlap: their centres lie at 200,
            // 140, 80, 20 and -40.
            SceneObject& line = AddRect(root, "Row" + std::to_string(row), {900, 50}, {0, 200.0f - 60.0f * row}).GetSceneObject();
            bar->Image = AddRect(line, "Fill", {480, 32}).GetSceneObject().AddComponent<engine::ui::Image>();
            // The tests read a bar's progress from FillAmount, so the images are set up as
            // horizontally filled ones.
            bar->Image->Type = engine::ui::ImageType::Filled;
            bar->Image->FillMethod = engine::ui::ImageFillMethod::Horizontal;
            bar->Text = AddRect(line, "Value", {200, 50}, {350, 0}).GetSceneObject().AddComponent<engine::ui::Label>();
            ++row;
        }
        window->DamageText = AddRect(root, "Damage", {900, 50}, {0, -200}).GetSceneObject().AddComponent<engine::ui::Label>();
        // This must be in place before the first Initialize, as the window takes its template from
        // the label. The {0} is where the damage number goes.
        window->DamageText->Text = "Damage taken: {0} health";
    }

    // In the order the turn loop sets them.
    std::array<PostEncounterWindow::Bar*, 5> Bars() {
        // The index matters: the constructor places the rows by it, and the staggering test takes
        // bar k to be the k-th to start. Reordering this list without changing the order of the
        // SetValue calls would break that test.
        return {&window->DifficultyBar, &window->AbundanceBar, &window->NutritionBar, &window->RollNeededBar,
                &window->RollGotBar};
    }
    static float Fill(const PostEncounterWindow::Bar& bar) { return bar.Image->FillAmount; }

    // Delay 0.3 s, then 0.6 s per bar.
    std::unique_ptr<interface_test::TweenerSettings> barPreset = Preset(0.6f, 0.3f);
    PostEncounterWindow* window = nullptr;
};

// Labels change at once in SetValue while the fills wait for their tween, so the test reads the
// texts first and only then moves the clock.
TEST_F(PostEncounterWindowTest, BarsFillOneAfterAnotherWithTheirLabels) {
    window->Initialize();
    // An Eat that failed: difficulty 7, abundance 3, nutrition 2, needed 12, rolled 3.
    window->DifficultyBar.SetValue(7.0f);
    window->AbundanceBar.SetValue(3.0f);
    window->NutritionBar.SetValue(2.0f);
    window->RollNeededBar.SetValue(12.0f);
    window->RollGotBar.SetValue(3.0f);
    EXPECT_EQ(window->DifficultyBar.Text->Text, "High");
    EXPECT_EQ(window->AbundanceBar.Text->Text, "Medium");
    EXPECT_EQ(window->NutritionBar.Text->Text, "Low");
    EXPECT_EQ(window->RollNeededBar.Text->Text, "Impossible");
    EXPECT_EQ(window->RollGotBar.Text->Text, "3");
    for (PostEncounterWindow::Bar* bar : Bars()) EXPECT_EQ(Fill(*bar), 0.0f) << "every bar starts empty";

    // Bar k starts at 0.3 + 0.25 k seconds: look just after each start.
    const auto bars = Bars();
    // Bars 0 and 1 start at 0.3 s and 0.55 s, so at 0.333 s the first has just begun and the
    // second must still be exactly empty.
    RunFrames(20); // 0.333 s
    EXPECT_GT(Fill(*bars[0]), 0.0f);
    EXPECT_EQ(Fill(*bars[1]), 0.0f);
    // 35 frames in all: past bar 1's start at 0.55 s, before bar 2's at 0.8 s.
    RunFrames(15); // 0.583 s
    EXPECT_GT(Fill(*bars[1]), 0.0f);
    EXPECT_EQ(Fill(*bars[2]), 0.0f);
    // 65 frames in all: past bar 3's start at 1.05 s, before bar 4's at 1.3 s.
    RunFrames(30); // 1.083 s
    EXPECT_GT(Fill(*bars[3]), 0.0f);
    EXPECT_EQ(Fill(*bars[4]), 0.0f);
    // The last bar starts at 1.3 s and takes 0.6 s, so it ends at 1.9 s. The clock now stands near
    // 2.08 s, and the final fills can be compared.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Fill(window->DifficultyBar), 0.7f);
    EXPECT_FLOAT_EQ(Fill(window->AbundanceBar), 0.3f) << "an abundance of 3 fills 30 %";
    EXPECT_FLOAT_EQ(Fill(window->NutritionBar), 0.2f);
    EXPECT_FLOAT_EQ(Fill(window->RollNeededBar), 1.0f) << "an impossible roll shows a full bar";
    EXPECT_FLOAT_EQ(Fill(window->RollGotBar), 0.3f);
}

TEST_F(PostEncounterWindowTest, EachEncounterRestartsItsBarsFromEmpty) {
    window->Initialize();
    window->RollNeededBar.SetValue(10.0f);
    // Two seconds outlast even the last place in the queue, which ends at 1.3 + 0.6 = 1.9 s.
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(Fill(window->RollNeededBar), 1.0f);
    window->Initialize();
    window->RollNeededBar.SetValue(-2.0f);
    EXPECT_EQ(window->RollNeededBar.Text->Text, "0");
    // The bar was full a moment ago and no frame has run since, so a zero here shows that the old
    // fill was dropped at once and not animated down.
    EXPECT_EQ(Fill(window->RollNeededBar), 0.0f);
    RunSeconds(2.0);
    EXPECT_EQ(Fill(window->RollNeededBar), 0.0f) << "a negative need stays empty";
}

// SetDamage both writes the line and switches its object on or off: 4 shows it, while 0 and -3
// hide it.
TEST_F(PostEncounterWindowTest, TheDamageLineShowsOnlyForALossAndKeepsTheFirstTemplate) {
    window->Initialize();
    window->SetDamage(4.0f);
    EXPECT_EQ(window->DamageText->Text, "Damage taken: 4 health");
    EXPECT_TRUE(window->DamageText->GetSceneObject().ActiveSelf());
    window->SetDamage(0.0f);
    EXPECT_FALSE(window->DamageText->GetSceneObject().ActiveSelf());
    window->SetDamage(-3.0f);
    EXPECT_FALSE(window->DamageText->GetSceneObject().ActiveSelf());

    // By now the label holds formatted text, not the template. Were the second Initialize to read
    // the label again, the {0} would be lost and 2.5 could not appear, so the template has to come
    // from the first call.
    window->DamageText->Text = "changed meanwhile";
    window->Initialize();
    window->SetDamage(2.5f);
    EXPECT_EQ(window->DamageText->Text, "Damage taken: 2.5 health");
    // The line was hidden by the earlier zero and negative damage, so a later loss has to switch
    // it back on.
    EXPECT_TRUE(window->DamageText->GetSceneObject().ActiveSelf());
}

// The fixture's constructor has set the images, labels and tween, so the missing Initialize call
// is what makes SetValue throw here.
TEST_F(PostEncounterWindowTest, BarsCannotBeSetBeforeInitialize) {
    EXPECT_THROW(window->DifficultyBar.SetValue(3.0f), engine::InvalidOperationError);
}

} // namespace
