#pragma once
// The animation state machine of a unit's model, a pet or a town character: layers of named states that play
// for their length at their speed, switch by transitions on parameters, and fire events at moments of a
// state, each invoked by name on this object ("Attack" reaches the animation-event listener beside it).
//
// Time: the animator advances in its frame callback by the scaled frame time, so a time scale of 0 freezes
// it (nothing plays, switches or fires). Each frame, layer by layer: a transition whose conditions hold and
// whose exit time (if any) has passed switches at once; then the state plays on, and when it crosses the exit
// time of a transition whose conditions hold, it switches at that moment and the rest of the frame's time
// goes to the new state. An event fires once each time play passes its moment (on every pass of a looping
// state, also when one frame jumps over it); an event whose moment a state never reached does not fire. A
// state just entered fires the events at its very start. Events are delivered after the frame's playing, by
// layer, then in the order of their moments. Parameters that other components set in their own frame
// callbacks take effect this frame or the next, by the order the components were added.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/scene/component.h"

namespace engine {

// A parameter named once by a caller that sets it every frame: the animator finds it by name the first time
// and again only after its controller changes, not on every call. The name must outlive it (a literal).
class anim_parameter_ref {
public:
    constexpr explicit anim_parameter_ref(const char* name) : name_(name) {}
    const char* name() const { return name_; }

private:
    friend class animator;
    const char* name_;
    mutable std::uint64_t found_for_ = 0; // the controller serial the index belongs to; 0: not looked up
    mutable int index_ = -1;              // -1: no such parameter of the expected type (warned once)
};

class animator : public component {
    KOLVA_COMPONENT(animator)
public:
    // ---- fields ----
    // "controller": the content path of the controller ("anim/hero"), or the controller itself embedded in
    // the template; setting it starts every layer in its default state with the parameters at their defaults.
    // A missing path or an unknown key names the template's line; a bad controller file names its own line.
    float speed = 1; // multiplies every state's speed; below 0 counts as 0

    // ---- controller ----
    void set_controller(std::shared_ptr<const anim_controller> c, std::string path = {});
    // Loads the controller at the content path of this object's scene ("" removes it); content_error when bad.
    void load_controller(const std::string& path);
    const anim_controller* controller() const { return controller_.get(); }
    const std::string& controller_path() const { return controller_path_; }

    // ---- parameters (an unknown name or the wrong type is logged once and ignored; reads give 0/false) ----
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool is_trigger_set(std::string_view name) const;
    // The same by a parameter named once (see anim_parameter_ref).
    void set_float(const anim_parameter_ref& p, float value) {
        if (anim_value* v = value_of(p, anim_parameter_type::number, "set_float")) store(*v, value);
    }
    void set_bool(const anim_parameter_ref& p, bool value) {
        if (anim_value* v = value_of(p, anim_parameter_type::boolean, "set_bool")) store_flag(*v, value);
    }

    // ---- states ----
    // Switches the layer to the state. Without a time it keeps playing when the layer is already in that
    // state and otherwise starts it from 0; with a normalised time it (re)starts there.
    void play(std::string_view state, int layer = 0, std::optional<float> normalized_time = {});
    // The layer's current state ("" without a controller or for a layer it lacks).
    const std::string& current_state(int layer = 0) const;
    // The index of the layer's current state in the controller's layer (-1 as for current_state "").
    int current_state_index(int layer = 0) const {
        return layer >= 0 && layer < layer_count() ? layers_[static_cast<std::size_t>(layer)].state : -1;
    }
    // Counts up each time the controller is set, across all animators: state and parameter indices found
    // for one serial hold until it changes (0 is never a serial).
    std::uint64_t controller_serial() const { return controller_serial_; }
    bool is_in_state(std::string_view state, int layer = 0) const;
    // How far the current state has played: 0 at its start, 1 after one pass, 2.5 halfway through the third
    // pass of a looping state; a state that does not loop stays at 1 once done.
    double normalized_time(int layer = 0) const {
        return layer >= 0 && layer < layer_count() ? layers_[static_cast<std::size_t>(layer)].time : 0.0;
    }
    int layer_count() const { return static_cast<int>(layers_.size()); }

    // Plays every layer on by scaled seconds and delivers the events passed (the frame callback's work).
    void update(double seconds);

    void on_update() override;

private:
    struct layer_run {
        int state = 0;
        double time = 0;   // normalised, counting passes
        bool fresh = true; // just entered: an event at the entry moment itself fires
        // The last look for a transition to take found none with the parameters at quiet_version (0: no
        // look yet); next_exit is the earliest exit time of the state's transitions still ahead then. Until
        // a parameter changes or play reaches next_exit no transition can become ready, so the look is
        // skipped. Any switch of state or time (take, play) assigns a fresh run and so forgets it.
        std::uint64_t quiet_version = 0;
        double next_exit = 0;
    };
    // Calls by name: "play" (a state of layer 0), "set_trigger".
    void play_by_name(const std::string& state) { play(state); }
    void trigger_by_name(const std::string& name) { set_trigger(name); }

    void advance_layer(std::size_t layer, double seconds);
    double rate_of(const anim_state& s) const;
    bool holds(const anim_transition& t) const;
    void take(layer_run& run, const anim_transition& t);
    // The transition to take now, before the layer plays on, or nullptr; sets next_exit to the earliest exit
    // time of the candidates still ahead of the run's time (infinity for none).
    const anim_transition* ready(const anim_layer& layer, const layer_run& run, double& next_exit) const;
    // Sets a parameter's value; a real change counts up values_version_. A value equal to the one held (+0
    // for -0 included) cannot change what a condition finds; the value is stored either way.
    void store(anim_value& v, float number) {
        if (!(v.number == number)) ++values_version_;
        v.number = number;
    }
    void store_flag(anim_value& v, bool flag) {
        if (v.flag != flag) ++values_version_;
        v.flag = flag;
    }
    // The value of a parameter named once, or nullptr when there is none of that type.
    anim_value* value_of(const anim_parameter_ref& p, anim_parameter_type type, const char* op) {
        if (p.found_for_ != controller_serial_) find(p, type, op);
        return p.index_ >= 0 ? &values_[static_cast<std::size_t>(p.index_)] : nullptr;
    }
    void find(const anim_parameter_ref& p, anim_parameter_type type, const char* op);
    void collect_events(const anim_state& s, double from, bool inclusive, double to);
    anim_value* value_of(std::string_view name, anim_parameter_type type, const char* op);
    const anim_value* value_of(std::string_view name, anim_parameter_type type, const char* op) const;
    void warn_once(const std::string& what) const;

    std::shared_ptr<const anim_controller> controller_;
    std::string controller_path_;
    std::vector<anim_value> values_;
    std::uint64_t values_version_ = 1;                    // counts up on every change of a parameter's value
    std::uint64_t controller_serial_ = ~std::uint64_t{0}; // before any controller: no ref has looked it up
    std::vector<layer_run> layers_;
    std::vector<const std::string*> fired_; // names of the events passed this frame, in order
    mutable std::vector<std::string> warned_;
};

} // namespace engine
