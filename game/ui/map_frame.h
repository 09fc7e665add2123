#pragma once
// Keeps the field's view on the map: where a map is larger than the view along an axis, the view's centre
// stays far enough from the map's edges that no empty ground beyond them shows; along an axis where the map
// is smaller than the view, the view follows the hero as it is.
#include <optional>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace kolva {

class map_frame {
public:
    // The map's extent on the field: the rect shapes of the looks of its children named "floor" (an axis-
    // aligned box around each, turned shapes included), joined; nullopt for a map without such a floor.
    static std::optional<engine::rect> bounds(const engine::game_object& map);
    // The view's centre moved as little as needed to keep a view of half-size `half` (field units) inside
    // `map` along each axis where the map is at least as large as the view.
    static engine::vec2 clamp(engine::vec2 centre, engine::vec2 half, engine::rect map);
};

} // namespace kolva
