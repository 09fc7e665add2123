#pragma once
// What circle and box colliders share: a shape at an offset from its object, a trigger flag, the layers it
// touches, and the fixture it keeps in the scene's physics world while it is live (enabled on an active
// object). The fixture sits on the body of the nearest live rigidbody on its object or its parents, placed
// where the object is relative to that body; without one, on a static body of its own at the object's
// position. Its category is its object's layer bit (1 << layer; the physics holds layers 0 to 15). Sizes
// follow the object's world scale; changes to fields, layer, scale or placement are applied before each
// physics step, or at once by refit().
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_watch.h"

namespace engine {

class rigidbody;

class collider : public component {
    KOLVA_COMPONENT(collider)
public:
    vec2 offset;                 // from the object's position, in its axes and scale
    bool is_trigger = false;     // a sensor: reports enter and exit, pushes nothing
    std::uint16_t mask = 0xffff; // the layers it touches; content gives a number or a list of layer names

    // While live: the body it sits on and its fixture; 0 otherwise.
    body_id body() const { return body_; }
    fixture_id fixture() const { return fixture_; }
    // The rigidbody whose body it sits on; nullptr on a static body of its own or when not live.
    rigidbody* attached_rigidbody() const;
    // Its object's layer bit; 0 (touching nothing) for a layer the physics cannot hold.
    std::uint16_t category() const;
    // Brings the fixture up to date with the fields, the layer, the scale, the placement and the nearest
    // rigidbody now.
    void refit();
    // The same, but only when something it depends on changed since the last fit: its fields, its layer, or
    // the place, turn or scale of its object or a parent (a body's own object may move: the shape sits at
    // the body's origin). Houses and lying items skip every step.
    void refit_if_changed();

    // The live colliders of a scene, in the order they went live.
    static const std::vector<collider*>& live_in(scene& s);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // A shape in the frame of the body it sits on. Circles read half_extents.x as their radius.
    struct shape_fit {
        vec2 half_extents;
        vec2 center;
        float angle_deg = 0;
        bool operator==(const shape_fit&) const = default;
    };
    // The shape for an object whose origin sits at `center` in the body's frame, turned by angle_deg from the
    // body, with the given world scale (absolute); `center` already includes `offset`.
    virtual shape_fit fit(vec2 center, float angle_deg, vec2 scale) const = 0;
    virtual fixture_id create_fixture(physics_world& w, body_id body, const shape_fit& shape, bool sensor,
                                      std::uint16_t category, std::uint16_t mask) const = 0;
    virtual void reshape(physics_world& w, fixture_id fixture, const shape_fit& shape) const = 0;
    // The class's own shape fields (a radius; a size and an angle), for telling whether they changed: where
    // they sit in the object (read each step) and how many there are.
    struct shape_field_refs {
        const float* at[3] = {};
        int count = 0;
    };
    virtual shape_field_refs shape_fields() const = 0;

private:
    void detach();
    void drop_fixture(physics_world& w);

    bool attached_ = false; // between on_enable and on_disable
    body_id body_ = 0;
    fixture_id fixture_ = 0;
    bool own_body_ = false; // body_ is a static body of its own
    vec2 own_position_;     // where its own body was last put
    float own_angle_ = 0;
    shape_fit fitted_;
    bool fitted_sensor_ = false;
    std::uint16_t fitted_category_ = 0, fitted_mask_ = 0;
    bool warned_layer_ = false;

    // What the last fit was made from: the fields, and the objects from this one up to the root.
    transform_watch watch_;
    bool on_own_object_body_ = false; // sits on a rigidbody of its own object
    std::uint64_t fitted_offset_ = 0;
    shape_field_refs fields_; // this collider's own, kept from the first fit
    std::uint32_t fitted_fields_[3] = {};
    int fitted_layer_ = 0;
    void remember_inputs(const rigidbody* rb);
    // What changed since the last fit, judged from the remembered inputs alone.
    transform_watch::change what_changed() const;
    // A collider on a static body of its own whose objects only moved or turned: the body follows, the shape
    // in the body's frame stays.
    void follow_own_body();
};

} // namespace engine
