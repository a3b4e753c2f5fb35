#include "game/ui/register_ui_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/ui/content_feed.hpp"
#include "game/ui/content_feed_entry.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/fill_bar.hpp"
#include "game/ui/gameplay_guide_button_manager.hpp"
#include "game/ui/popup_dialog.hpp"
#include "game/ui/post_encounter_window.hpp"
#include "game/ui/ui_sprites.hpp"

namespace project {

void RegisterUiTypes() {
    constexpr std::string_view ns = "project::ui";
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<ui::PopupDialog>(ns);
    registry.Register<ui::DecisionHandler>(ns);
    registry.Register<ui::PostEncounterWindow>(ns);
    registry.Register<ui::ContentFeed>(ns);
    registry.Register<ui::ContentFeedEntry>(ns);
    registry.Register<ui::FillBar>(ns);
    registry.Register<ui::RoundedRectSprite>(ns);
    registry.Register<ui::CircleSprite>(ns);
    registry.Register<screens::ui::gameplay_guide::GameplayGuideButtonManager>("project::screens::ui::gameplay_guide");
}

} // namespace project
