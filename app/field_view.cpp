/*
 * Turns the scene into one frame of draw calls, back to front: ground colour, grid, colliders,
 * world texts, frame counter, screens. The camera's centre and zoom are settled before any
 * drawing, because to_screen and the field passes read them as shared state. Between frames,
 * to_screen therefore answers for the view set last.
 */
#include "app/field_view.h"

#include <cmath>
#include <string>

#include "engine/scene/box_collider.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/game_object.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/text_element.h"
#include "game/flow/heroCam.h"
#include "game/local/localStr.h"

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

// The camera's centre maps to the middle of the window, and y is subtracted because window y grows
// downwards. In a 540 x 960 window with the centre at (0, 0) and 32 pixels a unit, field point (2,
// 3) lands at (270 + 64, 480 - 96) = (334, 384).
vec2 field_view::to_screen(vec2 field) const {
    const auto size = renderer_.size();
    return {static_cast<float>(size.x) * 0.5f + (field.x - camera_center.x) * pixels_per_unit,
            static_cast<float>(size.y) * 0.5f - (field.y - camera_center.y) * pixels_per_unit};
}

void field_view::render(engine::scene& s) {
    if (const kolva::heroCam* cam = kolva::heroCam::instance) {
        camera_center = cam->centre();
        pixels_per_unit = base_pixels_per_unit * cam->zoom();
    }
    // Han characters take the glyph forms of the language being shown.
    renderer_.set_han_face(kolva::localStr::hanFaceOf(kolva::localStr::languageNum));
    renderer_.begin_frame(ground);
    draw_grid();
    draw_objects(s);
    draw_world_texts(s);
    draw_overlay(s);
    engine::draw_screens(s, screens_);
    renderer_.end_frame();
}

void field_view::draw_grid() {
    const auto size = renderer_.size();
    // Half the view in field units; the division needs pixels_per_unit above zero.
    const float half_w = static_cast<float>(size.x) * 0.5f / pixels_per_unit;
    const float half_h = static_cast<float>(size.y) * 0.5f / pixels_per_unit;
    // Rounding outwards covers the partly visible cells at both edges: 540 pixels at 32 a unit
    // give half_w 8.4375, so around centre 0 the lines run from -9 to 9.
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

void field_view::draw_objects(engine::scene& s) {
    // Until objects carry their own look, the field shows its colliders: solid ones filled, triggers as rings.
    for (engine::collider* c : s.live_colliders()) {
        const engine::game_object& o = c->object();
        const engine::vec3 scale = o.lossy_scale();
        // The offset is in the object's own space, so it is scaled first, then turned, then added
        // to the position; turning first would skew it under an uneven scale.
        const engine::vec2 at =
            o.position().xy() +
            engine::rotate_deg({c->offset.x * scale.x, c->offset.y * scale.y}, o.world_angle());
        const color tint = c->is_trigger ? color{0.55f, 0.8f, 0.95f, 0.8f} : marker;
        if (c->desc().is_a(engine::circle_collider::static_desc())) {
            const auto* circle = static_cast<const engine::circle_collider*>(c);
            const float r = circle->world_radius() * pixels_per_unit;
            // A solid circle is a ring as thick as its radius, which leaves no hole.
            renderer_.draw_ring(to_screen(at), r, c->is_trigger ? 1.5f : r, tint);
        } else if (c->desc().is_a(engine::box_collider::static_desc())) {
            const auto* box = static_cast<const engine::box_collider*>(c);
            const engine::vec2 half{box->size.x * scale.x * 0.5f, box->size.y * scale.y * 0.5f};
            const engine::vec2 corners[4] = {
                {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
            engine::vec2 screen[4];
            for (int i = 0; i < 4; ++i)
                screen[i] = to_screen(at + engine::rotate_deg(corners[i], o.world_angle() + box->angle));
            // The corners go round the box in order, so neighbours share an edge, and the modulo
            // joins corner 3 back to corner 0.
            for (int i = 0; i < 4; ++i) renderer_.draw_line(screen[i], screen[(i + 1) % 4], 2, tint);
        }
    }
}

void field_view::draw_world_texts(engine::scene& s) {
    // Floating numbers and names: centred on their object, lifted by its height (negative z is towards the
    // viewer), sized by the window like the screens and by the object's scale (numbers swell and settle).
    const float window_scale = static_cast<float>(renderer_.size().y) / 1280.0f;
    for (engine::component* c : s.all_components()) {
        // Comparing descriptor addresses admits text_element itself and no derived type, which
        // also makes the cast below valid.
        if (&c->desc() != &engine::text_element::static_desc() || !c->is_active_and_enabled()) continue;
        auto& t = static_cast<engine::text_element&>(*c);
        // A text under a screen_canvas is left to draw_screens, which runs later in the frame.
        if (t.text.empty() || t.object().get_component_in_parent<engine::screen_canvas>()) continue;
        const engine::vec3 at = t.object().position();
        // A mirrored object has a negative x scale; abs keeps its text at a positive size.
        const float scale = window_scale * std::abs(t.object().lossy_scale().x);
        if (scale <= 0) continue;
        // Height is added in window pixels after the projection: z = -1 at 32 pixels a unit moves
        // the text 32 pixels up.
        const vec2 centre = to_screen(at.xy()) + vec2{0, at.z * pixels_per_unit};
        screens_.draw_text(t, {centre.x, centre.y, 0, 0}, {0, 0}, scale);
    }
}

void field_view::draw_overlay(engine::scene& s) {
    const std::string line = "frame " + std::to_string(s.clock().frame);
    renderer_.draw_text(line, {12, 10}, 18, overlay_text);
}

} // namespace kolva::app
