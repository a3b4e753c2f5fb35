// The interface as authored: the generated sprites and the window templates
// of the real content folder load, each window opens through its public
// operation on a 1920 x 1080 screen, lays out inside the screen with
// readable text and big enough buttons, and answers a tap.
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/ui/canvas_group.hpp"
#include "foundation/foundation_types.hpp"
#include "game/rules/game_state.hpp"
#include "game/rules/register_rules_types.hpp"
#include "game/ui/content_feed.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"
#include "game/ui/post_encounter_window.hpp"
#include "game/ui/register_screen_types.hpp"
#include "game/ui/register_ui_types.hpp"
#include "game/ui/ui_sprites.hpp"
#include "interface_fixture.hpp"

namespace {

using namespace std::chrono_literals;
using interface_test::InterfaceFixture;
using project::ui::PopupDialog;

// Where nothing a visitor reads or presses may reach.
constexpr float kScreenMargin = 24.0f;
// Compared with the font size the layout arrived at, so text that was shrunk to fit is caught too.
constexpr float kSmallestText = 26.0f;
// Applies to the width and the height separately: a wide but low button fails.
constexpr float kSmallestTarget = 120.0f;

// Names as the asset library knows them. A template added here is checked for loading only; its
// layout needs a test of its own.
const char* const kMyTemplates[] = {"popup_window",  "post_encounter_window", "scholar_window", "reset_game_dialog",
                                    "info_window",   "gameplay_guide",        "decision_panel", "content_feed"};

engine::AssetLibrary& Content() {
    static engine::AssetLibrary* library = [] {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        project::RegisterRulesTypes();
        project::RegisterUiTypes();
        project::RegisterScreenTypes();
        auto* loaded = new engine::AssetLibrary(); // shared by every test of this file, for the whole run
        const auto report = loaded->LoadDirectory(CORALIND_CONTENT_DIR);
        for (const std::string& error : report.errors) std::fprintf(stderr, "content: %s\n", error.c_str());
        return loaded;
    }();
    return *library;
}

// Picks out the load errors these tests answer for: those that mention a path under ui/, except
// the lock screen's. Errors from elsewhere in the content folder do not fail this suite.
bool IsMine(const std::string& error) {
    if (error.find("ui/") == std::string::npos) return false;
    if (error.find("lock_screen") != std::string::npos) return false; // another window's file
    return true;
}

TEST(UiContent, EveryTemplateAndSpriteLoadsAndEverySpriteIsDrawn) {
    engine::AssetLibrary& library = Content();
    // The shared library prints its load errors and drops the report, so a second library loads
    // the folder again to get at them.
    engine::AssetLibrary scratch;
    for (const std::string& error : scratch.LoadDirectory(CORALIND_CONTENT_DIR).errors)
        EXPECT_FALSE(IsMine(error)) << error;
    for (const char* name : kMyTemplates) EXPECT_NE(library.Find<engine::SceneTemplate>(name), nullptr) << name;

    const auto generators = library.All<project::ui::RoundedRectSprite>();
    EXPECT_GE(generators.size(), 8u);
    for (const project::ui::RoundedRectSprite* generator : generators) {
        // ASSERT, because the next line reads through the pointer.
        ASSERT_NE(generator->Sprite.Get(), nullptr) << generator->GetName();
        const engine::Texture* texture = generator->Sprite->SourceTexture.Get();
        ASSERT_EQ(texture, &generator->GeneratedTexture()) << generator->GetName();
        // Generate limits sizes to its range, so a texture equal to the authored size also shows
        // that no authored size was out of range.
        EXPECT_EQ(texture->Width(), generator->Size.x);
        EXPECT_EQ(texture->Height(), generator->Size.y);
        EXPECT_EQ(texture->Pixels().size(), std::size_t(generator->Size.x * generator->Size.y * 4));
        // Sprites that are not sliced have a zero border whatever their radius, so they are left
        // out.
        if (generator->Sliced) {
            EXPECT_EQ(generator->Sprite->Border.x, generator->CornerRadius) << generator->GetName();
        }
    }
    const auto* pill = library.Find<engine::Sprite>("UI Pill");
    ASSERT_NE(pill, nullptr);
    // Two borders of 60 add up to 120, so at that height the rounded ends meet with no straight
    // side between them.
    EXPECT_EQ(pill->Border, glm::vec4(60.0f)) << "a 120-high button is a pill";
    for (const project::ui::CircleSprite* circle : library.All<project::ui::CircleSprite>())
        EXPECT_EQ(circle->Sprite->SourceTexture.Get(), &circle->GeneratedTexture());
}

class UiTemplateTest : public InterfaceFixture {
protected:
    // Loads the content before the test body starts, so the templates are there for Place.
    UiTemplateTest() { (void)Content(); }

