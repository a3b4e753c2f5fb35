// The content feed: messages grow open at the bottom with a separator line
// between them, at most MessageLimit stay on show, closed ones go back to
// their pools and are handed out again only once they have closed; each
// entry follows its curves by its height in the feed.
#include "game/ui/content_feed.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/texture.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/canvas_group.hpp"
#include "interface_fixture.hpp"

namespace {

using interface_test::InterfaceFixture;
using project::ui::AnimationCurve;
using project::ui::ContentFeed;
using project::ui::ContentFeedEntry;

// Builds a feed in code on a live canvas and checks its list, its pools and the heights of its
// objects as frames pass. MakeFeed returns the wired feed, the tests call PrintMessage, and
// stepping the clock lets the tweens open and close what was printed. Pool membership is read
// through both InUse and Available, because an entry that is still closing belongs to neither. A
// second fixture places a single entry in a column of known height and checks its curves and icon
// mirroring without a feed around it.
constexpr float kLineHeight = 12.0f;
constexpr float kEntryHeight = 90.0f;

class ContentFeedTest : public InterfaceFixture {
protected:
    // Built detached and then placed, as a scene load makes it: the pools
    // are set up when the feed comes to life.
    ContentFeed& MakeFeed(int preload) {
        auto root = std::make_unique<SceneObject>("Feed");
        auto& rect = root->ReplaceTransform<RectTransform>();
        rect.SetSizeDelta({440, 1400}); // ten messages fit: the limit, not the height, closes them here
        auto* layout = root->AddComponent<engine::ui::VerticalLayoutGroup>();
        layout->SizeChildWidths = false;
        layout->SizeChildHeights = false;
        layout->ContentAlignment = engine::ui::BoxAlignment::LowerRight;
        SceneObject& templates = root->CreateChild("Templates");
        templates.ReplaceTransform<RectTransform>();
        templates.SetActive(false);
        RectTransform& line = AddRect(templates, "Line", {400, kLineHeight});
        line.GetSceneObject().AddComponent<engine::ui::Image>();
        RectTransform& entryRect = AddRect(templates, "Entry", {400, kEntryHeight});
        entryRect.SetPivot({1, 1});
        auto* entry = entryRect.GetSceneObject().AddComponent<ContentFeedEntry>();
        entry->EntryText = AddRect(entryRect.GetSceneObject(), "Text", {380, 80}).GetSceneObject().AddComponent<engine::ui::Label>();
        entry->WidthOverNormalizedYPosition = AnimationCurve::Linear(0, 1, 1, 1); // full width everywhere

        auto* feed = root->AddComponent<ContentFeed>();
        feed->YAxisTween = height.get();
        feed->XAxisTween = width.get();
        feed->DialogLinePool.Template = &line;
        feed->DialogLinePool.Parent = &rect;
        feed->DialogLinePool.PreloadAmount = preload;
        feed->ContentFeedEntryPool.Template = entry;
        feed->ContentFeedEntryPool.Parent = &rect;
        feed->ContentFeedEntryPool.PreloadAmount = preload;
        Canvas().AdoptChild(std::move(root));
        return *feed;
    }

    static float Height(const RectTransform& rect) { return rect.Size().y; }
    // Compares by address in the free list. False alone does not mean the entry is on show: it may
    // still be closing, so tests pair this with InUse.
    static bool IsAvailable(const ContentFeed& feed, const ContentFeedEntry* entry) {
        const auto& free = feed.ContentFeedEntryPool.Available();
        return std::find(free.begin(), free.end(), entry) != free.end();
    }
    static bool InUse(const ContentFeed& feed, ContentFeedEntry* entry) {
        return feed.ContentFeedEntryPool.InUse().contains(entry);
    }

