#pragma once
// The 2-D physics layer over Box2D: zero gravity, one unit one metre. Bodies belong to scene objects by
// object id (held in Box2D's user data); the scene moves transforms to and from bodies around each step.
//
// Box2D facts heeded here: its asserts abort, so no zero-length ray cast ("is this point on a floor" is a tiny
// AABB query plus a point test) and no body or fixture change inside a callback or during the step (such
// changes are queued); its queries ignore filter bits and report sensors, so filtering by category is ours.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

class b2World;

namespace engine {

enum class body_kind { static_body, kinematic, dynamic };

using body_id = std::uint32_t;    // 0 is none
using fixture_id = std::uint32_t; // 0 is none

struct body_def {
    body_kind kind = body_kind::dynamic;
    vec2 position;
    float angle_deg = 0;
    float linear_damping = 0;
    bool fixed_rotation = true;
    bool bullet = false;
    std::uint64_t user = 0; // the owning object's packed id
};

struct circle_def {
    float radius = 0.5f;
    vec2 offset; // from the body's origin
    float density = 1;
    float friction = 0;
    float restitution = 0;
    bool sensor = false;
    std::uint16_t category = 1;  // the layer's bit
    std::uint16_t mask = 0xffff; // the layers it touches
    std::uint64_t user = 0;      // the owning collider's serial
};

// A rectangle (floors, walls): half extents, centre offset and angle from the body.
struct box_def {
    vec2 half_extents{0.5f, 0.5f};
    vec2 offset;
    float angle_deg = 0;
    float density = 1;
    float friction = 0;
    float restitution = 0;
    bool sensor = false;
    std::uint16_t category = 1;
    std::uint16_t mask = 0xffff;
    std::uint64_t user = 0;
};

struct contact_event {
    bool begin = true;   // false: the contact ended
    bool trigger = true; // at least one fixture is a sensor; false: two solid fixtures touching
    fixture_id a = 0, b = 0;
    std::uint64_t user_a = 0, user_b = 0;           // fixtures' user values
    std::uint64_t body_user_a = 0, body_user_b = 0; // bodies' user values
};

struct query_hit {
    fixture_id fixture = 0;
    std::uint64_t user = 0;      // fixture's user value
    std::uint64_t body_user = 0; // body's user value
    vec2 point;                  // ray casts: where it was hit
    float fraction = 0;          // ray casts: 0 at the start, 1 at the end
    const void* tag = nullptr;   // what set_tag last gave the fixture
};

class physics_world {
public:
    physics_world();
    ~physics_world();
    physics_world(const physics_world&) = delete;
    physics_world& operator=(const physics_world&) = delete;

    body_id create_body(const body_def& def);
    void destroy_body(body_id body); // its fixtures go with it
    fixture_id add_circle(body_id body, const circle_def& def);
    fixture_id add_box(body_id body, const box_def& def);
    void remove_fixture(fixture_id fixture);
    // Replaces a circle's shape (radius, offset) keeping its other settings.
    void set_circle(fixture_id fixture, float radius, vec2 offset);
    // Replaces a box's shape (half extents, centre offset, angle) keeping its other settings.
    void set_box(fixture_id fixture, vec2 half_extents, vec2 offset, float angle_deg);
    void set_filter(fixture_id fixture, std::uint16_t category, std::uint16_t mask);
    void set_body_enabled(body_id body, bool enabled);

    vec2 position(body_id body) const;
    float angle_deg(body_id body) const;
    void set_transform(body_id body, vec2 position, float angle_deg);
    vec2 velocity(body_id body) const;
    void set_velocity(body_id body, vec2 v);
    float mass(body_id body) const;
    // Scales the body's density so that its mass becomes m (a unit's mass follows its size).
    void set_mass(body_id body, float m);
    body_kind kind(body_id body) const;
    void set_kind(body_id body, body_kind kind);

    // Advances the world; contact begin and end events of the step are kept for drain_events.
    void step(float dt, int velocity_iterations = 8, int position_iterations = 3);
    // The events gathered since the last drain (by steps, and by destroyed or filtered fixtures), in order.
    std::vector<contact_event> drain_events();
    // Called at once for each event as it is gathered, mostly inside the step: the world is locked then, so
    // body and fixture changes made from it are queued and applied when the step (or destroy) returns.
    void set_contact_listener(std::function<void(const contact_event&)> listener);
    // Inside the step or a contact callback: changes are being queued.
    bool locked() const;

    // Fixtures whose shape overlaps the circle, filtered by category against mask, sensors included when
    // asked; in a deterministic order (by fixture id).
    std::vector<query_hit> overlap_circle(vec2 center, float radius, std::uint16_t mask,
                                          bool include_sensors = true) const;
    // The same into out (emptied first), which keeps its room from call to call.
    void overlap_circle(vec2 center, float radius, std::uint16_t mask, bool include_sensors,
                        std::vector<query_hit>& out) const;
    // The same answer from Box2D's own tree, building no query grid: for a query right after a change to the
    // still fixtures (placing a house and trying it at a few spots), where a grid build would cost more than
    // it saves.
    void overlap_circle_unindexed(vec2 center, float radius, std::uint16_t mask, bool include_sensors,
                                  std::vector<query_hit>& out) const;
    // Fixtures the segment crosses, nearest first; sensors included when asked. A zero-length segment
    // reports nothing.
    std::vector<query_hit> ray_cast(vec2 from, vec2 to, std::uint16_t mask, bool include_sensors = false) const;
    // Whether a fixture of the mask contains the point (floors are sensor boxes or circles).
    bool point_on(vec2 point, std::uint16_t mask) const;
    // The fixture point_on finds there, or 0 when it finds none.
    fixture_id fixture_at(vec2 point, std::uint16_t mask) const;
    // Whether point_on would find this fixture at the point: it is still there, on the mask, on an enabled
    // body, and contains the point. Asks that one fixture instead of the world (ground a unit already knows).
    bool fixture_contains(fixture_id fixture, vec2 point, std::uint16_t mask) const;
    // A value of the caller's that queries hand back with the fixture's hits (what owns it, found once instead
    // of on every hit). It goes with the fixture, and is cleared as soon as the fixture's or its body's removal
    // is queued: a query never hands back the tag of a fixture on its way out.
    void set_tag(fixture_id fixture, const void* tag);

    std::size_t body_count() const;
    std::size_t fixture_count() const;
    // How many times the circle queries' grid was built (once after each step or change that a query followed).
    std::size_t grid_builds() const;
    // Stops the body, spin included, and makes its broad-phase boxes and contacts afresh (reporting the ends
    // and beginnings of its contacts), as after a body was lost: a value that is not a number left in them
    // would lose it again in the next step.
    void clear_motion(body_id body);
    // Bodies put back after the solver lost them (a position that is not a number), counted each time.
    void count_recovery() { ++recoveries_; }
    std::size_t recoveries() const { return recoveries_; }
    // The Box2D world itself, read-only (a bare copy of it measures what the physics costs alone).
    const b2World& box2d() const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
    std::size_t recoveries_ = 0;
};

} // namespace engine
