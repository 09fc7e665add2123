#include "engine/scene/physics_queries.h"

#include <cmath>
#include <string>

#include "engine/scene/collider.h"
#include "engine/scene/content.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

std::uint16_t layer_bit(int layer) {
    return layer >= 0 && layer < 16 ? static_cast<std::uint16_t>(1u << layer) : std::uint16_t{0};
}

namespace {

std::uint16_t named_layer_bit(const std::string& name, const layer_table* layers) {
    if (!layers) throw value_error("layer names need the content's settings/layers; give the mask as a number");
    const int layer = layers->find(name);
    if (layer < 0) throw value_error("unknown layer \"" + name + "\" (see settings/layers)");
    if (layer > 15)
        throw value_error("layer \"" + name + "\" is " + std::to_string(layer) +
                          ", but colliders hold only layers 0 to 15");
    return layer_bit(layer);
}

collider* find_in_tree(game_object& o, std::uint64_t serial) {
    if (component* c = find_component_by_serial(&o, serial))
        return c->desc().is_a(collider::static_desc()) ? static_cast<collider*>(c) : nullptr;
    for (game_object* child : o.children())
        if (collider* c = find_in_tree(*child, serial)) return c;
    return nullptr;
}

// The collider of a query's hit. A fixture lives no longer than its collider is attached (a collider removes
// it when disabled or destroyed, and the world forgets a fixture's tag as soon as its removal is queued), so
// the collider found for a fixture once is tagged onto it and read back from then on, instead of searching
// its body's object tree at every hit. What the search would still tell: whether the collider's object is in
// that tree now (it may have been moved out since, until its next fit), a walk up of a step or two.
collider* collider_of_hit(scene& s, const query_hit& h) {
    if (h.tag) {
        auto* tagged = static_cast<collider*>(const_cast<void*>(h.tag));
        if (const game_object* holder = s.resolve(object_id::unpack(h.body_user)))
            for (const game_object* o = &tagged->object(); o; o = o->parent())
                if (o == holder) return tagged;
    }
    collider* c = collider_of(s, h.body_user, h.user);
    if (c) s.physics().set_tag(h.fixture, c);
    return c;
}

void to_hits(scene& s, const std::vector<query_hit>& found, std::vector<collider_hit>& out) {
    out.clear();
    for (const query_hit& h : found)
        if (collider* c = collider_of_hit(s, h)) out.push_back({c, &c->object(), h.point, h.fraction});
}

} // namespace

std::uint16_t parse_layer_mask(const nlohmann::json& value, const layer_table* layers) {
    if (value.is_number()) {
        const double n = value.get<double>();
        if (n != std::floor(n) || n < 0 || n > 0xffff)
            throw value_error("expected a layer mask from 0 to 65535, a layer name or a list of layer names");
        note_lenient("the number " + std::to_string(static_cast<long>(n)) +
                     " read as a layer mask: write a layer name or a list of layer names ([] for none)");
        return static_cast<std::uint16_t>(n);
    }
    if (value.is_string()) return named_layer_bit(value.get<std::string>(), layers);
    if (value.is_array()) {
        std::uint16_t mask = 0;
        for (const auto& v : value) {
            if (!v.is_string()) throw value_error("a list of layer names holds only names");
            mask = static_cast<std::uint16_t>(mask | named_layer_bit(v.get<std::string>(), layers));
        }
        return mask;
    }
    throw value_error("expected a layer mask: a number, a layer name or a list of layer names");
}

collider* collider_of(const scene& s, std::uint64_t body_user, std::uint64_t fixture_user) {
    // The body belongs to the collider's object or to an object above it with the rigidbody.
    game_object* holder = s.resolve(object_id::unpack(body_user));
    return holder && fixture_user != 0 ? find_in_tree(*holder, fixture_user) : nullptr;
}

std::vector<collider_hit> overlap_circle(scene& s, vec2 center, float radius, std::uint16_t mask,
                                         bool include_triggers) {
    std::vector<collider_hit> out;
    overlap_circle(s, center, radius, mask, include_triggers, out);
    return out;
}

void overlap_circle(scene& s, vec2 center, float radius, std::uint16_t mask, bool include_triggers,
                    std::vector<collider_hit>& out) {
    thread_local std::vector<query_hit> found; // the main thread's, kept for its room
    s.physics().overlap_circle(center, radius, mask, include_triggers, found);
    to_hits(s, found, out);
}

std::vector<collider_hit> ray_cast(scene& s, vec2 from, vec2 to, std::uint16_t mask, bool include_triggers) {
    std::vector<collider_hit> out;
    to_hits(s, s.physics().ray_cast(from, to, mask, include_triggers), out);
    return out;
}

bool point_on(scene& s, vec2 point, std::uint16_t mask) { return s.physics().point_on(point, mask); }

} // namespace engine
