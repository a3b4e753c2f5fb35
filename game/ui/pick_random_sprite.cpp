/*
 * Sets an image to a randomly drawn sprite once at start, and again whenever Pick is called.
 */
#include "game/ui/pick_random_sprite.hpp"

#include "engine/assets/texture.hpp"
#include "engine/ui/image.hpp"
#include "foundation/collections/enumerable_extensions.hpp"

namespace project::ui {

void PickRandomSprite::Describe(engine::TypeBuilder<PickRandomSprite>& t) {
    t.Field("Image", &PickRandomSprite::Image).Field("Sprites", &PickRandomSprite::Sprites).Method("Pick", &PickRandomSprite::Pick);
}

void PickRandomSprite::OnStart() { Pick(); }

void PickRandomSprite::Pick() {
    engine::ui::Image* image = Image.Get();
    if (!image || Sprites.empty()) return;
    // Entries are drawn as they stand, repeats included, so listing a sprite twice makes it
    // likelier.
    image->SetSprite(veltrane::extensions::EnumerableExtensions::GetRandomItem(Sprites).Get());
}

} // namespace project::ui
