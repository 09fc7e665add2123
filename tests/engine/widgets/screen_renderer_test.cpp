#include "engine/widgets/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/content.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/image.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text_element.h"
#include "widget_fixture.h"

namespace {

using engine::rgba8;

constexpr rgba8 black{0, 0, 0, 255};
constexpr rgba8 red{255, 0, 0, 255};

// Screens drawn offscreen at the window size of each test.
class ScreenPixels : public ::testing::Test {
protected:
    engine::offscreen_renderer out{{400, 400}, engine::load_font_settings(KOLVA_CONTENT)};
    engine::screen_renderer screens{out};
    engine::scene s;

    void draw() {
        out.begin_frame({0, 0, 0, 1});
        screens.draw(s);
        out.end_frame();
    }
    bool lit(int x, int y) { return !(out.pixel(x, y) == black); }
};

TEST_F(ScreenPixels, LetterboxedImagesFillsAndTints) {
    // 400 x 400 window: the box is scaled by 400 / 1280 = 0.3125 to 225 x 400, with 87.5 pixels beside it.
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "bg", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
          {"type": "image", "color": "#FF0000FF"}]},
        {"name": "cool", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
          "size_delta": [320, 320]}, {"type": "image", "color": "#0000FFFF", "fill_method": "radial", "fill_amount": 0.25}]},
        {"name": "bar", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
          "size_delta": [640, 64]}, {"type": "image", "color": "#00FF00FF", "fill_method": "horizontal", "fill_amount": 0.5}]},
        {"name": "bt", "components": [{"type": "rect_layout", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
          "size_delta": [128, 128]}, {"type": "image"}, {"type": "selectable", "interactable": false}]}]})");
    draw();
    EXPECT_EQ(out.pixel(80, 200), black);  // margin left of the box
    EXPECT_EQ(out.pixel(320, 200), black); // and right of it
    EXPECT_EQ(out.pixel(200, 200), red);
    // The radial quarter from the top, clockwise: the 100 x 100 pixel square's top-right quadrant.
    const rgba8 blue{0, 0, 255, 255};
    EXPECT_EQ(out.pixel(87 + 75, 25), blue);
    EXPECT_EQ(out.pixel(87 + 25, 25), red);
    EXPECT_EQ(out.pixel(87 + 75, 75), red);
    // Half a bar from the left.
    EXPECT_EQ(out.pixel(87 + 50, 395), (rgba8{0, 255, 0, 255}));
    EXPECT_EQ(out.pixel(87 + 150, 395), red);
    // A disabled widget's image takes the disabled tint: grey at half opacity over red.
    const rgba8 tinted = out.pixel(300, 385);
    EXPECT_NEAR(tinted.r, 0.5 * 255 + 0.5 * 0.78 * 255, 3);
    EXPECT_NEAR(tinted.g, 0.5 * 0.78 * 255, 3);

    root.find("cool")->get_component<engine::image>()->fill_amount = 0.75;
    root.find("cool")->get_component<engine::image>()->fill_clockwise = false;
    draw();
    EXPECT_EQ(out.pixel(87 + 75, 25), red); // counter-clockwise three quarters leave the top-right quadrant
    EXPECT_EQ(out.pixel(87 + 25, 75), blue);
}

// A group's alpha reaches every image and text under it, groups multiply, and a subtree at 0 is skipped.
TEST_F(ScreenPixels, TheFocusRingIsDrawnAroundItsWidgetOnlyOnceAKeyMovedIt) {
    // A 320-unit button in the middle: 100 pixels, from 150 to 250; the ring, 20 units (6 pixels), lies inside.
    widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"},
        {"type": "focus_ring", "color": "#00FF00FF", "width": 20, "margin": 0}],
      "children": [{"name": "bt", "components": [{"type": "rect_layout", "size_delta": [320, 320]},
        {"type": "image", "color": "#FF0000FF"}, {"type": "button"}]}]})");
    constexpr rgba8 green{0, 255, 0, 255};
    widget_test::frame(s);
    draw();
    EXPECT_EQ(out.pixel(153, 200), red) << "no ring before a key";
    widget_test::frame(s, {}, {}, {{"Down", true, false}, {"Down", false, false}});
    draw();
    EXPECT_EQ(out.pixel(153, 200), green);
    EXPECT_EQ(out.pixel(200, 153), green);
    EXPECT_EQ(out.pixel(200, 200), red) << "the widget itself shows through";
    widget_test::frame(s, {widget_test::down({360, 640})});
    draw();
    EXPECT_EQ(out.pixel(153, 200), out.pixel(200, 200)) << "a touch hides it (the pressed widget is tinted)";
}

