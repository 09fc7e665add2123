#include "game/ui/field_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/view/letterbox.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/widget_classes.h"
#include "support/test_support.h"

namespace {

// The screens go over the field; a text outside any screen floats at its object's place on the field.
TEST(FieldView, DrawsScreensOverTheFieldAndTextsOnIt) {
    engine::register_widget_classes();
    engine::offscreen_renderer out{{540, 960}, engine::load_font_settings(KOLVA_CONTENT)};
    kolva::field_view view(out);
    engine::scene s;
    const engine::json_doc doc =
        engine::parse_json_doc(R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "bar", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1],
        "pivot": [0.5, 1], "size_delta": [0, 128]}, {"type": "image", "color": "#FF0000FF"}]}]})",
                               "hud.json");
    s.instantiate_node(doc, "", nullptr);
    engine::game_object& label = s.create("name");
    label.local_position = {3, -5, 0};
    label.add_component<engine::text_element>().text = "Blacksmith";

    view.render(s);
    // The bar covers the top tenth of the window, over the grid and the frame counter.
    for (int x : {5, 270, 535}) EXPECT_EQ(out.pixel(x, 40), (engine::rgba8{255, 0, 0, 255}));
    EXPECT_NE(out.pixel(270, 150), (engine::rgba8{255, 0, 0, 255}));
    // White glyphs around the name's field point, and none far from it.
    const engine::vec2 at = view.to_screen({3, -5});
    const auto white_near = [&](engine::vec2 c) {
        for (int y = -12; y <= 12; ++y)
            for (int x = -60; x <= 60; ++x)
                if (out.pixel(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y).r > 200) return true;
        return false;
    };
    EXPECT_TRUE(white_near(at));
    label.set_active(false);
    view.render(s);
    EXPECT_FALSE(white_near(at));
}

} // namespace

