#include "engine/render/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/test_support.h"

namespace engine {

void PrintTo(const rgba8& p, std::ostream* os) {
    *os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

namespace {

namespace fs = std::filesystem;

constexpr color black{0, 0, 0, 1};
constexpr color teal{0.2f, 0.4f, 0.6f, 1};
constexpr rgba8 black8{0, 0, 0, 255};
constexpr rgba8 teal8{51, 102, 153, 255};

bool near(rgba8 a, rgba8 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct shape_case {
    const char* name;
    std::function<void(renderer&)> draw;
    std::vector<vec2i> inside;
    std::vector<vec2i> outside;
};

// Pixel (x, y) covers [x, x + 1) x [y, y + 1); a shape covers the pixels whose centres it contains.
const shape_case shape_cases[] = {
    {"fill_rect",
     [](renderer& r) {
         r.fill_rect({10, 10, 20, 10}, teal);
     },
     {{10, 10}, {29, 19}, {20, 15}},
     {{9, 10}, {30, 10}, {10, 9}, {10, 20}}},
    {"fill_circle",
     [](renderer& r) {
         r.fill_circle({32, 32}, 10, teal);
     },
     {{32, 32}, {22, 32}, {41, 32}, {32, 22}, {32, 41}, {38, 38}},
     {{21, 32}, {42, 32}, {32, 21}, {39, 39}, {24, 24}}},
    {"draw_ring",
     [](renderer& r) {
         r.draw_ring({32, 32}, 12, 4, teal);
     },
     {{21, 32}, {42, 32}, {32, 21}, {32, 42}},
     {{32, 32}, {25, 32}, {32, 38}, {19, 32}, {44, 32}}},
    {"horizontal_line",
     [](renderer& r) {
         r.draw_line({8, 20.5f}, {56, 20.5f}, 3, teal);
     },
     {{8, 19}, {55, 21}, {30, 20}},
     {{30, 18}, {30, 22}, {7, 20}, {56, 20}}},
    {"diagonal_line",
     [](renderer& r) {
         r.draw_line({10, 10}, {50, 50}, 4, teal);
     },
     {{30, 30}, {12, 12}, {48, 48}},
     {{30, 35}, {35, 30}, {8, 8}, {52, 52}}},
    {"draw_rect",
     [](renderer& r) {
         r.draw_rect({10, 10, 20, 20}, teal, 2);
     },
     {{10, 10}, {11, 15}, {28, 15}, {29, 29}, {20, 11}, {20, 28}},
     {{9, 9}, {12, 12}, {20, 20}, {27, 27}, {30, 30}}},
    {"square_polygon",
     [](renderer& r) {
         const vec2 square[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
         r.fill_polygon(square, teal);
     },
     {{10, 10}, {29, 19}, {20, 15}},
     {{9, 10}, {30, 10}, {10, 9}, {10, 20}}},
    {"fill_polygon",
     [](renderer& r) {
         const vec2 triangle[] = {{10, 50}, {30, 10}, {50, 50}};
         r.fill_polygon(triangle, teal);
     },
     {{30, 40}, {30, 14}, {12, 49}, {48, 49}},
     {{12, 12}, {48, 12}, {30, 51}, {30, 8}}},
};

class offscreen : public ::testing::Test {
protected:
    offscreen_renderer r{{64, 64}};
};

TEST_F(offscreen, reports_its_size_and_refuses_an_empty_one) {
    EXPECT_EQ(r.size(), (vec2i{64, 64}));
    EXPECT_THROW(offscreen_renderer({0, 10}), std::runtime_error);
}

TEST_F(offscreen, shapes_cover_the_right_pixels_in_the_right_colour) {
    for (const shape_case& c : shape_cases) {
        SCOPED_TRACE(c.name);
        r.begin_frame(black);
        c.draw(r);
        r.end_frame();
        for (vec2i p : c.inside) EXPECT_EQ(r.pixel(p.x, p.y), teal8) << "inside at " << p.x << ", " << p.y;
        for (vec2i p : c.outside) EXPECT_EQ(r.pixel(p.x, p.y), black8) << "outside at " << p.x << ", " << p.y;
    }
}

// Translucent shapes are drawn another way in software (rows of pixels): they cover the same pixels.
TEST_F(offscreen, translucent_shapes_cover_the_same_pixels) {
    offscreen_renderer solid{{64, 64}};
    for (const shape_case& c : shape_cases) {
        SCOPED_TRACE(c.name);
        solid.begin_frame(black);
        c.draw(solid);
        const std::vector<std::uint8_t> opaque = solid.read_pixels();
        // The same shape through a renderer whose every colour is half transparent.
        struct halved : offscreen_renderer {
            using offscreen_renderer::offscreen_renderer;
            void fill_rect(rect a, color k) override { offscreen_renderer::fill_rect(a, half(k)); }
            void draw_rect(rect a, color k, float w) override { offscreen_renderer::draw_rect(a, half(k), w); }
            void fill_circle(vec2 p, float rr, color k) override {
                offscreen_renderer::fill_circle(p, rr, half(k));
            }
            void draw_ring(vec2 p, float rr, float w, color k) override {
                offscreen_renderer::draw_ring(p, rr, w, half(k));
            }
            void draw_line(vec2 a, vec2 b, float w, color k) override {
                offscreen_renderer::draw_line(a, b, w, half(k));
            }
            void fill_polygon(std::span<const vec2> p, color k) override {
                offscreen_renderer::fill_polygon(p, half(k));
            }
            static color half(color k) { return {k.r, k.g, k.b, 0.5f}; }
        } faint{{64, 64}};
        faint.begin_frame(black);
        c.draw(faint);
        const std::vector<std::uint8_t> translucent = faint.read_pixels();
        int differ = 0;
        for (std::size_t i = 0; i < opaque.size(); i += 4)
            differ += (opaque[i + 2] != 0) != (translucent[i + 2] != 0);
        EXPECT_EQ(differ, 0) << "pixels covered by one and not the other";
    }
}

// A translucent shape made of several triangles or bands must blend once everywhere: a pixel drawn twice on a
// shared edge would come out darker than the rest.
TEST_F(offscreen, translucent_shapes_blend_once_over_the_background) {
    const color half_red{1, 0, 0, 0.5f};
    const rgba8 blue8{0, 0, 255, 255};
    const rgba8 blended{128, 0, 127, 255};
    const std::function<void(renderer&)> shapes[] = {
        [&](renderer& x) {
            x.fill_rect({10, 10, 20, 20}, half_red);
        },
        [&](renderer& x) {
            x.fill_circle({32, 32}, 20, half_red);
        },
        [&](renderer& x) {
            x.draw_ring({32, 32}, 25, 8, half_red);
        },
        [&](renderer& x) {
            x.draw_rect({5, 5, 50, 40}, half_red, 5);
        },
        [&](renderer& x) {
            x.draw_line({5, 60}, {60, 3}, 7, half_red);
        },
        [&](renderer& x) {
            const vec2 pentagon[] = {{32, 4}, {60, 24}, {50, 58}, {14, 58}, {4, 24}};
            x.fill_polygon(pentagon, half_red);
        },
    };
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        r.begin_frame({0, 0, 1, 1});
        shapes[i](r);
        const std::vector<std::uint8_t> px = r.read_pixels();
        int blended_count = 0;
        for (std::size_t at = 0; at < px.size(); at += 4) {
            const rgba8 p{px[at], px[at + 1], px[at + 2], 255};
            if (near(p, blended)) {
                ++blended_count;
                continue;
            }
            ASSERT_EQ(p, blue8) << "pixel " << (at / 4) % 64 << ", " << (at / 4) / 64;
        }
        EXPECT_GT(blended_count, 50);
    }
}

TEST_F(offscreen, clip_limits_drawing_until_removed_and_begin_frame_removes_it) {
    r.begin_frame(black);
    r.set_clip(rect{10, 10, 10, 10});
    r.fill_rect({0, 0, 64, 64}, teal);
    EXPECT_EQ(r.pixel(10, 10), teal8);
    EXPECT_EQ(r.pixel(19, 19), teal8);
    EXPECT_EQ(r.pixel(9, 10), black8);
    EXPECT_EQ(r.pixel(20, 19), black8);

    r.set_clip(rect{30, 30, 0, 0});
    r.fill_rect({0, 0, 64, 64}, {1, 1, 1, 1});
    EXPECT_EQ(r.pixel(30, 30), black8) << "an empty clip draws nothing";

    r.set_clip(std::nullopt);
    r.fill_rect({40, 40, 4, 4}, teal);
    EXPECT_EQ(r.pixel(41, 41), teal8);

    r.set_clip(rect{0, 0, 1, 1});
    r.begin_frame(teal);
    EXPECT_EQ(r.pixel(50, 50), teal8);
    r.fill_rect({50, 50, 2, 2}, {1, 1, 1, 1});
    EXPECT_EQ(r.pixel(50, 50), (rgba8{255, 255, 255, 255}));
}

// A 4 x 2 sprite: red, green, blue, white on top; a translucent red and three clear texels below.
const std::vector<std::uint8_t> sprite = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                          255, 0, 0, 128, 0, 0,   0, 0,   0, 0, 0,   0,   0,   0,   0,   0};

TEST_F(offscreen, textures_draw_texels_tinted_flipped_rotated_and_in_part) {
    const texture_id t = r.create_texture({4, 2}, sprite);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(r.texture_size(t), (vec2i{4, 2}));
    const rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

    r.begin_frame(black);
    r.draw_texture(t, {10, 10, 4, 2});
    EXPECT_EQ(r.pixel(10, 10), red);
    EXPECT_EQ(r.pixel(11, 10), green);
    EXPECT_EQ(r.pixel(13, 10), white);
    EXPECT_TRUE(near(r.pixel(10, 11), {128, 0, 0, 255})) << "straight alpha blends over the background";
    EXPECT_EQ(r.pixel(11, 11), black8) << "clear texels leave the background";
    EXPECT_EQ(r.pixel(14, 10), black8);

    r.draw_texture(t, {20, 10, 4, 2}, {.tint = {0.5f, 1, 1, 1}});
    EXPECT_TRUE(near(r.pixel(23, 10), {128, 255, 255, 255})) << "tint multiplies";

    r.draw_texture(t, {30, 10, 4, 2}, {.flip_x = true});
    EXPECT_EQ(r.pixel(30, 10), white);
    EXPECT_EQ(r.pixel(33, 10), red);

    r.draw_texture(t, {40, 10, 2, 1}, {.source = {1, 0, 2, 1}});
    EXPECT_EQ(r.pixel(40, 10), green);
    EXPECT_EQ(r.pixel(41, 10), blue);
    EXPECT_EQ(r.pixel(40, 11), black8);

    // A 2 x 2 square of the top-left texels turned a quarter clockwise: red moves from top left to top right.
    r.draw_texture(t, {50, 20, 2, 2}, {.rotation = 90, .source = {0, 0, 2, 2}});
    EXPECT_EQ(r.pixel(51, 20), red);
    EXPECT_EQ(r.pixel(51, 21), green);

    r.destroy_texture(t);
    EXPECT_EQ(r.texture_size(t), (vec2i{}));
    r.fill_rect({0, 30, 64, 10}, teal);
    r.draw_texture(t, {0, 30, 4, 2}); // a destroyed id draws nothing
    EXPECT_EQ(r.pixel(0, 30), teal8);
}

TEST_F(offscreen, bad_texture_data_gives_no_texture) {
    kolva_test::log_capture log;
    const std::vector<std::uint8_t> short_data(4 * 4 * 4 - 1);
    EXPECT_EQ(r.create_texture({4, 4}, short_data), 0u);
    EXPECT_EQ(r.create_texture({0, 4}, {}), 0u);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(offscreen, save_png_writes_what_was_drawn_and_load_texture_reads_it_back) {
    const kolva_test::temp_dir dir;
    const fs::path file = fs::path(dir.path()) / "shot.png";
    r.begin_frame(black);
    r.fill_circle({20, 20}, 8, teal);
    r.fill_rect({40, 40, 10, 5}, {1, 0.5f, 0, 1});
    ASSERT_TRUE(r.save_png(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 64);
    SDL_FreeSurface(loaded);

    offscreen_renderer copy({64, 64});
    const texture_id t = copy.load_texture(file);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(copy.texture_size(t), (vec2i{64, 64}));
    copy.begin_frame({1, 1, 1, 1});
    copy.draw_texture(t, {0, 0, 64, 64});
    EXPECT_EQ(copy.read_pixels(), r.read_pixels());
    fs::remove(file);

    kolva_test::log_capture log;
    EXPECT_EQ(copy.load_texture(file), 0u);
    EXPECT_FALSE(r.save_png(fs::path(dir.path()) / "no_such_folder" / "x.png"));
    EXPECT_EQ(log.lines().size(), 2u);
}

// What is drawn into a target texture and then drawn with it looks as if it had been drawn there directly,
// translucent parts included (over the background and over other parts of the texture).
TEST_F(offscreen, a_target_texture_shows_what_was_drawn_into_it) {
    const auto shapes = [](renderer& x, vec2 at) {
        x.fill_rect({at.x, at.y, 20, 12}, teal);
        x.fill_circle(at + vec2{20, 12}, 7, {1, 0, 0, 0.5f}); // half over the rect, half over nothing
        x.draw_line(at + vec2{0, 20}, at + vec2{24, 26}, 3, {1, 1, 0, 0.25f});
    };
    r.begin_frame({0.1f, 0.2f, 0.9f, 1});
    shapes(r, {6, 6});
    const std::vector<std::uint8_t> direct = r.read_pixels();

    const texture_id t = r.create_target({40, 40});
    ASSERT_NE(t, 0u);
    EXPECT_EQ(r.texture_size(t), (vec2i{40, 40}));
    ASSERT_TRUE(r.set_target(t));
    shapes(r, {2, 2});
    ASSERT_TRUE(r.set_target(0));
    r.begin_frame({0.1f, 0.2f, 0.9f, 1});
    r.draw_texture(t, {4, 4, 40, 40});
    const std::vector<std::uint8_t> through = r.read_pixels();
    int off = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) off += std::abs(direct[i] - through[i]) > 2;
    EXPECT_EQ(off, 0);

    // Drawing into it did not reach the frame, and drawing goes to the frame again.
    r.begin_frame(black);
    ASSERT_TRUE(r.set_target(t));
    r.fill_rect({0, 0, 64, 64}, teal);
    ASSERT_TRUE(r.set_target(0));
    EXPECT_EQ(r.pixel(50, 50), black8);
    r.fill_rect({50, 50, 2, 2}, teal);
    EXPECT_EQ(r.pixel(50, 50), teal8);
    r.destroy_texture(t);
}

TEST_F(offscreen, only_target_textures_take_drawing) {
    const texture_id plain = r.create_texture({4, 2}, sprite);
    EXPECT_FALSE(r.set_target(plain));
    EXPECT_FALSE(r.set_target(999));
    EXPECT_EQ(r.create_target({0, 8}), 0u);
    r.begin_frame(black);
    r.fill_rect({0, 0, 4, 4}, teal);
    EXPECT_EQ(r.pixel(1, 1), teal8) << "drawing stayed on the frame";
    // A target destroyed while drawn into sends drawing back to the frame.
    const texture_id t = r.create_target({8, 8});
    ASSERT_TRUE(r.set_target(t));
    r.destroy_texture(t);
    r.fill_rect({10, 10, 4, 4}, teal);
    EXPECT_EQ(r.pixel(11, 11), teal8);
    EXPECT_FALSE(r.set_target(t));
}

// A texture drawn stretched and tinted frame after frame is kept stretched and tinted: the same pixels as the
// first time, until it is destroyed.
TEST_F(offscreen, textures_drawn_alike_again_give_the_same_pixels) {
    const texture_id t = r.create_texture({4, 2}, sprite);
    const auto frame = [&] {
        r.begin_frame(teal);
        r.draw_texture(t, {3, 5, 37, 19}, {.tint = {1, 0.5f, 1, 0.7f}});
        r.draw_texture(t, {10, 40, 20, 10}, {.rotation = 30, .flip_x = true});
        r.end_frame();
        return r.read_pixels();
    };
    const std::vector<std::uint8_t> first = frame();
    frame();
    EXPECT_EQ(r.scaled_copies(), 1u) << "the tinted stretch";
    EXPECT_EQ(r.turned_copies(), 1u) << "the turned one";
    const std::vector<std::uint8_t> later = frame();
    int off = 0;
    // Colours alike but for rounding: SDL's faster blender, which a tinted blit misses, rounds a little lower
    // (and may leave an opaque frame's own alpha a step or two short of full).
    for (std::size_t i = 0; i < first.size(); ++i) off += i % 4 != 3 && std::abs(first[i] - later[i]) > 2;
    EXPECT_EQ(off, 0);
    r.destroy_texture(t);
    EXPECT_EQ(r.scaled_copies(), 0u);
    EXPECT_EQ(r.turned_copies(), 0u);
}

// Texels and translucent fills are blended into the frame by the renderer's own code, several pixels at a time
// with the rest one by one: every pixel as straight alpha blends (the tint multiplied in first), at any width,
// over any background, inside the clip only.
TEST_F(offscreen, blended_texels_and_fills_match_the_blend_on_every_pixel) {
    // A background of every shade, and a 23 x 3 texture (eight, four and single pixels at a time) with clear,
    // opaque and translucent texels mixed.
    std::vector<std::uint8_t> ground(64 * 64 * 4), texels(23 * 3 * 4);
    for (std::size_t i = 0; i < ground.size(); ++i)
        ground[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 % 251);
    const std::uint8_t alphas[] = {0, 255, 128, 7, 200, 255, 0, 64};
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = i % 4 == 3 ? alphas[i / 4 % 8] : static_cast<std::uint8_t>(i * 91 % 256);
    const texture_id back = r.create_texture({64, 64}, ground), t = r.create_texture({23, 3}, texels);
    ASSERT_NE(back, 0u);
    ASSERT_NE(t, 0u);
    const auto blend = [](int texel, int a, int under) { return (texel * a + under * (255 - a) + 127) / 255; };
    struct blend_case {
        const char* name;
        color tint;
        std::optional<rect> clip;
        bool fill; // a translucent rectangle instead of the texture
    };
    const blend_case cases[] = {
        {"plain", {1, 1, 1, 1}, std::nullopt, false},
        {"tinted", {1, 0.5f, 0.25f, 0.6f}, std::nullopt, false},
        {"clipped at odd columns", {1, 1, 1, 1}, rect{8, 4, 5, 2}, false},
        {"fill", {0.9f, 0.3f, 0.6f, 0.45f}, std::nullopt, true},
        {"clipped fill", {0.2f, 0.7f, 0.1f, 0.8f}, rect{5, 5, 7, 3}, true},
    };
    for (const blend_case& c : cases) {
        SCOPED_TRACE(c.name);
        r.begin_frame(black);
        r.draw_texture(back, {0, 0, 64, 64});
        const std::vector<std::uint8_t> under = r.read_pixels();
        r.set_clip(c.clip);
        if (c.fill)
            r.fill_rect({3, 4, 23, 3}, c.tint);
        else
            r.draw_texture(t, {3, 4, 23, 3}, {.tint = c.tint});
        r.set_clip(std::nullopt);
        const std::vector<std::uint8_t> out = r.read_pixels();
        const int m[4] = {
            static_cast<int>(std::lround(c.tint.r * 255)), static_cast<int>(std::lround(c.tint.g * 255)),
            static_cast<int>(std::lround(c.tint.b * 255)), static_cast<int>(std::lround(c.tint.a * 255))};
        int off = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool on = x >= 3 && x < 26 && y >= 4 && y < 7 &&
                                (!c.clip || (x >= c.clip->x && x < c.clip->x + c.clip->w && y >= c.clip->y &&
                                             y < c.clip->y + c.clip->h));
                const std::size_t at = (static_cast<std::size_t>(y) * 64 + x) * 4;
                const std::size_t tx = (static_cast<std::size_t>(y - 4) * 23 + (x - 3)) * 4;
                const int a = !on ? 0 : c.fill ? m[3] : texels[tx + 3] * m[3] / 255;
                for (int k = 0; k < 3; ++k) {
                    const int texel = !on ? 0 : c.fill ? m[k] : texels[tx + k] * m[k] / 255;
                    off += std::abs(out[at + k] - blend(texel, a, under[at + k])) > 1;
                }
            }
        EXPECT_EQ(off, 0);
    }
}

// Turned textures are blitted by the renderer's own code in software: the same pixels as the turned rectangle
// drawn as a polygon (up to the edge pixels), blended once, inside the clip.
TEST_F(offscreen, turned_textures_cover_the_turned_rectangle_blend_once_and_keep_to_the_clip) {
    const std::vector<std::uint8_t> opaque(8 * 4 * 4, 255);
    const texture_id t = r.create_texture({8, 4}, opaque);
    const rect box{14, 26, 36, 12};
    const int before = r.own_turned_blits();
    for (const float angle : {30.0f, 45.0f, 90.0f, 137.0f, -60.0f, 400.0f}) {
        SCOPED_TRACE(angle);
        r.begin_frame(black);
        r.draw_texture(t, box, {.rotation = angle});
        const std::vector<std::uint8_t> turned = r.read_pixels();
        // The rectangle's corners turned clockwise on screen about its centre.
        const float a = angle * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        const vec2 c{box.x + box.w / 2, box.y + box.h / 2};
        vec2 corners[4] = {
            {-box.w / 2, -box.h / 2}, {box.w / 2, -box.h / 2}, {box.w / 2, box.h / 2}, {-box.w / 2, box.h / 2}};
        for (vec2& p : corners) p = {c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs};
        r.begin_frame(black);
        r.fill_polygon(corners, {1, 1, 1, 1});
        const std::vector<std::uint8_t> polygon = r.read_pixels();
        int covered = 0, differ = 0;
        for (std::size_t i = 0; i < turned.size(); i += 4) {
            covered += polygon[i] > 128;
            differ += (turned[i] > 128) != (polygon[i] > 128);
        }
        EXPECT_NEAR(covered, box.w * box.h, box.w + box.h);
        // The polygon's corners land on whole pixels, so up to half the pixels along its edge differ; a turn the
        // other way or a shift by a pixel differs in hundreds.
        EXPECT_LE(differ, box.w + box.h) << "only pixels on the edge may differ";
    }
    EXPECT_EQ(r.own_turned_blits() - before, 6);

    // Half-clear texels at half the tint's alpha: a quarter of white over teal.
    const std::vector<std::uint8_t> half = {255, 255, 255, 128, 255, 255, 255, 128,
                                            255, 255, 255, 128, 255, 255, 255, 128};
    const texture_id h = r.create_texture({2, 2}, half);
    r.begin_frame(teal);
    r.draw_texture(h, {20, 20, 20, 20}, {.tint = {1, 1, 1, 0.5f}, .rotation = 45});
    EXPECT_TRUE(near(r.pixel(30, 30), {102, 140, 179, 255})) << r.pixel(30, 30).r;

    r.begin_frame(black);
    r.set_clip(rect{0, 0, 32, 64});
    r.draw_texture(t, box, {.rotation = 30});
    int right_of_clip = 0, left_of_clip = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) (x < 32 ? left_of_clip : right_of_clip) += r.pixel(x, y).r > 128;
    EXPECT_GT(left_of_clip, 100);
    EXPECT_EQ(right_of_clip, 0);
}

TEST(offscreen_determinism, the_same_drawing_gives_the_same_pixels) {
    const auto draw = [](offscreen_renderer& r) {
        r.begin_frame({0.1f, 0.2f, 0.3f, 1});
        for (int i = 0; i < 12; ++i) {
            const float f = static_cast<float>(i);
            r.fill_circle({10.3f + 9 * f, 40.7f}, 3.1f + f, {f / 12, 0.5f, 1 - f / 12, 0.6f});
            r.draw_line({1.5f * f, 100}, {120 - 3 * f, 10 + 2 * f}, 1 + f * 0.7f, {1, 1, 0, 0.3f});
        }
        r.draw_ring({64, 64}, 40.5f, 3.3f, {1, 0, 1, 0.8f});
        const texture_id t = r.create_texture({4, 2}, sprite);
        r.draw_texture(t, {70.2f, 80.6f, 33.3f, 17.1f}, {.rotation = 33});
        return r.read_pixels();
    };
    offscreen_renderer a({128, 128}), b({128, 128});
    EXPECT_EQ(draw(a), draw(b));
}

} // namespace
} // namespace engine
