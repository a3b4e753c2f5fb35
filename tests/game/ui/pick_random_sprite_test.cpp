/*
 * Checks that picking from an empty list leaves the image without a sprite, and that repeated
 * picks reach every sprite in the list and nothing else.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/assets/texture.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/pick_random_sprite.hpp"

namespace {

TEST(PickRandomSpriteTest, PicksEveryPictureInTimeAndLeavesTheImageWithNone) {
    engine::SceneObject object("Picture");
    auto* image = object.AddComponent<engine::ui::Image>();
    auto* picker = object.AddComponent<project::ui::PickRandomSprite>();
    picker->Image = image;
    picker->Pick();
    EXPECT_EQ(image->GetSprite(), nullptr) << "nothing to pick from";

    std::unique_ptr<engine::Sprite> sprites[3] = {std::make_unique<engine::Sprite>(), std::make_unique<engine::Sprite>(),
                                                  std::make_unique<engine::Sprite>()};
    for (auto& s : sprites) picker->Sprites.push_back(s.get());
    std::set<engine::Sprite*> seen;
    // If all three are equally likely, one given sprite is missed 200 times with a chance of
    // (2/3)^200, about 6e-36.
    for (int i = 0; i < 200; ++i) {
        picker->Pick();
        seen.insert(image->GetSprite());
    }
    EXPECT_EQ(seen, (std::set<engine::Sprite*>{sprites[0].get(), sprites[1].get(), sprites[2].get()}));
}

} // namespace
