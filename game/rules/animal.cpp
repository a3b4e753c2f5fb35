#include "game/rules/animal.hpp"

#include <array>

#include <fmt/format.h>

#include "foundation/errors.hpp"
#include "game/rules/card_ranges.hpp"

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

bool IsBlankText(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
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

void Animal::CheckLoaded(engine::AssetCheck& check) const {
    Card::CheckLoaded(check);
    // An outcome without its texts would open a blank summary in front of a visitor.
    std::string missing;
    for (const DecisionResult& key : AllDecisionResults()) {
        const DecisionText* text = Dialog.TryGetValue(key);
        const char* what = !text                      ? "no entry"
                           : IsBlankText(text->Title)     ? "no Title"
                           : IsBlankText(text->Body)      ? "no Body"
                                                      : nullptr;
        if (!what) continue;
        missing += fmt::format("{}{} {} ({})", missing.empty() ? "" : ", ", engine::EnumName(key.DecisionType),
                               key.Success ? "success" : "failure", what);
    }
    if (!missing.empty())
        check.Fail("Dialog", fmt::format("a creature needs all eight outcome texts, a Title and a Body for each decision's "
                                         "success and failure; missing: {}",
                                         missing));
}

void Animal::Describe(engine::TypeBuilder<Animal>& t) {
    t.Field("IsPredator", &Animal::IsPredator)
        .Field("Nutrition", &Animal::Nutrition)
        .Range(0, kMaxHealth)
        .Field("Difficulty", &Animal::Difficulty)
        .Range(0, kMaxDifficulty)
        .Field("EatBuff", &Animal::EatBuff)
        .Range(-kMaxBuff, kMaxBuff)
        .Field("FleeBuff", &Animal::FleeBuff)
        .Range(-kMaxBuff, kMaxBuff)
        .Field("HideBuff", &Animal::HideBuff)
        .Range(-kMaxBuff, kMaxBuff)
        .Field("ScareBuff", &Animal::ScareBuff)
        .Range(-kMaxBuff, kMaxBuff)
        .Field("EatFailDamageMultiplier", &Animal::EatFailDamageMultiplier)
        .Range(0, kMaxEatFailDamageMultiplier)
        .Field("ModelTemplate", &Animal::ModelTemplate)
        .Field("Dialog", &Animal::Dialog);
}

} // namespace project::cards