    SceneObject& Place(const char* name) {
        const auto* tmpl = Content().Find<engine::SceneTemplate>(name);
        EXPECT_NE(tmpl, nullptr) << name;
        // The test works on a copy of the template's tree, so what it changes does not reach the
        // shared library or the next test.
        SceneObject& placed = engine::Instantiate(tmpl->Root());
        // Lets the new objects go through a layout before a test measures them.
        RunFrames();
        return placed;
    }
    // The path is relative to the placed root, as in "Dialog/Panel", so renaming an object in a
    // template breaks the test that looks for it.
    static RectTransform& Rect(const SceneObject& root, const char* path) {
        SceneObject* found = root.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *engine::ui::RectOf(*found);
    }
    static engine::ui::Rect ScreenRect(const RectTransform& rect) {
        // Corners 0 and 2 are diagonally opposite, so their difference gives width and height.
        // This holds for rectangles that are not rotated.
        const auto corners = rect.WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    // Half a pixel of slack absorbs rounding in the layout. With a margin of 24 on the 1920-wide
    // screen, the left edge may be at 23.5 at the least and the right edge at 1896.5 at the most.
    static void ExpectInside(const engine::ui::Rect& inner, const engine::ui::Rect& outer, const std::string& what,
                             float margin = 0.0f) {
        EXPECT_GE(inner.x, outer.x + margin - 0.5f) << what;
        EXPECT_GE(inner.y, outer.y + margin - 0.5f) << what;
        EXPECT_LE(inner.x + inner.width, outer.x + outer.width - margin + 0.5f) << what;
        EXPECT_LE(inner.y + inner.height, outer.y + outer.height - margin + 0.5f) << what;
    }
    static engine::ui::Rect Screen() { return {0, 0, 1920, 1080}; }

    // Every text shown in `area`'s subtree: big enough, all of it shown, and inside `area`.
    static void ExpectReadableInside(const RectTransform& area) {
        const engine::ui::Rect box = ScreenRect(area);
        for (engine::ui::Label* label : area.GetSceneObject().GetComponentsInChildren<engine::ui::Label>()) {
            // An empty label shows nothing, so its size and place do not matter.
            if (label->Text.empty()) continue;
            // The object's path and the first 40 characters are enough to find the label in a
            // failure without printing a whole paragraph.
            const std::string what = label->GetSceneObject().Path() + " \"" + label->Text.substr(0, 40) + "\"";
            const engine::TextLayoutResult& laid = label->LaidOut();
            EXPECT_GE(laid.fontSize, kSmallestText) << what;
            EXPECT_FALSE(laid.truncated) << what;
            // The laid-out height is compared in pixels, so the label's own size is scaled first.
            // One pixel of slack covers rounding.
            EXPECT_LE(laid.height, label->GetRectTransform()->Size().y * label->PixelScale() + 1.0f) << what;
            ExpectInside(ScreenRect(*label->GetRectTransform()), box, what);
        }
    }
    static void ExpectBigEnough(const RectTransform& target, const std::string& what) {
        EXPECT_GE(target.Size().x, kSmallestTarget) << what;
        EXPECT_GE(target.Size().y, kSmallestTarget) << what;
    }
    // 20 frames are a third of a second.
    void WaitForFade() { RunFrames(20); }

    // A dialog reads as one layer over the game: a dim backdrop over the whole
    // screen behind an opaque panel, so the bars and the feed do not show
    // through the text.
    static void ExpectNothingShowsThrough(const SceneObject& root) {
        const RectTransform& backdrop = Rect(root, "Dialog/Backdrop");
        const RectTransform& panel = Rect(root, "Dialog/Panel");
        EXPECT_LT(backdrop.GetSiblingIndex(), panel.GetSiblingIndex()) << "the backdrop is drawn first";
        ExpectInside(Screen(), ScreenRect(backdrop), "the backdrop covers the screen");
        const auto* dim = backdrop.GetSceneObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(dim, nullptr);
        EXPECT_GE(dim->GetColor().a, 0.6f);
        const auto* face = panel.GetSceneObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetColor().a, 1.0f);
        ASSERT_NE(face->GetSprite(), nullptr);
        const engine::Texture& texture = *face->GetSprite()->SourceTexture;
        const std::size_t middle = (static_cast<std::size_t>(texture.Height() / 2) * texture.Width() + texture.Width() / 2) * 4;
        EXPECT_EQ(texture.Pixels().at(middle + 3), 255) << "the panel's picture is opaque";
    }
};

// One window, what it is opened with and what must come back. The title shown can differ from the
// one passed in: "Storm Surge" appears in capitals, and an empty title leaves the one written in
// the template, such as "Life on the Reef".
struct DialogCase {
    const char* name;
    const char* tmpl;
    const char* title;
    const char* message;
    std::vector<std::string> labels;
    int press; // the made button to press; -1 for the close button
    int answer;
    const char* shownTitle;
};

// Names the case in a failure, in place of its bytes.
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from the test base class, so the parameter comes in through the
// interface alone; TestWithParam would bring in that base a second time.
class UiDialogTemplates : public UiTemplateTest, public ::testing::WithParamInterface<DialogCase> {};

// Long enough to wrap over several lines, which is what puts the text size and truncation checks
// to work.
const char* const kLongFact =
    "The common shore crab is native to the coasts of Europe, but ships have carried it to North America, "
    "Australia and South Africa. It is listed among the world's 100 worst invasive species, because it eats so "
    "many of the shellfish it finds in its new homes.";

TEST_P(UiDialogTemplates, OpenLayOutInsideTheScreenAndAnswerATap) {
    const DialogCase& c = GetParam();
    SceneObject& root = Place(c.tmpl);
    auto* dialog = root.GetComponent<PopupDialog>();
    ASSERT_NE(dialog, nullptr);
    engine::Sprite* picture = Content().Find<engine::Sprite>("UI Circle");
    PopupDialog::SetupAction setup;
    if (auto* window = root.GetComponent<project::ui::PostEncounterWindow>()) {
        setup = [window, picture](PopupDialog& d) {
            d.ContentImage->SetSprite(picture);
            window->Initialize();
            window->DifficultyBar.SetValue(7);
            window->AbundanceBar.SetValue(3);
            window->NutritionBar.SetValue(2);
            window->RollNeededBar.SetValue(12);
            window->RollGotBar.SetValue(3);
            window->SetDamage(8);
        };
    } else if (dialog->ContentImage) {
        setup = [picture](PopupDialog& d) { d.ContentImage->SetSprite(picture); };
    }
    const float scale = TimeScale();
    auto task = dialog->DisplayDialogAsync(c.title, c.message, 20s, false, setup, {}, c.labels);
    WaitForFade();
    RunSeconds(2.0); // the summary's bars have filled

    const RectTransform& panel = Rect(root, "Dialog/Panel");
    ExpectInside(ScreenRect(panel), Screen(), "the panel", kScreenMargin);
    ExpectReadableInside(panel);
    ExpectNothingShowsThrough(root);
    ASSERT_NE(dialog->TitleText.Get(), nullptr);
    EXPECT_EQ(dialog->TitleText->Text, c.shownTitle);
    for (const auto& button : dialog->spawnedButtons) {
        ExpectBigEnough(*engine::ui::RectOf(button->GetSceneObject()), "button");
    }
    if (auto* window = root.GetComponent<project::ui::PostEncounterWindow>()) {
        EXPECT_EQ(window->RollNeededBar.Text->Text, "Impossible");
        EXPECT_FLOAT_EQ(window->RollNeededBar.Image->FillAmount, 1.0f);
        EXPECT_EQ(window->DamageText->Text, "Damage taken: 8 health");
        EXPECT_TRUE(window->DamageText->GetSceneObject().ActiveInHierarchy());
    }

    const engine::ui::Button* pressed =
        c.press < 0 ? dialog->ExistingButton.Get() : dialog->spawnedButtons.at(static_cast<std::size_t>(c.press)).Get();
    ASSERT_NE(pressed, nullptr);
    ExpectBigEnough(*engine::ui::RectOf(pressed->GetSceneObject()), "the pressed button");
    Tap(*engine::ui::RectOf(pressed->GetSceneObject()));
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), c.answer);
    EXPECT_EQ(TimeScale(), scale);
    EXPECT_FALSE(root.Find("Dialog")->ActiveSelf()) << "put away again";
}

