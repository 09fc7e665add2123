/*
 * Checks the bookkeeping null_renderer does in place of drawing: counts per kind of call, texture
 * ids with their sizes, the current target and text sizes worked out from the code points. Id 0
 * means a refused texture when one is created, and the frame when it is a target.
 */
#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(null_renderer, counts_each_kind_of_call) {
    null_renderer r({360, 640});
    EXPECT_EQ(r.size(), (vec2i{360, 640}));
    const vec2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    r.begin_frame({});
    r.fill_rect({}, {});
    r.draw_rect({}, {});
    r.fill_circle({}, 1, {});
    r.draw_ring({}, 2, 1, {});
    r.draw_ring({}, 2, 1, {});
    r.draw_line({}, {1, 1}, 1, {});
    r.fill_polygon(triangle, {});
    r.draw_text("hi", {}, 10, {});
    r.set_clip(rect{});
    r.set_clip(std::nullopt);
    r.end_frame();
    const render_counts& n = r.counts();
    EXPECT_EQ(n.frames, 1);
    EXPECT_EQ(n.presents, 1);
    EXPECT_EQ(n.rects, 2);
    // One filled circle and two rings share this count, as filled and outlined rectangles share
    // theirs.
    EXPECT_EQ(n.circles, 3);
    EXPECT_EQ(n.lines, 1);
    EXPECT_EQ(n.polygons, 1);
    EXPECT_EQ(n.texts, 1);
    // Removing the clip with nullopt counts as well as setting one.
    EXPECT_EQ(n.clips, 2);
    r.reset_counts();
    EXPECT_EQ(r.counts().rects, 0);
}

TEST(null_renderer, keeps_texture_ids_and_sizes) {
    null_renderer r;
    // Four bytes a pixel: 24 bytes suit 3 x 2, while the 4 x 4 texture below would need 64.
    const std::vector<std::uint8_t> pixels(3 * 2 * 4);
    const texture_id a = r.create_texture({3, 2}, pixels), b = r.load_texture("sprite/none.png");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_EQ(r.texture_size(a), (vec2i{3, 2}));
    EXPECT_EQ(r.create_texture({4, 4}, pixels), 0u) << "too few bytes";
    r.draw_texture(a, {0, 0, 3, 2});
    r.destroy_texture(a);
    r.destroy_texture(a);
    EXPECT_EQ(r.texture_size(a), (vec2i{}));
    // The created and the loaded texture count; the refused one does not.
    EXPECT_EQ(r.counts().textures_created, 2);
    // The second destroy of the same id is not counted.
    EXPECT_EQ(r.counts().textures_destroyed, 1);
    EXPECT_EQ(r.counts().sprites, 1);
}

TEST(null_renderer, takes_drawing_into_targets_only) {
    null_renderer r;
    const std::vector<std::uint8_t> pixels(2 * 2 * 4);
    const texture_id plain = r.create_texture({2, 2}, pixels), t = r.create_target({5, 3});
    ASSERT_NE(t, 0u);
    EXPECT_EQ(r.texture_size(t), (vec2i{5, 3}));
    EXPECT_EQ(r.create_target({0, 3}), 0u);
    EXPECT_FALSE(r.set_target(plain));
    EXPECT_TRUE(r.set_target(t));
    EXPECT_EQ(r.target(), t);
    r.destroy_texture(t);
    EXPECT_EQ(r.target(), 0u) << "a destroyed target sends drawing back to the frame";
    EXPECT_FALSE(r.set_target(t));
    EXPECT_TRUE(r.set_target(0));
    // Neither the refused empty target nor the plain texture adds to this.
    EXPECT_EQ(r.counts().targets, 1);
}

TEST(null_renderer, measures_text_by_code_points) {
    null_renderer r;
    EXPECT_EQ(r.measure_text("", 10), (vec2{}));
    EXPECT_EQ(r.measure_text("abc", 10), (vec2{18, 12}));
    EXPECT_EQ(r.measure_text("한국", 10), (vec2{12, 12})) << "two code points, six bytes";
}

} // namespace
} // namespace engine
