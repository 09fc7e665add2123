#pragma once
// The base of every component. The scene calls its callbacks in this order over a component's life:
// on_create (once, when its whole template tree exists and its object is first active), on_enable (each time it
// becomes active and enabled), on_start (once, before its first physics step or frame), then every frame
// on_fixed_update (per physics step), on_update, on_late_update; on_disable; on_destroy (once, when it or its
// object is destroyed at the end of a frame). Trigger enter and exit arrive after the physics step that made
// them. A component owns the routines it starts: disabling or destroying it stops them.
#include <cstdint>
#include <type_traits>

#include "engine/scene/describe.h"
#include "engine/scene/object_ref.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"

namespace engine {

class collider;
class game_object;
class scene;

// The per-frame callbacks a class overrides; the scene calls each only on the components that take it.
enum frame_callback : unsigned { takes_fixed_update = 1, takes_update = 2, takes_late_update = 4, takes_all = 7 };

// What KOLVA_COMPONENT reports: a callback counts as taken when the class or a base between it and component
// overrides it (the member's type then names that class, not component).
template <class F, class U, class L> constexpr unsigned frame_callbacks_of(F, U, L);

class component {
public:
    component() = default;
    virtual ~component() = default;
    component(const component&) = delete;
    component& operator=(const component&) = delete;

    static const class_desc& static_desc();
    virtual const class_desc& desc() const { return static_desc(); }
    // The frame callbacks this class takes (frame_callback bits); a class without KOLVA_COMPONENT takes all.
    virtual unsigned frame_callbacks() const { return takes_all; }

    game_object& object() const { return *object_; }
    scene& world() const;
    const game_clock& clock() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, and its object active with all its parents.
    bool is_active_and_enabled() const;

    routine_id start_routine(routine r);
    void stop_routine(routine_id id);
    void stop_all_routines();

    template <class T> T* get_component() const;

    // Lifecycle callbacks.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_fixed_update() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(collider& /*other*/) {}
    virtual void on_trigger_exit(collider& /*other*/) {}

private:
    friend class game_object;
    void wake_create(); // on_create once
    void wake_enable(); // on_enable when created, enabled and not yet live
    void sleep();       // on_disable when live, and its routines stop
    friend class scene;
    friend std::uint64_t serial_of(const component*);
    friend std::uint32_t handle_slot_of(const component*);
    friend game_object* owner_of(const component*);

    game_object* object_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint32_t handle_slot_ = 0; // its slot in the scene's handle table (object_ref.h)
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // on_enable ran and on_disable has not yet
    bool started_ = false;
    bool removing_ = false;
    bool forgotten_ = false; // leaving the scene's lists with its object
    bool listed_ = false;    // in the scene's lists, at the places list_at_ gives
    unsigned callbacks_ = takes_all;
    std::uint32_t list_at_[5] = {}; // its index in each of the scene's component lists (scene::list_kind)
};

template <class F, class U, class L> constexpr unsigned frame_callbacks_of(F, U, L) {
    using plain = void (component::*)();
    return (std::is_same_v<F, plain> ? 0u : takes_fixed_update) | (std::is_same_v<U, plain> ? 0u : takes_update) |
           (std::is_same_v<L, plain> ? 0u : takes_late_update);
}

} // namespace engine