namespace {

using engine::vec2;
using engine::vec3;

constexpr engine::rgba8 red{255, 0, 0, 255};
constexpr engine::rgba8 blue{0, 0, 255, 255};
constexpr engine::rgba8 green{0, 255, 0, 255};
constexpr engine::color red_c{1, 0, 0, 1}, blue_c{0, 0, 1, 1}, green_c{0, 1, 0, 1};

engine::look_shape rect_shape(vec2 size, engine::color c) {
    engine::look_shape sh;
    sh.shape = engine::look_kind::rect;
    sh.size = size;
    sh.fill = c;
    return sh;
}

engine::look_shape circle_shape(float radius, engine::color c) {
    engine::look_shape sh;
    sh.shape = engine::look_kind::circle;
    sh.radius = radius;
    sh.fill = c;
    return sh;
}

engine::look& add_look(engine::game_object& o, engine::look_shape sh, int order = 0) {
    auto& l = o.add_component<engine::look>();
    l.shapes.push_back(std::move(sh));
    l.order = order;
    return l;
}

// A small window at 32 pixels per unit, its middle on the field's origin.
struct small_field {
    engine::offscreen_renderer out{{200, 200}, engine::load_font_settings(KOLVA_CONTENT)};
    kolva::field_view view{out};
    engine::scene s;
    engine::rgba8 at(vec2 field) {
        const vec2 p = view.to_screen(field);
        return out.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

// Shapes go through the whole transform of their object and its parents: a turn about z turns them, a
// scale sizes them, a tumble about x or y squashes them onto the ground; an upright look never turns.
TEST(FieldView, LooksFollowTheirObjectsTransform) {
    struct row {
        const char* what;
        vec3 parent_euler, euler, scale;
        bool upright;
        std::vector<vec2> inside, outside; // field points, for a 3 x 0.5 bar along the local x axis
    };
    const std::vector<row> rows = {
        {"flat", {}, {}, {1, 1, 1}, false, {{1.3f, 0}, {0, 0.2f}}, {{0, 0.4f}, {1.7f, 0}}},
        {"turned about z", {}, {0, 0, 90}, {1, 1, 1}, false, {{0, 1.3f}, {0.2f, 0}}, {{1.3f, 0}}},
        {"scaled", {}, {}, {1.5f, 1.5f, 1}, false, {{2.1f, 0}, {0, 0.3f}}, {{2.4f, 0}, {0, 0.45f}}},
        {"tumbled about y", {}, {0, 60, 0}, {1, 1, 1}, false, {{0.6f, 0}, {0, 0.2f}}, {{0.9f, 0}}},
        {"under a tumbled parent", {0, 60, 0}, {}, {1, 1, 1}, false, {{0.6f, 0}}, {{0.9f, 0}}},
        {"upright under a turned parent", {0, 0, 90}, {}, {1, 1, 1}, true, {{1.3f, 0}}, {{0, 1.3f}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        small_field f;
        engine::game_object& parent = f.s.create("parent");
        parent.local_euler = r.parent_euler;
        engine::game_object& o = f.s.create("bar");
        o.set_parent(&parent, false);
        o.local_euler = r.euler;
        o.local_scale = r.scale;
        add_look(o, rect_shape({3, 0.5f}, red_c)).upright = r.upright;
        f.view.render(f.s);
        for (vec2 p : r.inside) EXPECT_EQ(f.at(p), red) << p.x << ", " << p.y;
        for (vec2 p : r.outside) EXPECT_NE(f.at(p), red) << p.x << ", " << p.y;
    }
}

// Height lifts a look up the screen and makes it larger; its shadow stays on the ground under the object.
TEST(FieldView, HeightLiftsTheLookOverItsShadow) {
    small_field f;
    engine::game_object& o = f.s.create("ball");
    add_look(o, circle_shape(0.5f, red_c)).shadow = true;
    f.view.render(f.s);
    const engine::rgba8 ground = f.at({2.5f, 2.5f});
    EXPECT_EQ(f.at({0, 0}), red);
    EXPECT_NE(f.at({0.55f, 0}), red);

    o.local_position = {0, 0, -2};
    f.view.render(f.s);
    const vec2 lifted{0, 2 * engine::lift_per_height};
    EXPECT_EQ(f.at(lifted), red);
    EXPECT_EQ(f.at(lifted + vec2{0.55f, 0}), red); // larger than on the ground
    const engine::rgba8 shadow = f.at({0, 0});
    EXPECT_NE(shadow, red);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, ground.r + ground.g + ground.b); // darker ground
    EXPECT_EQ(f.at({0, -1.2f}), ground);                                       // but only under it
}

// Floors go first whatever their creation, then lower looks before higher ones, then by order; a disabled
// look draws nothing.
TEST(FieldView, FloorsThenHeightThenOrder) {
    small_field f;
    engine::game_object& high = f.s.create("high");
    high.local_position = {0, 0, -0.25f};
    add_look(high, circle_shape(0.4f, blue_c));
    engine::game_object& unit = f.s.create("unit");
    add_look(unit, circle_shape(1.2f, red_c), 5);
    engine::game_object& floor = f.s.create("floor");
    add_look(floor, rect_shape({6, 6}, green_c), -200);
    engine::game_object& under = f.s.create("under");
    under.local_position = {1, 0, 0};
    add_look(under, circle_shape(0.3f, blue_c), 1); // the same height as the unit, a lower order
    engine::game_object& lost = f.s.create("lost"); // a place that is not a number is left out
    lost.local_position = {0, 0, std::numeric_limits<float>::quiet_NaN()};
    add_look(lost, circle_shape(3, blue_c));

    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().drawn_looks(), 4);
    EXPECT_EQ(f.at({0, 0.25f * engine::lift_per_height}), blue); // higher over lower
    EXPECT_EQ(f.at({0, -0.8f}), red);                            // the unit over the floor
    EXPECT_EQ(f.at({2, -2}), green);
    EXPECT_EQ(f.at({1.05f, 0}), red); // the higher order over the lower at one height

    unit.get_component<engine::look>()->set_enabled(false);
    f.view.render(f.s);
    EXPECT_EQ(f.at({0, -0.8f}), green);
    EXPECT_EQ(f.at({1.05f, 0}), blue);
}

// A ground shape that covers the whole window starts the frame: what lies under it is left out, what lies on
// it still draws, and the picture is the same. A floor whose edge shows does not count.
TEST(FieldView, AFloorCoveringTheWindowIsTheBackdrop) {
    small_field f;
    engine::game_object& map = f.s.create("map");
    add_look(map, rect_shape({400, 400}, red_c), -300);
    engine::game_object& floor = f.s.create("floor");
    engine::look& ground = add_look(floor, rect_shape({40, 40}, green_c), -200);
    engine::look_shape patch = circle_shape(0.5f, blue_c);
    patch.at = {2, 2};
    ground.shapes.push_back(patch);
    f.view.render(f.s);
    ASSERT_TRUE(f.view.looks().backdrop().has_value());
    EXPECT_EQ(*f.view.looks().backdrop(), green_c);
    EXPECT_EQ(f.at({-3, -3}), green);
    EXPECT_EQ(f.at({2, 2}), blue);

    // A floor just larger than the window whose outline reaches into it: the map's backdrop is the first
    // fill, and the floor draws over it with its edge.
    ground.shapes[0].size = {6.4f, 6.4f};
    ground.shapes[0].outline = engine::color{0, 0, 0, 1};
    ground.shapes[0].width = 0.2f;
    f.view.render(f.s);
    ASSERT_TRUE(f.view.looks().backdrop().has_value());
    EXPECT_EQ(*f.view.looks().backdrop(), red_c);
    EXPECT_EQ(f.at({0, -3}), green);
    EXPECT_EQ(f.at({3.12f, 0}), (engine::rgba8{0, 0, 0, 255}));
}

// A sprite turns and mirrors with its object: a picture red on its left half and blue on its right.
TEST(FieldView, SpritesTurnAndMirrorWithTheirObject) {
    struct row {
        const char* what;
        float turn, scale_x;
        vec2 red_at, blue_at;
    };
    const std::vector<row> rows = {
        {"as it is", 0, 1, {-0.5f, 0}, {0.5f, 0}},
        {"turned a quarter", 90, 1, {0, -0.5f}, {0, 0.5f}},
        {"mirrored", 0, -1, {0.5f, 0}, {-0.5f, 0}},
        {"mirrored and turned", 90, -1, {0, 0.5f}, {0, -0.5f}},
    };
    const engine::content_library content(KOLVA_FIXTURES "/field_view");
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        small_field f;
        engine::scene s(&content);
        engine::game_object& o = s.create("sign");
        o.local_euler = {0, 0, r.turn};
        o.local_scale = {r.scale_x, 1, 1};
        engine::look_shape sh;
        sh.shape = engine::look_kind::sprite;
        sh.sprite = "sprite/halves";
        sh.size = {2, 2};
        add_look(o, sh);
        f.view.render(s);
        EXPECT_EQ(f.at(r.red_at), red);
        EXPECT_EQ(f.at(r.blue_at), blue);
    }
}

// A sprite that the content lacks shows as a magenta and black square where it would be, reported once.
TEST(FieldView, MissingSpriteShowsAPlaceholderAndIsReportedOnce) {
    small_field f;
    engine::game_object& o = f.s.create("coin");
    engine::look_shape sh;
    sh.shape = engine::look_kind::sprite;
    sh.sprite = "sprite/field/no_such_thing";
    sh.size = {2, 2};
    add_look(o, sh);
    kolva_test::log_capture log;
    f.view.render(f.s);
    f.view.render(f.s);
    EXPECT_EQ(f.at({0.5f, 0.5f}), (engine::rgba8{255, 0, 255, 255}));
    EXPECT_EQ(f.at({-0.5f, 0.5f}), (engine::rgba8{0, 0, 0, 255}));
    const auto n = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find("sprite/field/no_such_thing") != std::string::npos;
    });
    EXPECT_EQ(n, 1);
}

