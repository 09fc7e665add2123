#include "app/field_view.h"

#include <cmath>
#include <string>

#include "engine/scene/game_object.h"

namespace kolva::app {

using engine::color;
using engine::vec2;

namespace {
constexpr color ground{0.16f, 0.2f, 0.17f, 1};
constexpr color grid_minor{0.2f, 0.25f, 0.21f, 1};
constexpr color grid_major{0.26f, 0.32f, 0.27f, 1};
constexpr color marker{0.85f, 0.8f, 0.55f, 1};
constexpr color overlay_text{0.92f, 0.92f, 0.88f, 1};
} // namespace

vec2 field_view::to_screen(vec2 field) const {
    const auto size = renderer_.size();
    return {static_cast<float>(size.x) * 0.5f + (field.x - camera_center.x) * pixels_per_unit,
            static_cast<float>(size.y) * 0.5f - (field.y - camera_center.y) * pixels_per_unit};
}

void field_view::render(engine::scene& s) {
    renderer_.begin_frame(ground);
    draw_grid();
    draw_objects(s);
    draw_overlay(s);
    renderer_.end_frame();
}

void field_view::draw_grid() {
    const auto size = renderer_.size();
    const float half_w = static_cast<float>(size.x) * 0.5f / pixels_per_unit;
    const float half_h = static_cast<float>(size.y) * 0.5f / pixels_per_unit;
    const int x0 = static_cast<int>(std::floor(camera_center.x - half_w)), x1 = static_cast<int>(std::ceil(camera_center.x + half_w));
    const int y0 = static_cast<int>(std::floor(camera_center.y - half_h)), y1 = static_cast<int>(std::ceil(camera_center.y + half_h));
    for (int x = x0; x <= x1; ++x) {
        const float sx = to_screen({static_cast<float>(x), 0}).x;
        renderer_.draw_line({sx, 0}, {sx, static_cast<float>(size.y)}, x % 5 == 0 ? 2.0f : 1.0f,
                            x % 5 == 0 ? grid_major : grid_minor);
    }
    for (int y = y0; y <= y1; ++y) {
        const float sy = to_screen({0, static_cast<float>(y)}).y;
        renderer_.draw_line({0, sy}, {static_cast<float>(size.x), sy}, y % 5 == 0 ? 2.0f : 1.0f,
                            y % 5 == 0 ? grid_major : grid_minor);
    }
}

void field_view::draw_objects(engine::scene& s) {
    // Until objects carry their own drawing, each active root shows as a small marker with its name.
    for (const engine::game_object* o : s.roots()) {
        if (!o->active_in_hierarchy()) continue;
        const vec2 p = to_screen(o->position().xy());
        renderer_.draw_ring(p, 6, 2, marker);
        renderer_.draw_text(o->name(), {p.x, p.y - 10}, 14, marker, engine::text_align::bottom);
    }
}

void field_view::draw_overlay(engine::scene& s) {
    const std::string line = "frame " + std::to_string(s.clock().frame);
    renderer_.draw_text(line, {12, 10}, 18, overlay_text);
}

} // namespace kolva::app