// DidYouKnow passes no labels and still presses button 0, so the dialog must supply a button by
// itself. ResetPrompt presses the second of two and expects 1, the index of that button, while the
// close button of GameplayGuide answers 0. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, UiDialogTemplates,
    ::testing::Values(
        DialogCase{"EventPopUp", "popup_window", "Storm Surge",
                   "A winter storm hurls waves against the reef and rolls the rocks about.\n\n"
                   "<color=#FF6B6B>\nHealth -2</color><color=#FF6B6B>\nAbundance of prey -1</color>",
                   {"!Next"}, 0, 0, "STORM SURGE"},
        DialogCase{"GameOver", "popup_window", "Game Over", "Your octopus population has died", {"!Restart"}, 0, 0,
                   "GAME OVER"},
        DialogCase{"Summary", "post_encounter_window", "Pinched!",
                   "The Edible Crab nips an arm with its claw and scuttles under a rock. That stung!\n"
                   "<color=#FF6B6B>\nHealth -8</color>",
                   {"!Next"}, 0, 0, "PINCHED!"},
        DialogCase{"DidYouKnow", "scholar_window", "Did you know?", kLongFact, {}, 0, 0, "DID YOU KNOW?"},
        DialogCase{"ResetPrompt", "reset_game_dialog", "Reset Game?", "Do you want to restart the game?",
                   {"!No", "Yes"}, 1, 1, "RESET GAME?"},
        DialogCase{"Information", "info_window", "", "", {"!Done"}, 0, 0, "Life on the Reef"},
        DialogCase{"GameplayGuide", "gameplay_guide", "", "", {""}, -1, 0, "How to play"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTemplateTest, TheDecisionPanelAsksWithFourBigButtonsAndACountdown) {
    SceneObject& root = Place("decision_panel");
    auto* handler = root.GetComponent<project::ui::DecisionHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Buttons.Count(), 4u);
    project::GameState state(7);
    auto task = handler->AskDecisionAsync(15s, {});
    RunSeconds(5.0);
    auto* fill = root.Find("Panel/Area/Controls/Countdown/Fill")->GetComponent<engine::ui::Image>();
    EXPECT_LT(fill->FillAmount, 0.75f) << "a third of the time has gone";
    EXPECT_GT(fill->FillAmount, 0.6f);
    for (const auto& [decision, entry] : handler->Buttons) {
        const RectTransform& face = Rect(entry.Button->GetSceneObject(), "Face");
        const std::string what = engine::EnumName(decision);
        ExpectBigEnough(face, what);
        ExpectInside(ScreenRect(face), Screen(), what, 80.0f);
        ExpectReadableInside(face);
    }
    ExpectInside(ScreenRect(Rect(root, "Panel/Area/Controls/Prompt")), Screen(), "the question", kScreenMargin);

    Tap(Rect(handler->Buttons.At(project::DecisionType::Scare).Button->GetSceneObject(), "Face"));
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), project::DecisionType::Scare);
}