// A house-like look: a body with an outline, a window, a ridge line and a translucent patch.
engine::look& add_house(engine::game_object& o) {
    engine::look& l = add_look(o, rect_shape({2, 1.4f}, red_c));
    l.shapes[0].outline = engine::color{0.2f, 0.1f, 0, 1};
    l.shapes[0].width = 0.08f;
    engine::look_shape window = rect_shape({0.4f, 0.4f}, blue_c);
    window.at = {0.5f, 0.2f};
    window.angle = 10;
    l.shapes.push_back(window);
    engine::look_shape ridge;
    ridge.shape = engine::look_kind::line;
    ridge.points = {{-1, 0}, {1, 0}};
    ridge.width = 0.1f;
    ridge.fill = {0.3f, 0.1f, 0.1f, 1};
    l.shapes.push_back(ridge);
    engine::look_shape patch = circle_shape(0.45f, {0, 1, 0, 0.5f});
    patch.at = {-1, -0.6f}; // half over the body, half over the ground
    l.shapes.push_back(patch);
    return l;
}

struct frame_pixels {
    std::vector<std::uint8_t> rgba;
    int w = 200;
    engine::rgba8 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The pixels that differ from the ground colour: how many, and their centre.
struct covered {
    int count = 0;
    vec2 centre;
};
covered cover_of(const frame_pixels& f, engine::rgba8 ground) {
    covered c;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (f.at(x, y) != ground) {
                ++c.count;
                c.centre += vec2{static_cast<float>(x), static_cast<float>(y)};
            }
    if (c.count > 0) c.centre = c.centre * (1.0f / static_cast<float>(c.count));
    return c;
}

// A look that stays the same is drawn once into a texture and blitted after: it shows as its shapes would,
// turned, scaled, mirrored or faded; one that turns on is blitted turned, landing where its shapes would.
TEST(FieldView, ACachedLookShowsWhatItsShapesWould) {
    struct row {
        const char* what;
        vec3 euler, scale;
        float alpha;
    };
    const std::vector<row> rows = {
        {"as it is", {}, {1, 1, 1}, 1},
        {"turned and scaled", {0, 0, 30}, {1.3f, 0.9f, 1}, 1},
        {"mirrored and faded", {0, 0, -70}, {-1, 1, 1}, 0.6f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto draw = [&](bool caching, int frames, float turn_on) {
            small_field f;
            f.view.looks().set_caching(caching);
            engine::game_object& o = f.s.create("house");
            o.local_position = {0.37f, -0.21f, 0};
            o.local_euler = r.euler;
            o.local_scale = r.scale;
            add_house(o).tint.a = r.alpha;
            for (int i = 0; i < frames; ++i) f.view.render(f.s);
            o.local_euler.z += turn_on;
            f.view.render(f.s);
            return std::pair{frame_pixels{f.out.read_pixels()}, f.view.looks().blitted_looks()};
        };
        const auto [shapes, none] = draw(false, 0, 0);
        EXPECT_EQ(none, 0);
        const auto [cached, blitted] = draw(true, 2, 0);
        EXPECT_EQ(blitted, 1);
        int off = 0;
        for (std::size_t i = 0; i < shapes.rgba.size(); ++i) off += std::abs(shapes.rgba[i] - cached.rgba[i]) > 3;
        EXPECT_EQ(off, 0);

        // Turning on from where it was drawn into its texture.
        const auto [turning, blitted_turning] = draw(true, 2, 40);
        const auto [turned, unused] = draw(false, 2, 40);
        (void)unused;
        EXPECT_EQ(blitted_turning, 1);
        const engine::rgba8 ground = shapes.at(2, 2);
        const covered want = cover_of(turned, ground), got = cover_of(turning, ground);
        EXPECT_NEAR(got.count, want.count, want.count * 0.05);
        EXPECT_LT(distance(got.centre, want.centre), 1.0f);
    }
}

// Through a renderer that cannot draw into textures (the letterboxed frame), a look is drawn into a texture
// in memory, with the same result.
TEST(FieldView, ALookIsCachedThroughARendererWithoutTargets) {
    engine::offscreen_renderer out{{200, 200}};
    const auto draw = [&](bool caching) {
        engine::letterbox_renderer framed(out, {200, 200});
        kolva::field_view view(framed);
        view.looks().set_caching(caching);
        engine::scene s;
        engine::game_object& o = s.create("house");
        o.local_euler = {0, 0, 25};
        add_house(o).tint.a = 0.7f;
        for (int i = 0; i < 3; ++i) view.render(s);
        EXPECT_EQ(view.looks().blitted_looks(), caching ? 1 : 0);
        return out.read_pixels();
    };
    const std::vector<std::uint8_t> shapes = draw(false), cached = draw(true);
    int off = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) off += std::abs(shapes[i] - cached[i]) > 3;
    EXPECT_EQ(off, 0);
}

// Many looks settling at once are drawn into their textures over a few frames, not all in one.
TEST(FieldView, SettlingLooksAreCachedAFewAFrame) {
    small_field f;
    for (int i = 0; i < 20; ++i) {
        engine::game_object& o = f.s.create("house");
        o.local_position = {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0};
        o.local_scale = {0.3f, 0.3f, 1};
        add_house(o);
    }
    f.view.render(f.s);
    f.view.render(f.s);
    const int first = f.view.looks().blitted_looks();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 20);
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 20);
    EXPECT_EQ(f.view.looks().baked_looks(), 20);
}