TEST_F(ScreenPixels, GroupOpacityFadesAWholeSubtree) {
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "slot", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
          {"type": "canvas_group", "alpha": 0.5}, {"type": "image", "color": "#FF0000FF"}],
         "children": [
          {"name": "inner", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
            "size_delta": [320, 320]}, {"type": "canvas_group", "alpha": 0.5}, {"type": "image", "color": "#00FF00FF"}]},
          {"name": "label", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0],
            "size_delta": [0, 200]}, {"type": "text_element", "text": "MMMM", "font_size": 160, "color": "#FFFFFFFF"}]}]}]})");
    draw();
    // Red at half over black; the inner green at a quarter over that red.
    EXPECT_NEAR(out.pixel(200, 200).r, 128, 3);
    EXPECT_NEAR(out.pixel(87 + 50, 50).g, 64, 3);
    EXPECT_NEAR(out.pixel(87 + 50, 50).r, 96, 3);
    int brightest = 0;
    for (int x = 90; x < 310; ++x)
        for (int y = 340; y < 400; ++y) brightest = std::max(brightest, int{out.pixel(x, y).g});
    EXPECT_GT(brightest, 100); // the text shows, at most half as bright as white
    EXPECT_LE(brightest, 132);

    // A faded subtree does not hide what lies beneath it, however much of the screen it spans.
    EXPECT_FALSE(engine::screens_cover_view(s));
    auto* group = root.find("slot")->get_component<engine::canvas_group>();
    group->alpha = 1;
    EXPECT_TRUE(engine::screens_cover_view(s));
    group->alpha = 0;
    draw();
    EXPECT_EQ(out.pixel(200, 200), black);
    EXPECT_EQ(out.pixel(87 + 50, 50), black);
    EXPECT_EQ(screens.drawn_elements(), 0);
    EXPECT_FLOAT_EQ(engine::canvas_group::alpha_of(*root.find("slot/inner")), 0);
    group->alpha = 1;
    EXPECT_FLOAT_EQ(engine::canvas_group::alpha_of(*root.find("slot/inner")), 0.5f);
}

// An element turned about the viewing axis turns its image about the rect's centre, its ancestors' turns
// adding to its own; children are still laid out upright.
TEST_F(ScreenPixels, RotatedImagesTurnAboutTheirCentre) {
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "ray", "components": [{"type": "rect_layout", "size_delta": [640, 64]}, {"type": "image", "color": "#FF0000FF"}]}]})");
    draw();
    // 200 x 20 pixels across the middle.
    EXPECT_EQ(out.pixel(200 + 80, 200), red);
    EXPECT_EQ(out.pixel(200, 200 + 80), black);

    engine::game_object& ray = *root.find("ray");
    ray.local_euler.z = 90;
    draw();
    EXPECT_EQ(out.pixel(200 + 80, 200), black);
    EXPECT_EQ(out.pixel(200, 200 + 80), red);

    // 45 degrees counter-clockwise: up to the right on screen.
    ray.local_euler.z = 45;
    draw();
    EXPECT_EQ(out.pixel(200 + 50, 200 - 50), red);
    EXPECT_EQ(out.pixel(200 + 50, 200 + 50), black);

    // A turned parent turns it too: -45 on the canvas brings it back across.
    root.local_euler.z = -45;
    draw();
    EXPECT_EQ(out.pixel(200 + 80, 200), red);
    root.local_euler.z = 0;
}

