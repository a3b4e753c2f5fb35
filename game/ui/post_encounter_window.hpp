// PostEncounterWindow: the encounter summary's five bars and damage line,
// on the object of the popup dialog that shows the summary.
//
//   window.Initialize();                       // once per encounter; only the first call does anything
//   window.DifficultyBar.SetValue(animal.Difficulty);
//   ... AbundanceBar, NutritionBar, RollNeededBar, RollGotBar ...
//   window.SetDamage(-damage);
//
// Each bar shows a value out of 10: its picture's fill animates from empty
// to value / 10 (clamped into [0, 1]) with BarAnimateTween, and its label
// reads the bar's rule (LevelWords, RollNeededLabel, RollGotLabel). The bars
// fill in the order difficulty, abundance, nutrition, needed, got, 0.25 s
// apart after BarAnimateTween's Delay, whatever their order on screen.
//
// The damage line's authored text is a format with one placeholder {0},
// captured by the first Initialize; SetDamage shows it for a value above 0
// and hides it otherwise. Missing pictures, labels or the damage line are
// skipped; a missing preset is replaced by a linear one-second one.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "foundation/tween/tweener_settings.hpp"

namespace engine::ui {
class Image;
class Label;
} // namespace engine::ui

namespace project::ui {

class PostEncounterWindow final : public engine::Component {
    ENGINE_OBJECT(PostEncounterWindow, engine::Component)

public:
    struct Bar {
        static constexpr std::string_view TypeName = "Bar";

        // Its fill amount shows the level.
        engine::Ref<engine::ui::Image> Image;
        engine::Ref<engine::ui::Label> Text;
        // Presents a value; installed by Initialize (not stored, not copied).
        std::function<void(float)> Set;

        // Calls Set; InvalidOperationError before the window's Initialize.
        void SetValue(float value) const;

        static void Describe(engine::TypeBuilder<Bar>& t);
    };

    // The creature's base difficulty (older files call it "DamageBar").
    Bar DifficultyBar;
    Bar NutritionBar;
    Bar AbundanceBar;
    // The difficulty of the decision taken, and the roll.
    Bar RollNeededBar;
    Bar RollGotBar;
    engine::Ref<engine::ui::Label> DamageText;
    // DamageText's authored text, captured at the first Initialize.
    std::string DamageTextTemplate;
    // The bar fills; its Delay is the first bar's.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> BarAnimateTween;
    // Set by the first Initialize.
    bool initialized = false;

    void Initialize();
    // Shows the damage line with `damageValue` in place of {0} when it is
    // above 0; hides it otherwise (its text is rewritten either way).
    void SetDamage(float damageValue);

    // "Low" below 3, "Medium" from 3 up to 7, "High" from 7 up to 10, "None"
    // above 10 or for a value that is not a number.
    [[nodiscard]] static std::string LevelWords(float value);
    // "0" below 0, "Impossible" above 10, else the value's default text form.
    [[nodiscard]] static std::string RollNeededLabel(float value);
    [[nodiscard]] static std::string RollGotLabel(float value);
    // value / 10 clamped into [0, 1]; 0 for a value that is not a number.
    [[nodiscard]] static float FillFor(float value) noexcept;

    static void Describe(engine::TypeBuilder<PostEncounterWindow>& t);

private:
    void PresentOnBar(const Bar& bar, float value, const std::string& label, int position);
    [[nodiscard]] const veltrane::extensions::tween::TweenerSettings& BarPreset();

    std::unique_ptr<veltrane::extensions::tween::TweenerSettings> defaultPreset_;
};

} // namespace project::ui
