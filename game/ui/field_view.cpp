#include "game/ui/field_view.h"
#include "game/ui/map_frame.h"
#include "game/ui/stick_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/text_element.h"
#include "game/flow/dungeon.h"
#include "game/flow/heroCam.h"
#include "game/local/localStr.h"

namespace kolva {

using engine::color;
using engine::vec2;

namespace {
constexpr color ground{0.16f, 0.2f, 0.17f, 1};
constexpr color grid_minor{0.2f, 0.25f, 0.21f, 1};
constexpr color grid_major{0.26f, 0.32f, 0.27f, 1};
constexpr color overlay_text{0.92f, 0.92f, 0.88f, 1};
} // namespace

engine::field_projection field_view::projection() const {
    const auto size = renderer_.size();
    return {camera_center, pixels_per_unit, {static_cast<float>(size.x), static_cast<float>(size.y)}};
}

vec2 field_view::to_screen(vec2 field) const { return projection().to_screen(field); }

void field_view::render(engine::scene& s) {
    if (const kolva::heroCam* cam = kolva::heroCam::instance) {
        camera_center = cam->centre();
        pixels_per_unit = base_pixels_per_unit * cam->zoom();
        // The view stays on the map where the map is larger than it.
        if (const kolva::dungeon* map = kolva::dungeon::instance)
            if (const auto bounds = map_frame::bounds(map->object())) {
                const auto size = renderer_.size();
                const vec2 half{static_cast<float>(size.x) * 0.5f / pixels_per_unit,
                                static_cast<float>(size.y) * 0.5f / pixels_per_unit};
                camera_center = map_frame::clamp(camera_center, half, *bounds);
            }
    }
    // Han characters take the glyph forms of the language being shown.
    renderer_.set_han_face(kolva::localStr::hanFaceOf(kolva::localStr::languageNum));
    if (engine::screens_cover_view(s)) {
        // A screen covers the whole view (the inventory, the shop): the field under it would not show.
        renderer_.begin_frame(ground);
    } else {
        // A floor or backdrop that covers the whole window is the frame's first fill.
        looks_.prepare(s, projection());
        renderer_.begin_frame(looks_.backdrop().value_or(ground));
        looks_.paint();
        if (looks_.seen_looks() == 0) draw_grid();
        bars_.draw(renderer_, s, projection());
        draw_world_texts(s);
    }
    if (show_frame_counter) draw_overlay(s);
    draw_player_stick(renderer_);
    engine::draw_screens(s, screens_);
    previews_.draw(s);
    renderer_.end_frame();
}

void field_view::draw_grid() {
    const auto size = renderer_.size();
    const float half_w = static_cast<float>(size.x) * 0.5f / pixels_per_unit;
    const float half_h = static_cast<float>(size.y) * 0.5f / pixels_per_unit;
    const int x0 = static_cast<int>(std::floor(camera_center.x - half_w)),
              x1 = static_cast<int>(std::ceil(camera_center.x + half_w));
    const int y0 = static_cast<int>(std::floor(camera_center.y - half_h)),
              y1 = static_cast<int>(std::ceil(camera_center.y + half_h));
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

void field_view::draw_world_texts(engine::scene& s) {
    // Floating numbers and names: centred on their object, lifted by its height (negative z is towards the
    // viewer), sized by the window like the screens and by the object's scale (numbers swell and settle).
    const float window_scale = static_cast<float>(renderer_.size().y) / 1280.0f;
    for (engine::component* c : s.all_components()) {
        if (&c->desc() != &engine::text_element::static_desc() || !c->is_active_and_enabled()) continue;
        auto& t = static_cast<engine::text_element&>(*c);
        if (t.text.empty() || t.object().get_component_in_parent<engine::screen_canvas>()) continue;
        const engine::vec3 at = t.object().position();
        const float scale = window_scale * std::abs(t.object().lossy_scale().x);
        if (scale <= 0) continue;
        vec2 centre = to_screen(at.xy()) + vec2{0, at.z * pixels_per_unit};
        // A label whose point is in view is kept whole inside it (names near the edges are not cut).
        const auto size = renderer_.size();
        const vec2 window{static_cast<float>(size.x), static_cast<float>(size.y)};
        if (centre.x >= 0 && centre.x <= window.x && centre.y >= 0 && centre.y <= window.y) {
            const engine::text_block& b = t.layout_for(renderer_, {0, 0}, scale);
            const float margin = 4 * window_scale;
            const float half_w = b.width * 0.5f + margin, half_h = b.height * 0.5f + margin;
            if (2 * half_w < window.x) centre.x = std::clamp(centre.x, half_w, window.x - half_w);
            if (2 * half_h < window.y) centre.y = std::clamp(centre.y, half_h, window.y - half_h);
        }
        screens_.draw_text(t, {centre.x, centre.y, 0, 0}, {0, 0}, scale);
    }
}

void field_view::draw_overlay(engine::scene& s) {
    const std::string line = "frame " + std::to_string(s.clock().frame);
    renderer_.draw_text(line, {12, 10}, 18, overlay_text);
}

} // namespace kolva
