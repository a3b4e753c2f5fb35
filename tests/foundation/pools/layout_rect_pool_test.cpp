// Interface elements pooled by their rectangle transform.
#include "foundation/pools/layout_rect_pool.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"

namespace {

// Takes a copy from a pool whose template is a rectangle transform on an object outside the scene,
// checks its parent and size, then returns it with the flag that asks for destruction.
TEST(LayoutRectPool, CopiesTheTemplateElementUnderTheLayoutAndKeepsItsRectangle) {
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("pools");
    engine.Scenes().SetActiveScene(scene);
    engine::SceneObject& layout = scene.CreateRoot("Layout");
    auto& layoutRect = layout.ReplaceTransform<engine::ui::RectTransform>();
    auto element = std::make_unique<engine::SceneObject>("Entry");
    auto& elementRect = element->ReplaceTransform<engine::ui::RectTransform>();
    elementRect.SetSizeDelta({120.0f, 30.0f});

    veltrane::newobjectpool::LayoutRectPool pool;
    pool.Template = &elementRect;
    pool.Parent = &layoutRect;
    engine::ui::RectTransform& entry = pool.Retrieve();
    EXPECT_NE(&entry, &elementRect);
    EXPECT_EQ(entry.Parent(), &layoutRect);
    EXPECT_EQ(entry.SizeDelta(), glm::vec2(120.0f, 30.0f));

    pool.Return(entry, true);
    // The copy's object is destroyed as part of a frame, so one has to run before the layout's
    // children are counted.
    engine.RunFrame();
    EXPECT_EQ(layout.ChildCount(), 0u) << "the element's object is destroyed with it";
}

} // namespace
