#pragma once
// The scene: owns every object, the clocks, the routines and the physics world, and runs the frame.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "engine/time/loop_driver.h"
#include "engine/time/scheduler.h"

namespace engine {

class content_library;
struct json_doc;

// What the frame asks of the platform; the headless runner leaves both empty.
class collider;
class rigidbody;

class frame_hooks {
public:
    virtual ~frame_hooks() = default;
    virtual void poll_input() {}
    virtual void render(scene& /*s*/) {}
};

class scene : public handle_tables {
public:
    // Without content, only objects made in code (tests).
    explicit scene(const content_library* content = nullptr);
    ~scene();
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    game_clock& clock() { return clock_; }
    const game_clock& clock() const { return clock_; }
    scheduler& routines() { return routines_; }
    physics_world& physics() { return *physics_; }
    // Keys, axes, touches and the back key of the current frame. The platform pushes its events here
    // (input().push) between frames or from frame_hooks::poll_input; the frame's first step takes them.
    input_state& input() { return input_; }
    const input_state& input() const { return input_; }
    const content_library* content() const { return content_; }

    // ---- objects ----
    // A new empty object, active, at the end of the parent's children (or of the roots).
    game_object& create(std::string name, game_object* parent = nullptr);
    // Builds the template at the content path, runs its creation callbacks, and returns its root; a missing
    // or malformed template is a content_error naming the file and line.
    game_object& instantiate(std::string_view template_path, vec3 position = {}, vec3 euler = {},
                             game_object* parent = nullptr);
    // Builds a template tree from a parsed node ({"name", "components", "children", ...}).
    game_object& instantiate_node(const json_doc& doc, const std::string& pointer, game_object* parent);
    game_object* resolve(object_id id) const { return object_at(id); }
    const std::vector<game_object*>& roots() const { return roots_; }
    // A root by name, or a descendant of one by path ("game/ui/basic").
    game_object* find(std::string_view path) const;
    // The first component of the type in the scene, roots in order and depth-first (active objects only).
    template <class T> T* find_component() const {
        for (game_object* r : roots_)
            if (r->active_in_hierarchy())
                if (T* c = r->get_component_in_children<T>()) return c;
        return nullptr;
    }
    std::size_t object_count() const { return live_objects_; }

    // ---- scenes by name ----
    // At the end of the frame: destroys every root not marked to survive, then builds "scene/" + name.
    void load_scene(std::string name);
    // The same at once, for start-up (never from inside a frame).
    void load_scene_now(std::string name);
    const std::string& scene_name() const { return scene_name_; }

    // ---- the frame ----
    // Runs one frame in the one fixed order (see scene.cpp).
    void run_frame(const frame_plan& plan, frame_hooks* hooks = nullptr);
    // Advances time by the given real seconds through the loop driver and runs one frame (tests, sims).
    void advance(double real_seconds, frame_hooks* hooks = nullptr);
    loop_driver& driver() { return driver_; }

    // ---- used by objects and components ----
    void request_destroy(game_object& o);
    void request_remove(component& c);
    void on_became_live(component& c); // enabled and active: queue its start
    void register_component(component& c);
    // The components alive in the scene, in the order they were added.
    const std::vector<component*>& all_components() const;
    // Those of exactly that class (not of classes derived from it), in the same order: what a pass over one
    // kind of component walks instead of the whole scene.
    const std::vector<component*>& components_of(const class_desc& d) const;
    // The live colliders and bodies, in the order they went live (kept by the physics components).
    std::vector<collider*>& live_colliders() { return live_colliders_; }
    std::vector<rigidbody*>& live_rigidbodies() { return live_rigidbodies_; }

private:
    friend class game_object;
    game_object& build_tree(const json_doc& doc, const std::string& pointer, game_object* parent,
                            const vec3* position, const vec3* euler);
    void run_pending_starts();
    template <class F> void for_each_started(const std::vector<component*>& list, F&& f);
    void forget_components(); // drops the components retired or removed since the last call from every list
    void end_of_frame();
    void destroy_now(game_object& o);
    // Runs the destroy callbacks of the tree, takes it out of the scene and keeps its objects for bury().
    void retire(game_object& root);
    // Drops the retired objects and removed components from every list, then frees them.
    void bury();
    void free_object(game_object& o);
    // Frees the objects of a tree whose build failed (nothing of it was created or enabled).
    void take_back(std::vector<object_ref>& created);
    void apply_scene_load();

    const content_library* content_;
    game_clock clock_;
    scheduler routines_;
    input_state input_;
    std::unique_ptr<physics_world> physics_;
    loop_driver driver_;

    // The objects by slot (handle_tables::object_slots_ reads them); a freed slot is reused last in, first out.
    std::vector<std::unique_ptr<game_object>> owned_;
    std::vector<std::uint32_t> free_slots_;
    // Takes the component's handle slot, or gives it back when the component leaves its object.
    void take_handle_slot(component& c);
    void free_handle_slot(component& c);
    std::vector<game_object*> roots_;
    std::size_t live_objects_ = 0;
    // A list of components in the order they were added. One that leaves is nulled in place (the component
    // keeps its index in each list), and the list closes its gaps once they are a quarter of it, or before it
    // is handed out: leaving costs no pass over the scene.
    struct component_list {
        std::vector<component*> items;
        std::size_t gaps = 0;
    };
    enum list_kind : unsigned { in_all, in_class, in_fixed, in_update, in_late };
    static void enlist(component_list& l, component& c, list_kind k);
    static void unlist(component_list& l, component& c, list_kind k, bool may_close);
    static void close_gaps(component_list& l, list_kind k);
    void unlist_everywhere(component& c, bool may_close);
    // Every component, those whose class takes each frame callback (frame_callback bits), those of each class.
    mutable component_list all_;
    component_list fixed_updates_, updates_, late_updates_;
    mutable std::unordered_map<const class_desc*, component_list> by_class_;
    std::vector<component*> forgetting_; // retired or removed, leaving the lists at the next bury()
    std::vector<collider*> live_colliders_;
    std::vector<rigidbody*> live_rigidbodies_;
    std::vector<ref<component>> pending_start_, start_batch_;
    std::vector<object_ref> destroy_queue_;
    std::vector<ref<component>> remove_queue_;
    std::vector<std::unique_ptr<game_object>> retired_;
    std::vector<std::unique_ptr<component>> removed_;
    std::string scene_name_;
    std::string pending_scene_;
    std::uint64_t next_serial_ = 1;
};

// The physics side of a frame, kept with the colliders (engine/scene/physics_bridge.cpp).
namespace physics_bridge {
// Moves bodies to transforms that game code changed, re-fits fixtures to changed sizes and offsets.
void before_step(scene& s);
// Moves dynamic bodies' objects to where the step put them.
void after_step(scene& s);
// Delivers the trigger enter and exit events of the step to both objects' components.
void dispatch_contacts(scene& s);
} // namespace physics_bridge

} // namespace engine