// Sends more messages than the feed shows at once, then checks that old ones make way, that the
// pool did not grow and that what is left can be read.
TEST_F(UiTemplateTest, TheFeedKeepsItsMessagesReadableAtTheSideOfTheScreen) {
    SceneObject& root = Place("content_feed");
    auto* feed = root.GetComponentInChildren<project::ui::ContentFeed>();
    ASSERT_NE(feed, nullptr);
    // Counted before the first message, to compare with the count after the run. The count takes
    // in entries that are on show, since it must be unchanged while the feed is still full.
    const std::size_t preloaded = feed->ContentFeedEntryPool.Count();
    EXPECT_GT(preloaded, static_cast<std::size_t>(feed->MessageLimit)) << "one more than shown, for the one closing";
    // The longest draw message of the card set.
    const std::string longest = "A Ghost Net, a lost fishing net, drifts onto the reef and snags on the rocks. An octopus "
                                "is trapped in its mesh, and you tear your skin pulling free.";
    // Short and long messages alternate, so entries of different heights have to share the column.
    // The run must be longer than MessageLimit for the count below to be reached.
    for (int i = 0; i < 14; ++i) {
        feed->PrintMessage(i % 2 ? longest : "<color=#FF6B6B>-1 Health due to hunger</color>");
        RunSeconds(0.6);
    }
    // Gives the last message time to finish appearing and the one it pushed out time to close.
    RunSeconds(1.0);
    EXPECT_EQ(feed->MessageObjects.size(), static_cast<std::size_t>(feed->MessageLimit));
    EXPECT_EQ(feed->ContentFeedEntryPool.Count(), preloaded) << "the preloaded entries were enough";
    const RectTransform& column = Rect(root, "Feed");
    ExpectInside(ScreenRect(column), Screen(), "the feed", kScreenMargin);
    for (const auto& [line, entry] : feed->MessageObjects) {
        // Entries are held to the column and not just to the screen, so a long message may not
        // spill out of the feed.
        ExpectInside(ScreenRect(entry->Rect()), ScreenRect(column), entry->GetName());
        ExpectReadableInside(entry->Rect());
    }
    // New messages are added at the back, so the front holds the oldest one still shown.
    const auto& newest = feed->MessageObjects.back().second;
    EXPECT_FLOAT_EQ(newest->OpacityGroup->Alpha, 1.0f);
    EXPECT_LT(feed->MessageObjects.front().second->OpacityGroup->Alpha, newest->OpacityGroup->Alpha)
        << "older messages fade as they rise";
}

