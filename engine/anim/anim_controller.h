#pragma once
// An animation controller: the parameters, layers, states, events and transitions that an animator plays.
// Controllers are content ("anim/hero" is content/anim/hero.json) or embedded in a template's animator:
//
//   {
//     "note": "why the lengths are what they are",
//     "parameters": [ {"name": "attack", "type": "float", "default": 1}, {"name": "death", "type": "bool"} ],
//     "layers": [
//       { "name": "action", "default": "none",
//         "states": [
//           {"name": "none", "loop": true},
//           {"name": "attack", "length": 0.5, "speed_parameter": "attack",
//            "events": [{"at": 0.45, "name": "Attack"}]}
//         ],
//         "transitions": [ {"from": "attack", "to": "none", "exit_time": 1} ] }
//     ]
//   }
//
// Parameters: "type" one of float, bool, int, trigger; "default" a value of that type (not for triggers).
// A state: "length" seconds of one pass at speed 1 (default 1), "speed" a constant factor (default 1),
// "speed_parameter" a float parameter that multiplies it, "loop" (default false), "events" at normalised
// moments 0..1 of a pass, each invoked by name on the animator's object.
// A transition: "from" a state name or "*" (any state but the target itself), "to", "when" a list of
// conditions that must all hold, "exit_time" the normalised time (counting passes: 2.5 is halfway through the
// third pass) the state must have played to, "duration" accepted and ignored (switches are immediate). A
// transition needs conditions, an exit time or both.
// A condition: {"parameter": name} and, by the parameter's type, "greater"/"less" (float, int), "equals"/
// "not_equals" (int), "is": true or false (bool; true when left out); a trigger takes no test and is
// consumed by the transition that uses it.
// Every object may carry a "note"; any other unknown key is an error naming the file and line.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class content_library;
struct json_doc;

enum class anim_parameter_type { number, boolean, whole, trigger };
// How content names the kind: "float", "bool", "int", "trigger".
const char* anim_parameter_type_name(anim_parameter_type t);

// A parameter's value; the member its type uses (number: float, whole: int, boolean and trigger: flag).
struct anim_value {
    float number = 0;
    int whole = 0;
    bool flag = false;
};

struct anim_parameter {
    std::string name;
    anim_parameter_type type = anim_parameter_type::number;
    anim_value initial;
};

struct anim_event {
    float at = 0; // normalised moment of a pass, 0..1
    std::string name;
};

struct anim_state {
    std::string name;
    float length = 1;         // seconds of one pass at speed 1
    float speed = 1;          // constant factor
    int speed_parameter = -1; // index of a float parameter multiplying the speed, or -1
    bool loop = false;
    std::vector<anim_event> events; // sorted by moment, file order among equal moments
};

enum class anim_test { greater, less, equals, not_equals, is_true, is_false, is_set };

struct anim_condition {
    int parameter = 0; // index into the controller's parameters
    anim_test test = anim_test::is_set;
    float threshold = 0; // for greater, less, equals, not_equals
};

struct anim_transition {
    static constexpr int any_state = -1;
    int from = any_state; // state index, or any_state
    int to = 0;
    std::vector<anim_condition> conditions; // all must hold
    float exit_time = -1;                   // below 0: none
    float duration = 0;                     // read and ignored: switches are immediate

    bool has_exit_time() const { return exit_time >= 0; }
};

struct anim_layer {
    std::string name;
    int default_state = 0;
    std::vector<anim_state> states;
    std::vector<anim_transition> transitions; // in file order

    // The index of the state, or -1.
    int find_state(std::string_view state) const;
    // The transitions that may leave the state, as indices into `transitions`: the any-state ones that lead
    // elsewhere first, then the state's own, each group in file order (the order they are tried in).
    const std::vector<int>& candidates(int state) const { return candidates_[static_cast<std::size_t>(state)]; }
    // Builds the candidate lists from the states and transitions; the readers call it once a layer is read.
    void index_transitions();

private:
    std::vector<std::vector<int>> candidates_; // per state
};

class anim_controller {
public:
    std::string source; // where it came from, for messages ("anim/hero.json", or "" when embedded)
    std::vector<anim_parameter> parameters;
    std::vector<anim_layer> layers;

    // The index of the parameter, or -1.
    int find_parameter(std::string_view name) const;

    // Reads the controller at the pointer of a document; bad content is a content_error with the file and line.
    static anim_controller parse(const json_doc& doc, const std::string& pointer = "");
    // Reads the controller at a content path ("anim/hero"); a missing file or bad content is a content_error.
    static anim_controller load(const content_library& content, std::string_view path);
    // Reads a controller embedded in another document; bad content is a value_error whose message starts
    // with the place inside it ("layers/0/states/1/length: ...").
    static anim_controller from_json(const nlohmann::json& j);
};

} // namespace engine
