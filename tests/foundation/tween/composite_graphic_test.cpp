// One graphic tinting several: cross-fades, tweens and their clean-up.
#include "foundation/tween/composite_graphic.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"
#include "tween_test_support.hpp"

namespace {

using engine::Color;
using engine::ui::Graphic;
using veltrane::extensions::tween::CompositeGraphic;

// Compares channel by channel, so a failure names the channel that is off. The tolerance can be
// widened for colours sampled in the middle of a fade.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Sets up a composite on Button with three plain graphics below it. The order of parts matches
// TargetGraphics, and Label, at index 2, is the last target, which the tests of colourTween rely
// on.
class CompositeGraphicTest : public tween_test::EngineTest {
protected:
    CompositeGraphicTest() {
        button = &engine.Scenes().ActiveScene().CreateRoot("Button");
        composite = button->AddComponent<CompositeGraphic>();
        for (const char* name : {"Frame", "Icon", "Label"}) {
            Graphic* part = button->CreateChild(name).AddComponent<Graphic>();
            parts.push_back(part);
            composite->TargetGraphics.emplace_back(part);
        }
    }

    engine::ui::UiSystem ui{engine};
    engine::SceneObject* button = nullptr;
    CompositeGraphic* composite = nullptr;
    std::vector<Graphic*> parts;
};

const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlue(0.0f, 0.0f, 1.0f, 1.0f);

TEST_F(CompositeGraphicTest, CrossFadesReachEveryLiveTargetButNotTheCompositeItself) {
    // Leaves a dead reference in the target list, and the next line adds an empty one. The
    // composite must step over both and still reach Label behind them.
    engine::DestroyImmediate(&parts[1]->GetSceneObject());
    composite->TargetGraphics.emplace_back();  // an empty entry
    composite->CrossFadeColor(kRed, 0.5f, true, true);
    RunFor(0.25f);
    // The cross-fade tint starts at white, so halfway to red the green and blue channels have
    // dropped from 1 to 0.5.
    for (Graphic* part : {parts[0], parts[2]}) ExpectColor(part->CrossFadeColorNow(), Color(1.0f, 0.5f, 0.5f, 1.0f), 1e-2f);
    RunFor(0.3f);
    ExpectColor(parts[0]->CrossFadeColorNow(), kRed);
    ExpectColor(parts[2]->CrossFadeColorNow(), kRed);
    ExpectColor(composite->CrossFadeColorNow(), Color::White());
    ExpectColor(parts[0]->GetColor(), Color::White());  // a cross-fade leaves the own colour

    // A duration of 0 applies the value by the next frame. Red staying at 1 shows that an alpha
    // fade keeps the tint reached before.
    composite->CrossFadeAlpha(0.25f, 0.0f, true);
    RunFrames(1);
    EXPECT_NEAR(parts[2]->CrossFadeColorNow().a, 0.25f, 1e-4f);
    EXPECT_EQ(parts[2]->CrossFadeColorNow().r, 1.0f);
}

TEST_F(CompositeGraphicTest, ANewTintStopsTheTweensOfEveryTargetNotOnlyTheLast) {
    composite->UseTweenInsteadOfCrossFade = true;
    composite->CrossFadeColor(kRed, 1.0f, false, true);
    // colourTween holds one handle although three tweens run. Stopping only that one would leave
    // those of Frame and Icon alive to fight the next tint.
    EXPECT_EQ(composite->colourTween.Target(), parts[2]) << "the last target's tween";
    RunFor(0.25f);
    composite->CrossFadeColor(kBlue, 0.5f, false, true);
    // 0.25 + 1.25 = 1.5 seconds in all, while the red tweens would have ended at 1.0. A survivor
    // would have outlived the 0.5-second blue tint and left its target red.
    RunFor(1.25f);  // past the end of the first, red tweens had they lived on
    for (Graphic* part : parts) ExpectColor(part->GetColor(), kBlue);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(CompositeGraphicTest, TweenTintsLeaveOtherTweensOfTheTargetsAlone) {
    composite->UseTweenInsteadOfCrossFade = true;
    float fill = 0.0f;
    // This tween has parts[0] as its target but does not come from the composite, so clearing
    // tints by killing everything with that target would wrongly end it.
    const auto other = engine.Tweens().To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 2.0f).SetTarget(*parts[0]);
    composite->CrossFadeColor(kRed, 0.5f, false, true);
    composite->SetColor(kBlue);
    EXPECT_TRUE(other.IsActive());
}

TEST_F(CompositeGraphicTest, TweenedAlphaKeepsEachTargetsOwnColourAndMayIgnoreTheTimeScale) {
    composite->UseTweenInsteadOfCrossFade = true;
    // Different starting colours show that only alpha is driven. A tween towards one shared colour
    // would give all three targets the same red, green and blue.
    parts[0]->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    parts[1]->SetColor(kRed);
    // With the time scale at 0 the fade can finish only if the last argument of CrossFadeAlpha
    // puts it on the unscaled clock.
    engine.GetTime().SetTimeScale(0.0f);
    composite->CrossFadeAlpha(0.0f, 0.5f, true);
    RunFor(0.6f);
    ExpectColor(parts[0]->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.0f));
    ExpectColor(parts[1]->GetColor(), Color(1.0f, 0.0f, 0.0f, 0.0f));
    ExpectColor(parts[2]->GetColor(), Color(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST_F(CompositeGraphicTest, SetColorSetsEveryTargetAtOnceAndStopsRunningTints) {
    composite->UseTweenInsteadOfCrossFade = true;
    composite->CrossFadeColor(kRed, 1.0f, false, true);
    RunFor(0.25f);
    composite->SetColor(kBlue);
    for (Graphic* part : parts) ExpectColor(part->GetColor(), kBlue);
    // The red tint had 0.75 seconds left. Running on shows that its tweens were stopped, since a
    // live one would write over the blue in the next frame.
    RunFor(0.25f);
    for (Graphic* part : parts) ExpectColor(part->GetColor(), kBlue);
    // The composite passes the colour on and keeps its own, just as with cross-fades.
    ExpectColor(composite->GetColor(), Color::White());
}

TEST_F(CompositeGraphicTest, FetchChildrenTakesTheGraphicsBelowWithoutItself) {
    button->Find("Label")->SetActive(false);
    composite->FetchChildrenGraphics();
    // The fetch replaces the list filled by the fixture instead of adding to it. The composite is
    // itself a graphic on Button and must be left out, or it would become its own target.
    EXPECT_EQ(composite->TargetGraphics, (std::vector<engine::Ref<Graphic>>{parts[0], parts[1]}));
    composite->FetchIncludeInactive = true;
    composite->FetchChildrenGraphics();
    EXPECT_EQ(composite->TargetGraphics, (std::vector<engine::Ref<Graphic>>{parts[0], parts[1], parts[2]}));
}

// Builds a loop: the outer composite lists the inner one and itself, and the inner one lists the
// outer and itself. Forwarding without a guard would recurse until the stack ran out.
TEST_F(CompositeGraphicTest, CompositesListingThemselvesOrEachOtherForwardEachChangeOnce) {
    auto* inner = button->CreateChild("Inner").AddComponent<CompositeGraphic>();
    Graphic* leaf = button->Find("Inner")->CreateChild("Leaf").AddComponent<Graphic>();
    inner->TargetGraphics = {leaf, composite, inner};
    composite->TargetGraphics.emplace_back(inner);
    composite->TargetGraphics.emplace_back(composite);
    composite->CrossFadeColor(kRed, 0.0f, true, true);
    composite->SetColor(kBlue);
    RunFrames(1);
    // The leaf is listed by the inner composite alone, so its colours show that the guard against
    // loops still lets a change pass through a nested composite.
    ExpectColor(leaf->CrossFadeColorNow(), kRed);
    ExpectColor(leaf->GetColor(), kBlue);
    ExpectColor(parts[0]->CrossFadeColorNow(), kRed);
}

} // namespace