// What a visitor sees of one message while it opens: the same words on the
// same lines from the first frame to the last, never cut short, in a box no
// wider than they need.
TEST_F(UiTemplateTest, AFeedMessageKeepsItsLinesWhileItOpensInABoxThatFitsIt) {
    SceneObject& root = Place("content_feed");
    auto* feed = root.GetComponentInChildren<project::ui::ContentFeed>();
    ASSERT_NE(feed, nullptr);
    const float column = Rect(root, "Feed").Size().x;
    struct Message {
        std::string text;
        bool wraps;
    };
    const Message messages[] = {
        {"A Velvet Swimming Crab glares at you with bright red eyes and lifts its claws.", true},
        {"<color=#FF6B6B>-1 Health due to hunger</color>", false},
        {"Chased by the Velvet Swimming Crab! <color=#FF6B6B> Health -4</color>", true},
        {"<color=#7BE495>Health +3</color>", false},
    };
    for (const Message& message : messages) {
        SCOPED_TRACE(message.text);
        project::ui::ContentFeedEntry* entry = feed->PrintMessage(message.text).second;
        auto lines = [entry] {
            std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
            for (const engine::TextLine& line : entry->EntryText->LaidOut().lines) out.emplace_back(line.firstQuad, line.quadCount);
            return out;
        };
        RunFrames();
        const auto first = lines();
        const glm::vec2 box = entry->Box->Size();
        EXPECT_FALSE(entry->EntryText->LaidOut().truncated) << "no \"...\" while it opens";
        EXPECT_EQ(first.size() > 1, message.wraps);
        for (int frame = 0; frame < 40; ++frame) {
            RunFrames();
            ASSERT_EQ(lines(), first) << "the words moved on frame " << frame;
            ASSERT_FALSE(entry->EntryText->LaidOut().truncated);
            ASSERT_EQ(entry->Box->Size(), box);
        }
        EXPECT_FLOAT_EQ(entry->Rect().Size().y, box.y) << "open to the height of its box";
        const float words = entry->EntryText->LaidOut().width / entry->EntryText->PixelScale();
        EXPECT_LE(box.x, column);
        EXPECT_LE(box.x, words + 40.0f + 2.0f) << "no wider than the words and the padding";
        if (!message.wraps) {
            EXPECT_LT(box.x, 0.8f * column);
        }
    }
}

TEST_F(UiTemplateTest, TheFeedClosesOldMessagesBeforeTheyRunOutOfItsColumn) {
    SceneObject& root = Place("content_feed");
    auto* feed = root.GetComponentInChildren<project::ui::ContentFeed>();
    const std::string longest = "A Ghost Net, a lost fishing net, snags on the reef. Another octopus is caught in its mesh "
                                "and cannot get free, so one fewer octopus is left to take your place. You scrape your "
                                "skin slipping past.";
    for (int i = 0; i < 8; ++i) {
        feed->PrintMessage(longest);
        RunSeconds(1.0);
    }
    EXPECT_LT(feed->MessageObjects.size(), static_cast<std::size_t>(feed->MessageLimit)) << "fewer long ones fit";
    const engine::ui::Rect column = ScreenRect(Rect(root, "Feed"));
    for (const auto& [line, entry] : feed->MessageObjects) {
        ExpectInside(ScreenRect(entry->Rect()), column, entry->GetName());
        ExpectReadableInside(entry->Rect());
    }
}

} // namespace
