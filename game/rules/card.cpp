#include "game/rules/card.hpp"

#include <fmt/format.h>

#include "game/rules/card_ranges.hpp"
#include "game/rules/cutscene_player.hpp"

namespace project::cards {

std::string FormatName(const std::optional<std::string>& text, std::string_view name) {
    static constexpr std::string_view placeholder = "{NAME}";
    if (!text) return {};
    const std::string& source = *text;
    std::string result;
    result.reserve(source.size());
    std::size_t from = 0;
    // Searches only the source, never the result. For "A {NAME}!" and "Crab" it finds 2, appends
    // "A " and "Crab", and goes on from 8, leaving "!" for the final append.
    for (std::size_t at = source.find(placeholder); at != std::string::npos; at = source.find(placeholder, from)) {
        result.append(source, from, at - from);
        result.append(name);
        from = at + placeholder.size();
    }
    result.append(source, from, std::string::npos);
    return result;
}

void Card::CheckLoaded(engine::AssetCheck& check) const {
    // The turn copies the template and plays it through this component; a
    // template without one would end every turn that draws this card.
    if (const engine::SceneObject* cutscene = CutsceneManager.Get(); cutscene && !cutscene->GetComponent<ICutscenePlayer>())
        check.Fail("CutsceneManager",
                   fmt::format("the template '{}' has no cutscene component (one that plays the card's cutscene) on its root",
                               cutscene->GetName()));
}

void Card::Describe(engine::TypeBuilder<Card>& t) {
    t.Field("Icon", &Card::Icon)
        .Field("InitialAbundance", &Card::InitialAbundance)
        .Range(0, kMaxInitialAbundance)
        .Field("DrawChatMessage", &Card::DrawChatMessage, {"PrePrompt", "DrawPrompt"})
        .Field("ScholarMessage", &Card::ScholarMessage)
        .Field("CutsceneManager", &Card::CutsceneManager);
}

} // namespace project::cards
