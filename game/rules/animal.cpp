/*
 * Works out how hard each decision against a creature is and keeps its outcome texts complete.
 * Counting and filling both walk one shared table of keys, so the number on the authoring button
 * matches what pressing it adds.
 */
#include "game/rules/animal.hpp"

#include <array>

#include "foundation/errors.hpp"

namespace project::cards {

namespace {

// Every outcome key, in the order the missing-option check walks them.
const std::array<Animal::DecisionResult, 8>& AllDecisionResults() {
    // Built once, on first use. The size 8 is four decisions times two outcomes and must grow with
    // the enum, as the loop fills one pair for each entry.
    static const std::array<Animal::DecisionResult, 8> results = [] {
        std::array<Animal::DecisionResult, 8> keys;
        std::size_t i = 0;
        for (const auto& entry : engine::EnumTraits<DecisionType>::Entries) {
            keys[i++] = {entry.value, true};
            keys[i++] = {entry.value, false};
        }
        return keys;
    }();
    return results;
}

} // namespace

void Animal::DecisionResult::Describe(engine::TypeBuilder<DecisionResult>& t) {
    // These strings are the keys in the card files, so renaming one breaks the files that use it.
    t.Field("DecisionType", &DecisionResult::DecisionType).Field("Success", &DecisionResult::Success);
}

void Animal::DecisionText::Describe(engine::TypeBuilder<DecisionText>& t) {
    t.Field("Title", &DecisionText::Title).Field("Body", &DecisionText::Body);
}

float Animal::GetDecisionDifficulty(const GameState& /*gameState*/, DecisionType decisionType) const {
    switch (decisionType) {
    // Difficulty 10 with a buff of 3 needs a 7; a buff of -2 needs a 12.
    case DecisionType::Eat: return Difficulty - EatBuff;
    case DecisionType::Flee: return Difficulty - FleeBuff;
    case DecisionType::Hide: return Difficulty - HideBuff;
    case DecisionType::Scare: return Difficulty - ScareBuff;
    }
    throw veltrane::ArgumentOutOfRangeError("decisionType", engine::EnumName(decisionType));
}

// Returns the number missing before any were added, so a second call after filling returns 0.
int Animal::CheckMissingDialogOptions(bool set) {
    int missing = 0;
    for (const DecisionResult& key : AllDecisionResults()) {
        if (Dialog.ContainsKey(key)) continue;
        ++missing;
        if (set) Dialog.Add(key, DecisionText{});
    }
    return missing;
}

int Animal::CountMissingDialogOptions() const {
    int missing = 0;
    for (const DecisionResult& key : AllDecisionResults())
        if (!Dialog.ContainsKey(key)) ++missing;
    return missing;
}

std::string Animal::MissingDialogOptionsButtonName() const {
    return "Add " + std::to_string(CountMissingDialogOptions()) + " missing dialog options?";
}

void Animal::Describe(engine::TypeBuilder<Animal>& t) {
    t.Field("IsPredator", &Animal::IsPredator)
        .Field("Nutrition", &Animal::Nutrition)
        .Field("Difficulty", &Animal::Difficulty)
        .Field("EatBuff", &Animal::EatBuff)
        .Field("FleeBuff", &Animal::FleeBuff)
        .Field("HideBuff", &Animal::HideBuff)
        .Field("ScareBuff", &Animal::ScareBuff)
        .Field("EatFailDamageMultiplier", &Animal::EatFailDamageMultiplier)
        .Field("ModelTemplate", &Animal::ModelTemplate)
        .Field("Dialog", &Animal::Dialog);
}

} // namespace project::cards
