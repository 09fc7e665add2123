/*
 * Measures the ground of a map and holds a view inside it. bounds() joins the floors' rects into
 * one extent, and clamp() limits a view's centre to such an extent; neither keeps state between
 * calls.
 */
#include "game/ui/map_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/look.h"

namespace kolva {

std::optional<engine::rect> map_frame::bounds(const engine::game_object& map) {
    std::optional<engine::rect> out;
    for (const engine::game_object* child : map.children()) {
        if (child->name() != "floor" || !child->active_self()) continue;
        const engine::look* l = child->get_component<engine::look>();
        if (!l) continue;
        const engine::vec3 p = child->position();
        const engine::vec3 sc = child->lossy_scale();
        for (const engine::look_shape& sh : l->shapes) {
            if (sh.shape != engine::look_kind::rect) continue;
            const float a = sh.angle * 3.14159265f / 180.0f;
            // Both sides of a turned rect add to each side of the box around it: 4 by 2 turned 90
            // degrees gives about w = 2 and h = 4.
            const float w = std::abs(sh.size.x * std::cos(a)) + std::abs(sh.size.y * std::sin(a));
            const float h = std::abs(sh.size.x * std::sin(a)) + std::abs(sh.size.y * std::cos(a));
            const engine::rect r{p.x + sh.at.x * sc.x - w * std::abs(sc.x) * 0.5f,
                                 p.y + sh.at.y * sc.y - h * std::abs(sc.y) * 0.5f, w * std::abs(sc.x),
                                 h * std::abs(sc.y)};
            if (!out) {
                out = r;
            } else {
                const float x0 = std::min(out->x, r.x), y0 = std::min(out->y, r.y);
                const float x1 = std::max(out->x + out->w, r.x + r.w), y1 = std::max(out->y + out->h, r.y + r.h);
                out = engine::rect{x0, y0, x1 - x0, y1 - y0};
            }
            break; // the first rect is the ground itself; the rest are details on it
        }
    }
    return out;
}

engine::vec2 map_frame::clamp(engine::vec2 centre, engine::vec2 half, engine::rect map) {
    // The size test also keeps std::clamp's low bound from passing its high one, which would be
    // undefined. On a map from 0 to 20 with half.x = 5 the centre is held between 5 and 15.
    if (map.w >= 2 * half.x) centre.x = std::clamp(centre.x, map.x + half.x, map.x + map.w - half.x);
    if (map.h >= 2 * half.y) centre.y = std::clamp(centre.y, map.y + half.y, map.y + map.h - half.y);
    return centre;
}

} // namespace kolva
