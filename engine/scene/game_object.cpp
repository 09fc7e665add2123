/*
 * Keeps game objects in a tree and runs their activity, component callbacks, transforms and calls
 * by name. An object counts as active only when it and its parents up to the root are, and
 * refresh_activity keeps that answer in active_in_hierarchy_. Components are put to sleep before
 * an object's flags change and woken after, with creation running ahead of enabling; while
 * building_ is set, these passes are held back. Roots are listed in the scene's roots_, other
 * objects in their parent's children_. Destroying objects and removing components is requested
 * from the scene.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/diagnostics.h"

#include "engine/scene/scene.h"

namespace engine {

object_ref::object_ref(game_object* o) : tables_(o ? &o->owner() : nullptr), id_(o ? o->id() : object_id{}) {}
object_ref::object_ref(const scene* s, object_id id) : tables_(s), id_(id) {}
void assign_reference(object_ref& r, game_object* target) { r = target; }

// Creation callbacks for the active part of a subtree, then enable callbacks: a tree's components all exist
// and are configured before any of them is enabled.
void game_object::create_pass(game_object& o) {
    // The object's own switch is enough here: wake() has checked the parents, and an inactive
    // child cuts off its whole subtree.
    if (!o.active_self()) return;
    // Indexed, with the size read again each round, because on_create may add components and grow
    // the list.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        component* c = o.components()[i].get();
        c->wake_create();
    }
    for (game_object* ch : o.children()) create_pass(*ch);
}
void game_object::enable_pass(game_object& o) {
    // Asked again at each object, since a callback run earlier in the pass may have switched it
    // off.
    if (!o.active_in_hierarchy()) return;
    for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->wake_enable();
    for (std::size_t i = 0; i < o.children().size(); ++i) enable_pass(*o.children()[i]);
}
void game_object::disable_pass(game_object& o) {
    // Callers must run this before clearing active_; afterwards it would return here and leave the
    // components live.
    if (!o.active_self()) return;
    for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->sleep();
    for (std::size_t i = 0; i < o.children().size(); ++i) disable_pass(*o.children()[i]);
}

// Runs once in a component's life. The flag is set before on_create, so a pass started from inside
// the callback does not create it again.
void component::wake_create() {
    if (created_ || removing_) return;
    created_ = true;
    on_create();
}
void component::wake_enable() {
    if (!created_ || live_ || removing_ || !enabled_) return;
    live_ = true;
    on_enable();
    object_->owner().on_became_live(*this);
}
void component::sleep() {
    if (!live_) return;
    // Cleared first, so a nested sleep() from on_disable returns at once. Routines are stopped
    // last, which also ends those on_disable started.
    live_ = false;
    on_disable();
    stop_all_routines();
}

game_object::game_object(scene& owner, object_id id, std::string name)
    : scene_(&owner), id_(id), name_(std::move(name)) {}
game_object::~game_object() = default;

// Reads the parent's kept flag, so the parent must be up to date first; the recursion therefore
// runs from the top down.
void game_object::refresh_activity() {
    const bool now = active_ && (!parent_ || parent_->active_in_hierarchy_);
    if (now == active_in_hierarchy_) return; // the children follow from it, so they are right too
    active_in_hierarchy_ = now;
    for (game_object* c : children_) c->refresh_activity();
}

void game_object::wake() {
    if (building_ || !active_in_hierarchy()) return;
    create_pass(*this);
    enable_pass(*this);
}

void game_object::set_active(bool active) {
    if (active_ == active) return;
    // Under an inactive parent nothing here is live, so only the flags change and no callbacks
    // run.
    const bool parents_active = !parent_ || parent_->active_in_hierarchy();
    if (!active && parents_active && !building_) disable_pass(*this); // while still active
    active_ = active;
    refresh_activity();
    if (active && parents_active) wake();
}

void game_object::destroy() { scene_->request_destroy(*this); }

// ---- hierarchy ----

void game_object::detach_from_parent() {
    // Leaves the object in neither list; set_parent puts it into its new one straight after.
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    refresh_activity();
}

void game_object::set_parent(game_object* parent, bool keep_world_position) {
    // Walks from the new parent up to its root. Meeting this object there would close a loop, and
    // path() would never end.
    for (game_object* p = parent; p; p = p->parent_)
        if (p == this) return; // not under itself
    const vec3 world = position();
    const float angle = world_angle();
    // Read before detaching, because detach_from_parent refreshes the flag as if the object were a
    // root.
    const bool was_active = active_in_hierarchy();
    if (was_active && parent && !parent->active_in_hierarchy() && !building_) disable_pass(*this);
    detach_from_parent();
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(this);
    refresh_activity();
    if (keep_world_position) {
        set_position(world);
        set_world_angle(angle);
    }
    // An object active before and after the move keeps its components live, without a disable and
    // enable in between.
    if (!was_active) wake();
}

std::size_t game_object::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts positions after this object is taken out: in a, b, c, moving a to 1 gives b, a,
// c. An index past the end puts it last.
void game_object::set_sibling_index(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

game_object* game_object::find_child(std::string_view name) const {
    for (game_object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Names are looked up below this object, so "weapon/hitbox" finds weapon, then its child hitbox.
// An empty path gives the object itself, a missing name null.
game_object* game_object::find(std::string_view path) const {
    const game_object* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        at = at->find_child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<game_object*>(at);
}

// Starts with the root's own name, which find() called on that root does not expect.
std::string game_object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// ---- transform ----

const game_object::turn& game_object::turn_for(float degrees) const {
    // Bit for bit: -0 and 0 are two angles here, and a NaN is made again each time.
    if (!turn_.made || std::memcmp(&turn_.degrees, &degrees, sizeof degrees) != 0) {
        // Only the latest angle is kept, so the returned reference changes when this object is
        // asked for another one.
        const float radians = degrees * deg_to_rad;
        turn_ = {degrees, std::cos(radians), std::sin(radians), true};
    }
    return turn_;
}

// The parent's scale, then its turn, then its position, as rotate_deg turns.
vec3 game_object::position_under_parent() const {
    // With the parent at (10, 0), scale 2 and angle 90, local (1, 0) scales to (2, 0), turns to
    // (0, 2) and lands at (10, 2).
    const vec3 p = parent_->position();
    const vec3 s = parent_->lossy_scale();
    const turn& t = parent_->turn_for(parent_->world_angle());
    const vec2 v{local_position.x * s.x, local_position.y * s.y};
    const vec2 r{v.x * t.cos - v.y * t.sin, v.x * t.sin + v.y * t.cos};
    return {p.x + r.x, p.y + r.y, p.z + local_position.z * s.z};
}

void game_object::set_position(vec3 world) {
    if (!parent_) {
        local_position = world;
        return;
    }
    // Undoes position_under_parent in reverse order: subtract the position, turn back, then divide
    // by the scale.
    const vec3 p = parent_->position();
    const vec3 s = parent_->lossy_scale();
    // Turned back by the parent's angle: cos is even and sin odd to the bit in the C library (checked over every
    // float), so the parent's kept turn gives what rotate_deg(v, -angle) gives.
    const turn& t = parent_->turn_for(parent_->world_angle());
    const vec2 v{world.x - p.x, world.y - p.y};
    const vec2 r{v.x * t.cos + v.y * t.sin, -(v.x * t.sin) + v.y * t.cos};
    // A parent scaled to 0 on an axis gives local 0 there instead of an infinity or NaN.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    local_position = {div(r.x, s.x), div(r.y, s.y), div(world.z - p.z, s.z)};
}

void game_object::set_world_angle(float degrees) {
    // Angles add up along the parents and are not wrapped: world 30 under a parent at 90 stores
    // -60.
    local_euler.z = degrees - (parent_ ? parent_->world_angle() : 0.0f);
}

vec2 game_object::up() const {
    const turn& t = turn_for(world_angle());
    // The vector (0, 1) turned by the world angle; at 90 degrees it points to (-1, 0).
    return {0.0f * t.cos - 1.0f * t.sin, 0.0f * t.sin + 1.0f * t.cos};
}

// ---- components ----

void game_object::attach(std::unique_ptr<component> c) {
    component* raw = c.get();
    // Set before registration and the callbacks, which may need to reach the object.
    raw->object_ = this;
    components_.push_back(std::move(c));
    kept_for_ = nullptr;
    scene_->register_component(*raw);
    if (!building_ && active_in_hierarchy()) {
        raw->wake_create();
        // Asked again because on_create may have deactivated the object.
        if (raw->object_->active_in_hierarchy()) raw->wake_enable();
    }
}

component* game_object::add_component(const class_desc& d) {
    // Classes that are abstract or lack a default constructor have no maker, so the result is
    // null.
    if (!d.make_component) return nullptr;
    auto c = d.make_component();
    component* raw = c.get();
    // On an active object on_create and on_enable run in here, before the caller gets the pointer.
    attach(std::move(c));
    return raw;
}

void game_object::remove_component(component& c) {
    if (c.object_ != this || c.removing_) return;
    scene_->request_remove(c);
    kept_for_ = nullptr;
}

void game_object::invoke(std::string_view op, const call_arg& arg, const caller& from) {
    if (destroy_pending_) return;
    // Collected first, because an operation may add or remove components while the calls are
    // running.
    std::vector<ref<component>> targets;
    for (const auto& c : components_)
        if (!c->removing_) targets.emplace_back(c.get());
    bool reached = false;
    for (const auto& r : targets) {
        component* c = r.get();
        if (!c || c->removing_) continue;
        const class_desc& d = c->desc();
        if (!d.from_component) continue;
        // Empties any note left by earlier reads, so the one taken after the call belongs to this
        // call.
        take_lenient_note();
        try {
            // The invoke stands left of the ||, so later components are still called once one has
            // answered.
            reached = d.invoke(d.from_component(c), op, arg) || reached;
        } catch (const value_error& e) {
            // A refused argument still means the operation exists here.
            reached = true;
            report_call_failure({from.text(), path(), std::string(op), e.what()});
        }
        // An argument converted to the operation's kind (a text read as a number) is reported, not refused.
        if (std::string note = take_lenient_note(); !note.empty())
            report_diagnostic({"", 0, from.text() + " -> " + path() + " \"" + std::string(op) + "\": " + note});
    }
    // An operation that some registered class describes but no component here has is passed over
    // silently; only a name unknown everywhere is reported.
    if (!reached && !class_registry::describes_op(op))
        report_call_failure(
            {from.text(), path(), std::string(op), "no class describes an operation \"" + std::string(op) + "\""});
}

} // namespace engine
