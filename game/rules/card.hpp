// The base of every card of the deck: the fields a creature and an event
// share, and the "{NAME}" personalisation of their texts.
//
// Cards are data assets loaded from content/cards/*.asset.json and found
// through the asset catalogue (register_rules_types.hpp). They are shared and
// read-only during play: the piles of a GameState hold plain pointers to
// them, several entries may point at one card, and no rule writes a card.
//
// A card's display name is its asset name; every "{NAME}" in its texts is
// replaced by it (exactly those six characters, case-sensitive, once over:
// a name that itself holds "{NAME}" is not expanded again). Texts that were
// never authored are null (nullopt) and format as the empty string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/texture.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/assets/guid_asset.hpp"

namespace project::cards {

// `text` with every "{NAME}" replaced by `name`; null gives "".
[[nodiscard]] std::string FormatName(const std::optional<std::string>& text, std::string_view name);

class Card : public veltrane::extensions::inspector::GuidAsset {
    ENGINE_OBJECT(Card, veltrane::extensions::inspector::GuidAsset)

public:
    // Shown in the card's pop-up dialogs; none shows no picture.
    engine::Ref<engine::Sprite> Icon;
    // Copies of this card in a freshly seeded deck, and the target that
    // abundance increases restore towards. 0 or less seeds none; files hold
    // 0 to kMaxInitialAbundance (card_ranges.hpp).
    std::int32_t InitialAbundance = 1;
    // Sent to the chat feed when drawn; an event's dialog opens with it.
    // Older files call it "PrePrompt" or "DrawPrompt".
    std::optional<std::string> DrawChatMessage;
    // The "Did you know?" fact shown at the end of the turn.
    std::optional<std::string> ScholarMessage;
    // The root of the cutscene template copied for this card's turn; none
    // plays the turn without a cutscene. The root must carry the component
    // that plays it (an ICutscenePlayer), or the card's file is refused.
    engine::Ref<engine::SceneObject> CutsceneManager;

    [[nodiscard]] std::string DrawChatMessageFormatted() const { return FormatName(DrawChatMessage, GetName()); }
    [[nodiscard]] std::string ScholarMessageFormatted() const { return FormatName(ScholarMessage, GetName()); }

    void CheckLoaded(engine::AssetCheck& check) const override;

    static void Describe(engine::TypeBuilder<Card>& t);
};

} // namespace project::cards