    // An opening or closing takes 0.3 s, which is 18 frames; the 0.5 s waits in the tests are 30
    // frames and so outlast it.
    std::unique_ptr<interface_test::TweenerSettings> height = Preset(0.3f);
    std::unique_ptr<interface_test::TweenerSettings> width = Preset(0.25f);
};

TEST_F(ContentFeedTest, TheFirstMessageHasNoLineTheNextAddLineAndEntryAtTheBottom) {
    ContentFeed& feed = MakeFeed(2);
    EXPECT_EQ(feed.ContentFeedEntryPool.Count(), 2u) << "preloaded";
    const auto [noLine, first] = feed.PrintMessage("A shore crab scuttles past");
    EXPECT_EQ(noLine, nullptr);
    EXPECT_EQ(first->GetName(), "DialogEntry A shore crab scuttles past");
    EXPECT_EQ(first->EntryText->Text, "A shore crab scuttles past");
    EXPECT_EQ(Height(first->Rect()), 0.0f) << "grows open from nothing";

    const auto [line, second] = feed.PrintMessage("A moray watches from its crevice");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "DialogLine A moray watches from its crevice");
    const int last = feed.GetTransform().ChildCount() - 1;
    EXPECT_EQ(second->GetTransform().GetSiblingIndex(), last);
    EXPECT_EQ(line->GetSiblingIndex(), last - 1);

    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Height(second->Rect()), kEntryHeight);
    EXPECT_FLOAT_EQ(Height(*line), kLineHeight);
    EXPECT_FLOAT_EQ(second->Rect().LocalScale().x, 1.0f);
    EXPECT_LT(second->Rect().WorldCorners()[0].y, first->Rect().WorldCorners()[0].y) << "the new one below";
    EXPECT_NEAR(second->Rect().WorldCorners()[0].y, feed.GetComponent<engine::ui::VerticalLayoutGroup>()
                                                        ->GetTransform().TransformPoint(glm::vec3(0, -700, 0)).y, 0.5f)
        << "at the bottom of the feed";
}

TEST_F(ContentFeedTest, BeyondTheLimitTheOldestCloseAndComeBackOnlyOnceClosed) {
    ContentFeed& feed = MakeFeed(0);
    std::vector<ContentFeed::MessageObject> shown;
    // The limit is left at its default here. Ten messages fill it exactly, so none has to close
    // yet.
    for (int i = 0; i < 10; ++i) shown.push_back(feed.PrintMessage("Message " + std::to_string(i)));
    RunSeconds(0.5);
    EXPECT_EQ(feed.MessageObjects.size(), 10u);

    // The eleventh message pushes out the first, which has no line. That is why the twelfth is
    // needed as well: it pushes out the second message, whose line must leave with it.
    feed.PrintMessage("Message 10");
    EXPECT_EQ(feed.MessageObjects.size(), 10u);
    EXPECT_FALSE(InUse(feed, shown[0].second));
    // Leaving the in-use set happens at once, but joining the free list waits for the collapse.
    // Handing the entry out in between would give a new message an object that is still shrinking.
    EXPECT_FALSE(IsAvailable(feed, shown[0].second)) << "closing, not yet free";
    EXPECT_TRUE(InUse(feed, shown[1].second));
    const auto twelfth = feed.PrintMessage("Message 11");
    EXPECT_NE(twelfth.second, shown[0].second) << "a closing entry is not handed out";
    EXPECT_FALSE(InUse(feed, shown[1].second));
    EXPECT_FALSE(feed.DialogLinePool.InUse().contains(shown[1].first)) << "its line went with it";

    RunFrames(6); // 0.1 s into the closing
    // A third of the 0.3 s closing has passed, so the height lies strictly between 0 and 90.
    EXPECT_GT(Height(shown[1].second->Rect()), 0.0f);
    EXPECT_LT(Height(shown[1].second->Rect()), kEntryHeight);
    // Together with the 6 frames above this makes 0.5 s, well past the end of both closings.
    RunSeconds(0.4);
    EXPECT_EQ(Height(shown[1].second->Rect()), 0.0f);
    EXPECT_TRUE(IsAvailable(feed, shown[0].second));
    EXPECT_TRUE(IsAvailable(feed, shown[1].second));
    // Two entries are free by now, and the test leaves open which of them the pool picks.
    const auto reused = feed.PrintMessage("Message 12");
    EXPECT_TRUE(reused.second == shown[0].second || reused.second == shown[1].second) << "free again, so reused";
}