// A look whose shapes change is drawn from its shapes again at once, and cached again once it settles; one that
// only moves stays cached.
TEST(FieldView, ACachedLookThatChangesIsRedrawn) {
    small_field f;
    engine::game_object& o = f.s.create("house");
    engine::look& l = add_house(o);
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 0) << "drawn from its shapes until seen unchanged";
    f.view.render(f.s);
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 1);
    EXPECT_EQ(f.view.looks().cached_looks(), 1u);
    EXPECT_EQ(f.at({-0.5f, 0.4f}), red);

    l.shapes[0].fill = blue_c;
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 0);
    EXPECT_EQ(f.at({-0.5f, 0.4f}), blue);
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 1);
    EXPECT_EQ(f.at({-0.5f, 0.4f}), blue);

    o.local_position = {1, 1, 0};
    f.view.render(f.s);
    EXPECT_EQ(f.view.looks().blitted_looks(), 1);
    EXPECT_EQ(f.at({0.5f, 1.4f}), blue);
    EXPECT_NE(f.at({-0.5f, 0.4f}), blue);

    // Gone for a while: its texture is let go.
    o.set_active(false);
    for (int i = 0; i < 70; ++i) f.view.render(f.s);
    EXPECT_EQ(f.view.looks().cached_looks(), 0u);
}

} // namespace
