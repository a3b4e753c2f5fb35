// PickRandomSprite: gives an image one of a set of pictures at random when
// it starts (a different reef creature on each visit), drawn from the
// foundation library's shared random source. With no pictures to pick
// from, the image is left as it is.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Image;
}

namespace project::ui {

class PickRandomSprite final : public engine::Component {
    ENGINE_OBJECT(PickRandomSprite, engine::Component)

public:
    engine::Ref<engine::ui::Image> Image;
    std::vector<engine::Ref<engine::Sprite>> Sprites;

    void Pick();

    void OnStart() override;
    static void Describe(engine::TypeBuilder<PickRandomSprite>& t);
};

} // namespace project::ui