// Each closing ends long before the next message comes 3 s later, so a limit of 4 needs at most
// the four entries on show plus one that is closing.
TEST_F(ContentFeedTest, OnceThePoolsHaveGrownNothingMoreIsMade) {
    ContentFeed& feed = MakeFeed(0);
    feed.MessageLimit = 4;
    auto printAndWait = [&](int count) {
        for (int i = 0; i < count; ++i) {
            feed.PrintMessage("Turn " + std::to_string(i));
            RunSeconds(3.0); // the pause between turns
        }
    };
    // The first four messages fill the feed and the next four each push one out, so both pools
    // have reached their working size before the counts are taken.
    printAndWait(8);
    const std::size_t entries = feed.ContentFeedEntryPool.Count();
    const std::size_t lines = feed.DialogLinePool.Count();
    EXPECT_LE(entries, 5u);
    // Thirty more rounds would show any steady growth, as one extra object per message would add
    // thirty.
    printAndWait(30);
    EXPECT_EQ(feed.ContentFeedEntryPool.Count(), entries);
    EXPECT_EQ(feed.DialogLinePool.Count(), lines);
    EXPECT_EQ(feed.MessageObjects.size(), 4u);
}

TEST_F(ContentFeedTest, AnEntryClosedWhileOpeningCollapsesFromWhereItStands) {
    ContentFeed& feed = MakeFeed(0);
    // With a limit of 1 the next message closes the first one straight away, even in the middle of
    // its opening.
    feed.MessageLimit = 1;
    const auto first = feed.PrintMessage("Opening");
    RunFrames(9); // half of the 0.3 s opening
    const float halfway = Height(first.second->Rect());
    // The bounds are wide, from 10 to 80 of 90, so that the test does not depend on the exact
    // shape of the easing.
    ASSERT_GT(halfway, 10.0f);
    ASSERT_LT(halfway, kEntryHeight - 10.0f);
    feed.PrintMessage("Next");
    RunFrames(1);
    // A collapse that started from the full height would jump up towards 90 and fail here; one
    // that snapped shut would fail the next check.
    EXPECT_LE(Height(first.second->Rect()), halfway);
    EXPECT_GT(Height(first.second->Rect()), 0.0f);
}

TEST_F(ContentFeedTest, AfterClearTheNextMessageHasNoLine) {
    ContentFeed& feed = MakeFeed(1);
    feed.PrintMessage("One");
    feed.PrintMessage("Two");
    // No frame runs before the checks, so Clear has to empty the list and both in-use sets within
    // the call.
    feed.Clear();
    EXPECT_TRUE(feed.MessageObjects.empty());
    EXPECT_TRUE(feed.ContentFeedEntryPool.InUse().empty());
    EXPECT_TRUE(feed.DialogLinePool.InUse().empty());
    EXPECT_EQ(feed.PrintMessage("Three").first, nullptr);
}