TEST_F(ScreenPixels, TextsDrawFromCachedLabelsAndClipToScrollViews) {
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "title", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
          "size_delta": [0, 200]}, {"type": "text_element", "text": "<color=#FF0000FF>Kolva</color> 골드 金币", "font_size": 120}]},
        {"name": "list", "components": [{"type": "rect_layout", "size_delta": [720, 200]}, {"type": "scroll_view", "content": "list/rows"}],
         "children": [{"name": "rows", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1],
           "pivot": [0.5, 1], "size_delta": [0, 1000]}, {"type": "image", "color": "#FFFFFFFF"}]}]}]})");
    draw();
    auto* title = root.find("title")->get_component<engine::text_element>();
    EXPECT_EQ(root.get_component<engine::screen_canvas>()->measurer(), &out);
    // Some red glyph pixels in the title's band, none beside the box.
    bool red_text = false;
    for (int y = 0; y < 60 && !red_text; ++y)
        for (int x = 88; x < 312 && !red_text; ++x) red_text = out.pixel(x, y).r > 200 && out.pixel(x, y).g < 60;
    EXPECT_TRUE(red_text);
    const int renders = out.label_renders();
    const int layouts = title->layout_count();
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(out.label_renders(), renders); // a still text is never rasterised again
    EXPECT_EQ(title->layout_count(), layouts);

    // The 1000-unit content shows only inside its 200-unit viewport (62.5 pixels around the middle).
    EXPECT_TRUE(lit(200, 200));
    EXPECT_FALSE(lit(200, 200 - 40));
    EXPECT_FALSE(lit(200, 200 + 40));
    root.find("list")->set_active(false);
    draw();
    EXPECT_FALSE(lit(200, 200));
}

TEST_F(ScreenPixels, OutlinesDrawTheSameLabelAroundItself) {
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "n", "components": [{"type": "rect_layout", "size_delta": [720, 400]},
        {"type": "text_element", "text": "H", "font_size": 300}]}]})");
    const auto count_pixels = [&](auto&& pick) {
        int n = 0;
        for (int y = 100; y < 300; ++y)
            for (int x = 88; x < 312; ++x) n += pick(out.pixel(x, y));
        return n;
    };
    const auto is_red = [](rgba8 p) { return p.r > 200 && p.g < 50; };
    const auto is_white = [](rgba8 p) { return p.r > 200 && p.g > 200; };
    draw();
    const int plain_white = count_pixels(is_white);
    ASSERT_GT(plain_white, 100);
    EXPECT_EQ(count_pixels(is_red), 0);
    const int renders = out.label_renders();

    auto* t = root.find("n")->get_component<engine::text_element>();
    t->outline_color = {1, 0, 0, 1};
    t->outline_width = 8;
    draw();
    EXPECT_GT(count_pixels(is_red), plain_white / 4);                   // a red band all round the letter
    EXPECT_NEAR(count_pixels(is_white), plain_white, plain_white / 10); // the letter itself stays on top
    EXPECT_EQ(out.label_renders(), renders);
}

TEST_F(ScreenPixels, PiecesOfDifferentFontsShareABaseline) {
    // A Latin "x" and, after a colour change, an "x" in a label that also holds Thai (a taller font): both
    // letters end on the same pixel row.
    widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "t", "components": [{"type": "rect_layout", "size_delta": [720, 400]},
        {"type": "text_element", "text": "x <color=#FF0000FF>x ภาษา</color>", "font_size": 120, "align": "left"}]}]})");
    draw();
    const auto rows = [&](auto&& pick) {
        int top = -1, bottom = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 88; x < 312; ++x)
                if (pick(out.pixel(x, y))) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return std::pair{top, bottom};
    };
    const auto white = rows([](rgba8 p) { return p.r > 200 && p.g > 200; });
    const auto red = rows([](rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; });
    ASSERT_GE(white.first, 0);
    ASSERT_GE(red.first, 0);
    EXPECT_NEAR(white.second, red.second, 1); // the red piece's lowest row may be a Thai letter's: none descend
}

