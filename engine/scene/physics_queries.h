#pragma once
// Physics queries for game code, answering with colliders and their objects, and the layer masks they take.
// Layers are the numbers 0 to 15 that content names in "settings/layers"; a mask has one bit per layer.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class collider;
class game_object;
class layer_table;
class scene;

struct collider_hit {
    collider* coll = nullptr;
    game_object* object = nullptr; // the collider's object
    vec2 point;                    // ray casts: where the segment meets it
    float fraction = 0;            // ray casts: 0 at the start, 1 at the end
};

// The bit of a layer; 0 for a layer outside 0..15.
std::uint16_t layer_bit(int layer);
// A mask from content: a number (the bits), a layer name, or a list of layer names. Names need the layer
// table (nullptr: numbers only). Throws value_error saying what was expected.
std::uint16_t parse_layer_mask(const nlohmann::json& value, const layer_table* layers);

// The collider that a physics event or query hit names by its body's user value and its fixture's user value;
// nullptr once it or its object is gone.
collider* collider_of(const scene& s, std::uint64_t body_user, std::uint64_t fixture_user);

// Colliders on the mask's layers that overlap the circle, triggers included unless asked, in the same order
// for the same world.
std::vector<collider_hit> overlap_circle(scene& s, vec2 center, float radius, std::uint16_t mask,
                                         bool include_triggers = true);
// The same into out (emptied first), allocating nothing once out has room: for queries made many times a
// second.
void overlap_circle(scene& s, vec2 center, float radius, std::uint16_t mask, bool include_triggers,
                    std::vector<collider_hit>& out);
// Colliders on the mask's layers that the segment crosses, nearest first; a zero-length segment finds nothing.
// A collider that contains the start is not reported.
std::vector<collider_hit> ray_cast(scene& s, vec2 from, vec2 to, std::uint16_t mask,
                                   bool include_triggers = false);
// Whether the point lies on a collider of the mask's layers (the grounded test), triggers included.
bool point_on(scene& s, vec2 point, std::uint16_t mask);

} // namespace engine