class ContentFeedEntryTest : public InterfaceFixture {
protected:
    ContentFeedEntryTest() {
        RectTransform& parent = AddRect(Canvas(), "Column", {400, 500});
        RectTransform& rect = AddRect(parent.GetSceneObject(), "Entry", {400, 80});
        // Anchored and pivoted at the top right, the entry has y 0 at the top of the column and
        // -500 at its bottom.
        rect.SetAnchorMin({1, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({1, 1});
        rect.SetAnchoredPosition({0, 0});
        entry = rect.GetSceneObject().AddComponent<ContentFeedEntry>();
        entry->WidthOverNormalizedYPosition = AnimationCurve::Linear(0, 0.5f, 1, 1);
        entry->AlphaOverNormalizedYPosition = AnimationCurve::Linear(0, 0.2f, 1, 1);
        entry->OpacityGroup = rect.GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
        entry->BorderGraphic = AddRect(rect.GetSceneObject(), "Border", {400, 80}).GetSceneObject().AddComponent<engine::ui::Image>();
        entry->BorderColourNormalizedYPosition.ColorKeys = {{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 1, 0, 1), 1.0f}};
    }
    ContentFeedEntry* entry = nullptr;
};

TEST_F(ContentFeedEntryTest, FollowsItsCurvesByItsHeightInTheFeed) {
    RunFrames();
    EXPECT_FLOAT_EQ(entry->Rect().Size().x, 400.0f) << "at the top: the curves at 1";
    EXPECT_FLOAT_EQ(entry->OpacityGroup->Alpha, 1.0f);
    EXPECT_EQ(entry->BorderGraphic->GetColor(), engine::Color(0, 1, 0, 1));

    // (500 - 500) / 500 = 0, where the width curve gives 0.5, so 400 becomes 200.
    entry->Rect().SetAnchoredPosition({0, -500});
    RunFrames();
    EXPECT_FLOAT_EQ(entry->Rect().Size().x, 200.0f) << "at the bottom: the curves at 0";
    EXPECT_FLOAT_EQ(entry->OpacityGroup->Alpha, 0.2f);
    EXPECT_EQ(entry->BorderGraphic->GetColor(), engine::Color(1, 0, 0, 1));

    // The expected values follow (height + y) / height: (500 - 250) / 500 = 0.5 and (500 + 100) /
    // 500 = 1.2.
    EXPECT_FLOAT_EQ(ContentFeedEntry::NormalizedYPosition(-250, 500), 0.5f);
    EXPECT_FLOAT_EQ(ContentFeedEntry::NormalizedYPosition(100, 500), 1.2f) << "not clamped";
    EXPECT_EQ(ContentFeedEntry::NormalizedYPosition(0, 0), 0.0f) << "0 / 0 in a parent of no height counts as 0";
}

TEST_F(ContentFeedEntryTest, ConfigureMirrorsTheIconHolderOntoTheRightUnlessTheIconIsOnTheLeft) {
    RectTransform& holder = AddRect(entry->GetSceneObject(), "IconHolder", {80, 80}, {15, 5});
    entry->IconRectParent = &holder;
    entry->IconImage = AddRect(holder.GetSceneObject(), "Icon", {64, 64}).GetSceneObject().AddComponent<engine::ui::Image>();
    // Border and inset share one image here, so the colour check below sees whichever write to it
    // came last.
    entry->Inset1Graphic = entry->BorderGraphic;
    auto texture = std::make_unique<engine::Texture>();
    texture->SetPixels(1, 1, {255, 255, 255, 255});
    auto icon = std::make_unique<engine::Sprite>();
    icon->SourceTexture = texture.get();

    entry->Configure({false, engine::Color(0, 0, 1, 1), engine::Color(1, 1, 0, 1), icon.get()});
    EXPECT_EQ(entry->BorderGraphic->GetColor(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(entry->IconImage->GetSprite(), icon.get());
    EXPECT_EQ(entry->IconImage->GetColor(), engine::Color::White());
    EXPECT_EQ(holder.AnchorMin().x, 1.0f);
    EXPECT_EQ(holder.AnchorMax().x, 1.0f);
    // The pivot is the holder's left edge, set on the entry's right edge. Unflipped, the 80 units
    // would stick out to the right; the scale of -1 folds them back inside.
    EXPECT_EQ(holder.Pivot(), glm::vec2(0, 0.5f));
    EXPECT_EQ(holder.AnchoredPosition().x, 0.0f);
    EXPECT_EQ(holder.LocalScale(), glm::vec3(-1, 1, 1));
    // The icon is flipped a second time inside the flipped holder, and -1 * -1 = 1 keeps the
    // picture the right way round.
    EXPECT_EQ(entry->IconImage->GetTransform().LocalScale(), glm::vec3(-1, 1, 1));

    // The same entry is configured again, so the left-hand case has to undo the anchors and both
    // flips of the call before.
    entry->Configure({true, engine::Color(0, 0, 1, 1), engine::Color(1, 1, 0, 1), nullptr});
    EXPECT_EQ(entry->IconImage->GetColor(), engine::Color(0, 0, 0, 0)) << "no icon: nothing shows";
    EXPECT_EQ(holder.AnchorMin().x, 0.0f);
    EXPECT_EQ(holder.LocalScale(), glm::vec3(1));
    EXPECT_EQ(entry->IconImage->GetTransform().LocalScale(), glm::vec3(1));
}

} // namespace
