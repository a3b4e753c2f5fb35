/*
 * Presents the outcome of an encounter as five animated bars and a damage line. Initialize gives
 * each bar a Set function that binds it to a wording rule and a place in the sequence; after that
 * a value passes through SetValue and Set to PresentOnBar, which writes the label at once and
 * starts a delayed fill tween. SetDamage works apart from the bars, filling in the text template
 * that Initialize captured, so Initialize has to run before either is used.
 */
#include "game/ui/post_encounter_window.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "foundation/text/number_format.hpp"
#include "foundation/tween/tween_extensions.hpp"

namespace project::ui {

namespace {

// The bars start filling this far apart, in the order they are installed.
constexpr float kBarStepSeconds = 0.25f;

using veltrane::formatproviders::ToShortestString;

std::string ReplacePlaceholder(std::string text, const std::string& value) {
    static constexpr std::string_view placeholder = "{0}";
    // The search resumes after the inserted value, so a value that itself held {0} would not be
    // expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

void PostEncounterWindow::Bar::SetValue(float value) const {
    // An empty std::function would throw std::bad_function_call; this check names the skipped step
    // instead.
    if (!Set) throw engine::InvalidOperationError("A post-encounter bar was set before the window's Initialize.");
    Set(value);
}

void PostEncounterWindow::Bar::Describe(engine::TypeBuilder<Bar>& t) {
    t.Field("Image", &Bar::Image).Field("Text", &Bar::Text);
}

// A negative value passes the first test and reads "Low"; a NaN fails all three and reaches the
// last return.
std::string PostEncounterWindow::LevelWords(float value) {
    if (value < 3.0f) return "Low";
    if (value < 7.0f) return "Medium";
    if (value <= 10.0f) return "High";
    return "None"; // above 10, or not a number
}

std::string PostEncounterWindow::RollNeededLabel(float value) {
    if (value < 0.0f) return "0";
    if (value > 10.0f) return "Impossible";
    return ToShortestString(value);
}

std::string PostEncounterWindow::RollGotLabel(float value) { return ToShortestString(value); }

float PostEncounterWindow::FillFor(float value) noexcept {
    // std::clamp hands a NaN back unchanged because its comparisons fail, so NaN needs its own
    // exit. Otherwise 7 gives 0.7 and 12 gives 1.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value / 10.0f, 0.0f, 1.0f);
}

void PostEncounterWindow::Initialize() {
    // A second capture would read text that SetDamage has already filled in, with {0} gone, and
    // later values could not be shown.
    if (initialized) return;
    if (engine::ui::Label* damage = DamageText.Get()) DamageTextTemplate = damage->Text;
    // Bound through a checked reference: a copy of a bar that outlives the
    // window presents nothing rather than touching it.
    const engine::Ref<PostEncounterWindow> self(this);
    auto install = [&self](Bar& bar, std::string (*rule)(float), int position) {
        // The bar is captured by reference and lives inside the window, so self must be checked
        // before the bar is touched.
        bar.Set = [self, &bar, rule, position](float value) {
            if (PostEncounterWindow* window = self.Get()) window->PresentOnBar(bar, value, rule(value), position);
        };
    };
    install(DifficultyBar, &LevelWords, 0);
    install(AbundanceBar, &LevelWords, 1);
    install(NutritionBar, &LevelWords, 2);
    install(RollNeededBar, &RollNeededLabel, 3);
    install(RollGotBar, &RollGotLabel, 4);
    initialized = true;
}

void PostEncounterWindow::PresentOnBar(const Bar& bar, float value, const std::string& label, int position) {
    if (engine::ui::Label* text = bar.Text.Get()) text->Text = label;
    engine::ui::Image* picture = bar.Image.Get();
    if (!picture) return;
    // Emptied now rather than by the tween, so the bar does not show its former fill while it
    // waits out its delay.
    picture->FillAmount = 0.0f;
    // Ends a fill still running from an earlier value; two tweens would otherwise write the same
    // FillAmount.
    engine::tween::TweenManager::CurrentOrThrow().KillByTarget(*picture);
    const veltrane::extensions::tween::TweenerSettings& preset = BarPreset();
    // The stagger is added to this: with a Delay of 0.5, position 4 starts at 0.5 + 4 x 0.25 = 1.5
    // s.
    const float baseDelay = preset.Delay;
    veltrane::extensions::tween::TweenExtensions::To([picture] { return picture->FillAmount; },
                                                     [picture](float fill) { picture->FillAmount = fill; },
                                                     FillFor(value), preset)
        .SetTarget(*picture)
        .SetDelay(baseDelay + static_cast<float>(position) * kBarStepSeconds);
}

void PostEncounterWindow::SetDamage(float damageValue) {
    engine::ui::Label* damage = DamageText.Get();
    if (!damage) return;
    damage->Text = ReplacePlaceholder(DamageTextTemplate, ToShortestString(damageValue));
    damage->GetSceneObject().SetActive(damageValue > 0.0f);
}

const veltrane::extensions::tween::TweenerSettings& PostEncounterWindow::BarPreset() {
    if (const auto* authored = BarAnimateTween.Get()) return *authored;
    // Built on first need and then kept, so the returned reference stays valid for later bars.
    if (!defaultPreset_) {
        defaultPreset_ = std::make_unique<veltrane::extensions::tween::TweenerSettings>();
        defaultPreset_->SetName("Default Bar Tween");
    }
    return *defaultPreset_;
}

void PostEncounterWindow::Describe(engine::TypeBuilder<PostEncounterWindow>& t) {
    t.Field("DifficultyBar", &PostEncounterWindow::DifficultyBar, {"DamageBar"})
        .Field("NutritionBar", &PostEncounterWindow::NutritionBar)
        .Field("AbundanceBar", &PostEncounterWindow::AbundanceBar)
        .Field("RollNeededBar", &PostEncounterWindow::RollNeededBar)
        .Field("RollGotBar", &PostEncounterWindow::RollGotBar)
        .Field("DamageText", &PostEncounterWindow::DamageText)
        .Field("DamageTextTemplate", &PostEncounterWindow::DamageTextTemplate)
        .Field("BarAnimateTween", &PostEncounterWindow::BarAnimateTween)
        .Method("Initialize", &PostEncounterWindow::Initialize)
        .Method("SetDamage", &PostEncounterWindow::SetDamage);
}

} // namespace project::ui
