/*
 * Ties a component to the object that holds it: its scene and clock are reached through object_,
 * which must be set first. Changing the enabled flag becomes a wake or a sleep only under an
 * active, fully built object. Routines start with the component as owner, which lets
 * stop_all_routines end just its own.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

const class_desc& component::static_desc() {
    static const class_desc d = [] {
        class_desc c;
        c.name = "component";
        return c;
    }();
    return d;
}

scene& component::world() const { return object_->owner(); }
const game_clock& component::clock() const { return object_->owner().clock(); }

bool component::is_active_and_enabled() const {
    return enabled_ && !removing_ && !forgotten_ && object_ && object_->active_in_hierarchy();
}

void component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored even here; only the callbacks are held back.
    if (!object_ || object_->building_ || !object_->active_in_hierarchy()) return;
    if (on)
        wake_enable();
    else
        sleep();
}

routine_id component::start_routine(routine r) { return world().routines().start(std::move(r), this); }
void component::stop_routine(routine_id id) { world().routines().stop(id); }
void component::stop_all_routines() {
    if (object_) world().routines().stop_owned_by(this);
}

std::uint64_t serial_of(const component* c) { return c ? c->serial_ : 0; }
std::uint32_t handle_slot_of(const component* c) { return c ? c->handle_slot_ : 0; }
game_object* owner_of(const component* c) { return c ? c->object_ : nullptr; }

component* find_component_by_serial(game_object* o, std::uint64_t serial) {
    // Serial 0 is what serial_of gives for null, so it must match nothing.
    if (!o || serial == 0) return nullptr;
    for (const auto& c : o->components())
        if (serial_of(c.get()) == serial) return c.get();
    return nullptr;
}

} // namespace engine
