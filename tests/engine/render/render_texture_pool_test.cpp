// Temporary render textures: lent, given back, reused by description, and
// freed once unused for long enough.
#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/render/render_texture_pool.hpp"

namespace {

using engine::RenderTextureDesc;

// Borrows textures from a pool and gives them back, watching addresses and counts to see which are
// reused, created or freed. GetTemporary lends a free texture with an equal description or makes a
// new one, and ReleaseTemporary moves it back to the free ones. EndFrame ages those, while
// ReleaseUnused drops them at once. The pool owns the textures throughout; callers only hold
// references.
TEST(RenderTexturePool, GivenBackTexturesAreLentAgainForTheSameDescription) {
    engine::RenderTexturePool pool;
    const RenderTextureDesc screen{1920, 1080};
    engine::RenderTexture& first = pool.GetTemporary(screen);
    EXPECT_TRUE(first.IsCreated());
    EXPECT_EQ(first.Width, 1920);
    engine::RenderTexture& second = pool.GetTemporary(screen);
    EXPECT_NE(&first, &second) << "a lent texture is not lent twice";
    EXPECT_EQ(pool.LentCount(), 2u);

    EXPECT_TRUE(pool.ReleaseTemporary(&first));
    EXPECT_EQ(&pool.GetTemporary(screen), &first) << "the free one comes back";
    EXPECT_TRUE(pool.ReleaseTemporary(&first));
    // The same size with one flag changed: first is free and would fit by size, yet it must stay
    // free.
    RenderTextureDesc scaled = screen;
    scaled.useDynamicScale = true;
    EXPECT_NE(&pool.GetTemporary(scaled), &first) << "any difference in description makes another";
    EXPECT_EQ(pool.FreeCount(), 1u);
}

TEST(RenderTexturePool, ReleasingTwiceOrNothingChangesNothingAndStrangersAreRefused) {
    engine::RenderTexturePool pool;
    engine::RenderTexture& lent = pool.GetTemporary({64, 64});
    EXPECT_TRUE(pool.ReleaseTemporary(&lent));
    EXPECT_FALSE(pool.ReleaseTemporary(&lent)) << "already back";
    EXPECT_FALSE(pool.ReleaseTemporary(nullptr));
    EXPECT_EQ(pool.FreeCount(), 1u);
    // Matches the lent texture's description, so the pool has to refuse it by identity.
    engine::RenderTexture stranger(RenderTextureDesc{64, 64});
    // Caught by hand rather than with EXPECT_THROW, because the name of the parameter is checked
    // too.
    try {
        pool.ReleaseTemporary(&stranger);
        ADD_FAILURE() << "a texture the pool never lent was taken";
    } catch (const engine::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "texture");
    }
}

TEST(RenderTexturePool, UnusedTexturesDieAfterTheirFramesAndReferencesSeeIt) {
    engine::RenderTexturePool pool(3);
    engine::RenderTexture& kept = pool.GetTemporary({32, 32});
    engine::RenderTexture& dropped = pool.GetTemporary({16, 16});
    const engine::Ref<engine::RenderTexture> watch(&dropped);
    // Sets the pool's current frame to 10 before the release, which is the frame the waiting time
    // is counted from.
    pool.EndFrame(10);
    pool.ReleaseTemporary(&dropped);
    // At frame 13 the texture has been free for 3 frames, which the pool still allows; frame 14
    // makes it 4 and frees it.
    for (std::int64_t frame = 11; frame <= 13; ++frame) pool.EndFrame(frame);
    EXPECT_TRUE(watch) << "still within its three frames";
    pool.EndFrame(14);
    EXPECT_FALSE(watch) << "freed, and the reference knows";
    EXPECT_EQ(pool.LentCount(), 1u) << "lent textures are never freed";
    EXPECT_TRUE(kept.IsCreated());
    pool.ReleaseTemporary(&kept);
    // Frees at once, without waiting for the three frames to pass.
    pool.ReleaseUnused();
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST(RenderTexturePool, BadDescriptionsNameTheirField) {
    engine::RenderTexturePool pool;
    struct Case {
        RenderTextureDesc desc;
        const char* param;
    };
    // Each description has one bad value and is otherwise valid, so the name reported can only
    // belong to that field.
    const Case cases[] = {{{0, 10}, "width"}, {{10, 20000}, "height"}, {{10, 10, 8}, "depthBits"}};
    for (const Case& c : cases) {
        try {
            (void)pool.GetTemporary(c.desc);
            ADD_FAILURE() << c.param;
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // A refused request must not leave a texture counted as lent.
    EXPECT_EQ(pool.LentCount(), 0u);
}

} // namespace
