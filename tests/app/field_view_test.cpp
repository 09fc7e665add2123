#include "app/field_view.h"

#include <gtest/gtest.h>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/content.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/widget_classes.h"

namespace {

// The screens go over the field; a text outside any screen floats at its object's place on the field.
TEST(FieldView, DrawsScreensOverTheFieldAndTextsOnIt) {
    engine::register_widget_classes();
    engine::offscreen_renderer out{{540, 960}, engine::load_font_settings(KOLVA_CONTENT)};
    kolva::app::field_view view(out);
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
