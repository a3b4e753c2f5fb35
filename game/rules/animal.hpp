// A creature card: the difficulty of each decision against it, its outcome
// texts, and the check that completes those texts.
//
// The number a roll must reach for a decision is Difficulty minus that
// decision's buff, unclamped (the turn clamps it only for damage). Outcome
// texts are keyed by (decision, success); a complete table has the 8 keys.
// A file is refused unless every one of them has a Title and a Body (a
// blank summary would face the visitor); an animal made in code is
// completed when it loads (missing keys get an entry whose title and body
// are null), so the turn's look-up never misses.
//
// In a file the table is a list of entries:
//   "Dialog": [{"key": {"DecisionType": "Eat", "Success": true},
//               "value": {"Title": "Snapped Up", "Body": "... the {NAME} ..."}}, ...]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/collections/serialized_dictionary.hpp"
#include "game/rules/card.hpp"
#include "game/rules/decision_type.hpp"

namespace project {
class GameState;
} // namespace project

namespace project::cards {

class Animal : public Card {
    ENGINE_OBJECT(Animal, Card)

public:
    // The key of an outcome text: the decision taken and whether the roll succeeded.
    struct DecisionResult {
        static constexpr std::string_view TypeName = "DecisionResult";

        ::project::DecisionType DecisionType = ::project::DecisionType::Eat;
        bool Success = false;

        DecisionResult() = default;
        DecisionResult(::project::DecisionType decisionType, bool success) noexcept
            : DecisionType(decisionType), Success(success) {}

        friend bool operator==(const DecisionResult&, const DecisionResult&) = default;
        static void Describe(engine::TypeBuilder<DecisionResult>& t);
    };

    // The encounter summary's texts for one outcome; both may hold "{NAME}".
    struct DecisionText {
        static constexpr std::string_view TypeName = "DecisionText";

        std::optional<std::string> Title;
        std::optional<std::string> Body;

        [[nodiscard]] std::string TitleFormatted(const Animal& animal) const { return FormatName(Title, animal.GetName()); }
        [[nodiscard]] std::string BodyFormatted(const Animal& animal) const { return FormatName(Body, animal.GetName()); }

        friend bool operator==(const DecisionText&, const DecisionText&) = default;
        static void Describe(engine::TypeBuilder<DecisionText>& t);
    };

    // Outcome texts by outcome, in authored order.
    class DecisionResultDialog : public veltrane::SerializedDictionary<DecisionResult, DecisionText> {};

    // True for a predator, false for prey (abundance events move prey only).
    bool IsPredator = false;
    // Health gained when the octopus eats it.
    float Nutrition = 0.0f;
    // The base number a roll must reach.
    float Difficulty = 0.0f;
    // Taken off Difficulty for each decision: positive is easier, negative harder.
    float EatBuff = 0.0f;
    float FleeBuff = 0.0f;
    float HideBuff = 0.0f;
    float ScareBuff = 0.0f;
    // Multiplies the damage of a failed Eat; authored values are 0 or more.
    float EatFailDamageMultiplier = 1.0f;
    // The root of the creature's model template, placed by the cutscene.
    engine::Ref<engine::SceneObject> ModelTemplate;
    DecisionResultDialog Dialog;

    // Difficulty minus the decision's buff. `gameState` is not consulted.
    // A value outside the four decisions throws ArgumentOutOfRangeError
    // naming "decisionType" and carrying the value.
    [[nodiscard]] float GetDecisionDifficulty(const GameState& gameState, DecisionType decisionType) const;

    // Counts the outcome keys missing from Dialog, walking the decisions in
    // ascending order, success before failure; with `set` each missing key is
    // also added with null texts. Existing entries are never changed.
    int CheckMissingDialogOptions(bool set);
    [[nodiscard]] bool IsMissingDialogOptions() const { return CountMissingDialogOptions() > 0; }
    [[nodiscard]] int CountMissingDialogOptions() const;
    // The authoring action's label: "Add {0} missing dialog options?" with the count.
    [[nodiscard]] std::string MissingDialogOptionsButtonName() const;
    // The authoring action: adds every missing key.
    void AddMissingDialogOptions() { CheckMissingDialogOptions(true); }

    // A file is refused unless each of the 8 outcomes has a Title and a Body.
    void CheckLoaded(engine::AssetCheck& check) const override;
    // Completes Dialog, so every animal has all 8 outcome keys.
    void OnAfterLoad() override { CheckMissingDialogOptions(true); }

    static void Describe(engine::TypeBuilder<Animal>& t);
};

} // namespace project::cards