TEST_F(ScreenPixels, ScreensGiveUpTheirMeasurerWithTheRenderer) {
    engine::game_object& root =
        widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}]})");
    {
        engine::screen_renderer passing{out};
        passing.draw(s);
        EXPECT_EQ(root.get_component<engine::screen_canvas>()->measurer(), &out);
    }
    EXPECT_EQ(root.get_component<engine::screen_canvas>()->measurer(), nullptr);
}

TEST(ScreenMeasure, TextsMeasureWithTheLiveScreenRendererFromTheFirstFrame) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "msg", "components": [{"type": "rect_layout", "size_delta": [200, 100]},
        {"type": "text_element", "text": "Not enough diamonds to open the chest", "font_size": 30}]}]})");
    auto* canvas = root.get_component<engine::screen_canvas>();
    auto* t = root.find("msg")->get_component<engine::text_element>();
    const float estimate = t->preferred_height();
    engine::offscreen_renderer out{{400, 400}, engine::load_font_settings(KOLVA_CONTENT)};
    const float real = t->preferred_height(out);
    ASSERT_NE(estimate, real); // the estimate's 0.6 em a letter and 1.2 em a line are not the font's
    {
        engine::screen_renderer screens{out};
        EXPECT_EQ(t->preferred_height(), real); // before anything was drawn
        screens.draw(s);
        EXPECT_EQ(canvas->measurer(), &out);
        EXPECT_EQ(t->preferred_height(), real);
    }
    // The canvas's renderer and the fallback go with the screen renderer.
    EXPECT_EQ(canvas->measurer(), nullptr);
    EXPECT_EQ(engine::screen_canvas::fallback_measurer(), nullptr);
    EXPECT_EQ(t->preferred_height(), estimate);
}

// A sliced frame keeps its corners' size whatever the rect's shape: the top-left corner of a wide button and
// of a tall one are the same pixels; a pressed button shows its pressed picture, not a tinted one.
TEST(ScreenSlices, CornersKeepTheirSizeAndStatesShowTheirPictures) {
    engine::offscreen_renderer out{{720, 1280}};
    const engine::content_library content(KOLVA_CONTENT);
    engine::screen_renderer screens{out, &content};
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "wide", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1],
          "pivot": [0, 1], "size_delta": [600, 120], "anchored_position": [40, -40]},
          {"type": "image", "sprite": "sprite/ui/button", "slice": 30, "pressed_sprite": "sprite/ui/button_pressed"},
          {"type": "selectable"}]},
        {"name": "tall", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1],
          "pivot": [0, 1], "size_delta": [120, 600], "anchored_position": [40, -400]},
          {"type": "image", "sprite": "sprite/ui/button", "slice": 30}]}]})");
    const auto draw = [&] {
        out.begin_frame({0, 0, 0, 1});
        screens.draw(s);
        out.end_frame();
    };
    draw();
    int differing = 0, lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const rgba8 a = out.pixel(40 + x, 40 + y), b = out.pixel(40 + x, 400 + y);
            differing += !(a == b);
            lit += !(a == black);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 200); // the corner holds the frame's outline and rim, not nothing
    // The middle of the wide button is its body colour, as is the middle of the tall one.
    EXPECT_EQ(out.pixel(340, 100), out.pixel(100, 700));

    const rgba8 standing = out.pixel(340, 100);
    root.find("wide")->get_component<engine::selectable>()->press(1);
    draw();
    const rgba8 pressed = out.pixel(340, 100);
    EXPECT_FALSE(pressed == standing);
    // The pressed picture is drawn untinted: its body is the picture's own grey, not the standing body × 0.78.
    EXPECT_GT(std::abs(static_cast<int>(pressed.r) - static_cast<int>(standing.r * 0.78f)), 4);
}

} // namespace
