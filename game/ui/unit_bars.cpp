/*
 * Walks the scene's components, places a bar above each living unit that reaches into the window
 * and fills it by the unit's share of health. Positions go from field to screen through the
 * projection, while bar sizes scale with the window's height down to fixed minimums. The pieces
 * are drawn back to front: ring, back, fill, then name.
 */
#include "game/ui/unit_bars.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

using engine::color;
using engine::vec2;

namespace {
constexpr color bar_back{0.05f, 0.06f, 0.09f, 0.85f};
constexpr color name_edge{0, 0, 0, 0.85f};
} // namespace

void unit_bars::draw(engine::renderer& r, engine::scene& s, const engine::field_projection& view) {
    drawn_ = 0;
    const float k = view.window.y / 1280.0f; // pixels per reference unit of the screens
    const engine::game_object* player = game::playerHero.get();
    const bool arena = dungeon::instance && dungeon::instance->type == dungeon::en_type::pk;
    for (engine::component* c : s.all_components()) {
        // The class test has to come first: it is what makes the static_cast below valid.
        if (!c->desc().is_a(kolva::unit::static_desc()) || !c->is_active_and_enabled()) continue;
        auto& u = static_cast<kolva::unit&>(*c);
        // A maxHp above 0 is also what the division for the filled part relies on.
        if (u.isDead || !(u.maxHp > 0)) continue;
        const engine::vec3 at = u.object().position();
        const vec2 centre = view.to_screen(at.xy()) + vec2{0, at.z * view.pixels_per_unit};
        const float radius = std::max(4.0f * k, u.finalRadius() * view.pixels_per_unit);
        if (centre.x + radius < 0 || centre.x - radius > view.window.x || centre.y + radius < 0 ||
            centre.y - radius > view.window.y)
            continue;
        const bool is_player = &u.object() == player;
        const color fill = is_player ? player_hp : (u.isHero() ? rival_hp : monster_hp);
        // A unit with a screen radius of 20 in a window 1280 high gets the least width, 44; one of
        // radius 40 gets 68. At half that window height the bar is 5 pixels high, not 4.
        const float w = std::max(44.0f * k, radius * 1.7f), h = std::max(5.0f, 8.0f * k);
        const engine::rect back{std::round(centre.x - w * 0.5f), std::round(centre.y - radius - h - 8 * k), w, h};
        if (is_player && arena) r.draw_ring(centre, radius * 1.45f, std::max(2.0f, 4.0f * k), player_mark);
        r.fill_rect(back, bar_back);
        const float part = std::clamp(u.hp() / u.maxHp, 0.0f, 1.0f);
        const float edge = std::max(1.0f, std::round(1.5f * k));
        // With k = 1 the edge is 2 pixels, so a bar 44 wide has 40 to fill and half health draws
        // 20.
        if (part > 0)
            r.fill_rect({back.x + edge, back.y + edge, (back.w - 2 * edge) * part, back.h - 2 * edge}, fill);
        ++drawn_;
        if (is_player && arena) {
            const auto* h_ = u.object().get_component<kolva::hero>();
            const std::string& name = h_ ? h_->name : u.name;
            const vec2 label{std::round(centre.x), std::round(back.y - 4 * k)};
            const float px = std::round(22 * k);
            // Four shifted copies make the outline, so the name itself has to be drawn after them.
            for (vec2 d : {vec2{-1, 0}, vec2{1, 0}, vec2{0, -1}, vec2{0, 1}})
                r.draw_text(name, label + d * std::max(1.0f, std::round(2 * k)), px, name_edge,
                            engine::text_align::bottom);
            r.draw_text(name, label, px, player_mark, engine::text_align::bottom);
        }
    }
}

} // namespace kolva
