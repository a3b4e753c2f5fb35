#include "game/rules/card_set_check.hpp"

#include <fmt/format.h>

#include "engine/assets/content_error.hpp"
#include "game/rules/card.hpp"

namespace project::cards {

namespace {

std::string ShortList(const std::vector<std::string>& items) {
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i) text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > kShown) text += fmt::format(" and {} more", items.size() - kShown);
    return text;
}

} // namespace

void RequirePlayableCardSet(const engine::AssetLibrary& assets, const engine::AssetLibrary::LoadReport& report,
                            const std::string& contentName) {
    const std::vector<Card*> cards = assets.All<Card>();
    std::vector<std::string> described;
    for (const Card* card : cards) {
        if (card->InitialAbundance > 0) return;
        described.push_back(fmt::format("{} ({})", card->GetName(),
                                        card->SourceFile().empty() ? "made in code" : card->SourceFile()));
    }
    std::string problem =
        cards.empty() ? std::string("the deck would be empty: the content holds no card (a data asset of type Animal or Event)")
                      : fmt::format("the deck would be empty: every card has an InitialAbundance of 0: {}", ShortList(described));
    if (!report.filesLeftOut.empty())
        problem += fmt::format("; {} content files were left out for the errors logged above, cards among them perhaps: {}",
                               report.filesLeftOut.size(), ShortList(report.filesLeftOut));
    throw engine::ContentError(contentName, 0, "", problem);
}

} // namespace project::cards
