#pragma once
// A scene object: a name, an active flag, a parent and ordered children, a transform, a tag, a layer and
// components. The scene owns it; hold an object_ref, not a pointer, across frames.
//
// The transform is that of a top-down field: world positions go through the parents' positions, their
// rotations about the viewing axis (z) and their scales. Rotations about x and y are carried for the look of
// an object but do not move its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace engine {

class scene;

class game_object {
public:
    game_object(scene& owner, object_id id, std::string name);
    ~game_object();
    game_object(const game_object&) = delete;
    game_object& operator=(const game_object&) = delete;

    object_id id() const { return id_; }
    scene& owner() const { return *scene_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_; }
    // Active with all its parents (kept up to date as flags and parents change).
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activating or deactivating runs the enable or disable callbacks of the subtree that it changes.
    void set_active(bool active);

    // A root object marked so stays when another scene is loaded.
    bool survives_scene_load() const { return survives_; }
    void set_survives_scene_load(bool on) { survives_ = on; }
    // True from destroy() until the end of the frame, when the object goes.
    bool is_destroy_pending() const { return destroy_pending_; }
    // Destroys this object with its children at the end of the frame.
    void destroy();

    // ---- hierarchy ----
    game_object* parent() const { return parent_; }
    const std::vector<game_object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    game_object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Moves under a new parent (nullptr: a root), at the end of the parent's children; keeps the world
    // position when asked, else the local one.
    void set_parent(game_object* parent, bool keep_world_position = true);
    std::size_t sibling_index() const;
    void set_sibling_index(std::size_t index);
    // The direct child of that name (the first one), or nullptr.
    game_object* find_child(std::string_view name) const;
    // A descendant by a path of names separated by '/' ("weapon/orb0"); "" is this object.
    game_object* find(std::string_view path) const;
    // The path of names from the root ("map/house0/visual").
    std::string path() const;

    // ---- transform ----
    vec3 local_position;
    vec3 local_euler; // degrees
    vec3 local_scale{1, 1, 1};

    vec3 position() const { return parent_ ? position_under_parent() : local_position; }
    void set_position(vec3 world);
    // Rotation about the viewing axis in degrees, through the parents.
    float world_angle() const { return local_euler.z + (parent_ ? parent_->world_angle() : 0.0f); }
    void set_world_angle(float degrees);
    vec3 lossy_scale() const {
        if (!parent_) return local_scale;
        const vec3 p = parent_->lossy_scale();
        return {p.x * local_scale.x, p.y * local_scale.y, p.z * local_scale.z};
    }
    // The local y axis in the world, the way the object faces on the field.
    vec2 up() const;

    // ---- components ----
    template <class T, class... A> T& add_component(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds a component by its description (templates), or nullptr when the class cannot be made.
    component* add_component(const class_desc& d);
    // Removes it at the end of the frame; its routines stop then, its callbacks end with on_destroy.
    void remove_component(component& c);
    const std::vector<std::unique_ptr<component>>& components() const { return components_; }

    template <class T> T* get_component() const {
        const class_desc& want = desc_of<T>();
        for (const auto& c : components_)
            if (!c->removing_ && is_of(*c, want)) return static_cast<T*>(c.get());
        return nullptr;
    }
    // As get_component, with the answer (a component or none) kept for one class per object: adding a component
    // to the object or asking one to leave it drops what was kept, and the kept answer goes with the object.
    // For the look-up the game makes many times a frame on the same class (its world-object base).
    template <class T> T* get_component_kept() const {
        const class_desc& want = desc_of<T>();
        if (kept_for_ != &want) {
            kept_ = get_component<T>();
            kept_for_ = &want;
        }
        return static_cast<T*>(kept_);
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        const class_desc& want = desc_of<T>();
        for (const auto& c : components_)
            if (!c->removing_ && is_of(*c, want)) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // This object's first, then depth-first through the children; inactive children only when asked.
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (T* c = get_component<T>()) return c;
        for (game_object* ch : children_) {
            if (!include_inactive && !ch->active_in_hierarchy()) continue;
            if (T* c = ch->get_component_in_children<T>(include_inactive)) return c;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T> T* get_component_in_parent() const {
        for (const game_object* o = this; o; o = o->parent_)
            if (T* c = o->get_component<T>()) return c;
        return nullptr;
    }

    // Calls the operation on each component that has it; components without it ignore the call. An
    // operation no described class has, or an argument that does not convert, is a call failure (see
    // calls.h) naming the caller.
    void invoke(std::string_view op, const call_arg& arg = {},
                const caller& from = caller(engine::source_place::current()));

    // True while a template builds this object: its callbacks wait until the whole tree exists.
    bool is_building() const { return building_; }
    void set_building(bool on) { building_ = on; }

private:
    friend class scene;
    friend class component;
    static void create_pass(game_object& o);
    static void enable_pass(game_object& o);
    static void disable_pass(game_object& o);
    template <class T> void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        for (const auto& c : components_)
            if (!c->removing_ && is_of(*c, desc_of<T>())) out.push_back(static_cast<T*>(c.get()));
        for (game_object* ch : children_)
            if (include_inactive || ch->active_in_hierarchy()) ch->collect_in_children<T>(out, include_inactive);
    }
    // The class's description, kept after the first look-up (static_desc() is dear to call).
    template <class T> static const class_desc& desc_of() {
        static const class_desc& kept = T::static_desc();
        return kept;
    }
    // Whether the component is of that class or one derived from it; most look-ups ask for the exact class.
    static bool is_of(const component& c, const class_desc& want) {
        const class_desc& d = c.desc();
        return &d == &want || d.is_a(want);
    }
    void attach(std::unique_ptr<component> c);
    void wake(); // runs creation and enable callbacks of the subtree if it is active
    void detach_from_parent();
    void refresh_activity(); // active_in_hierarchy_ of this subtree, after its flag or parent changed

    vec3 position_under_parent() const;
    // The cos and sin of a world angle, kept with the angle they were made for (compared bit for bit): the
    // world angle of an object goes on its children's every position, and is mostly what it was the last time.
    struct turn {
        float degrees = 0;
        float cos = 1, sin = 0;
        bool made = false;
    };
    const turn& turn_for(float degrees) const;
    mutable turn turn_;

    scene* scene_;
    object_id id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool active_in_hierarchy_ = true;
    bool survives_ = false;
    bool destroy_pending_ = false;
    bool building_ = false; // inside a template being built: callbacks wait until the tree exists
    game_object* parent_ = nullptr;
    std::vector<game_object*> children_;
    std::vector<std::unique_ptr<component>> components_;
    // get_component_kept's answer and the class it was for (nullptr: nothing kept).
    mutable const class_desc* kept_for_ = nullptr;
    mutable component* kept_ = nullptr;
};

template <class T> T* component::get_component() const { return object_->get_component<T>(); }

template <class T> void assign_reference(ref<T>& r, game_object* target) {
    r = target ? target->get_component<T>() : nullptr;
}

} // namespace engine
