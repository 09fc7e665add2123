/*
 * Turns controller JSON into an anim_controller, checking everything on the way so that playing it
 * needs no further checks of its names or ranges. Reading goes top down: parameters first, then
 * each layer's states, its default and its transitions. Names become indices as they are read, so
 * whatever a name refers to must be read before it. Each reader carries the JSON pointer of its
 * node, and the first fault stops the whole reading with a bad_controller. The public entry points
 * catch that and throw their own kind of error, with a file and line for documents or a place in
 * the message for embedded controllers.
 */
#include "engine/anim/anim_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/scene/describe.h"

namespace engine {

namespace {

using json = nlohmann::json;

// What the reader found wrong and where (a JSON pointer); turned into the caller's kind of error.
struct bad_controller {
    std::string pointer;
    std::string message;
};

// Being noreturn, it lets a reader treat the checked condition as settled on the next line, and
// lets a switch case end in it without a break.
[[noreturn]] void fail(const std::string& ptr, std::string message) {
    throw bad_controller{ptr, std::move(message)};
}

// Lists the allowed keys for a message: {"at", "name"} gives "at, name".
std::string join(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Refuses misspelt keys, which would otherwise pass unnoticed and leave a default in force. The
// node must already be known to be an object.
void check_keys(const json& node, const std::string& ptr, const char* what,
                std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : node.items()) {
        (void)value;
        if (key == "note") continue;
        // The key is a std::string, so == compares the text and not two pointers. It is captured
        // under a new name because a lambda could not capture a structured binding directly before
        // C++20.
        if (std::none_of(keys.begin(), keys.end(), [&key = key](const char* k) { return key == k; }))
            fail(ptr + "/" + key, "unknown key \"" + key + "\" (" + what + " has " + join(keys) + ", note)");
    }
}

// Readers call this before check_keys: items() also walks arrays, giving their indices as keys,
// and the message would then complain of an unknown key "0".
const json& object_at(const json& node, const std::string& ptr, const char* what) {
    if (!node.is_object()) fail(ptr, std::string("expected ") + what);
    return node;
}

// The key must be present. Callers test that first, since at() throws the JSON library's own
// exception, which carries no pointer to the place.
const json& list_at(const json& node, const char* key, const std::string& ptr, const char* what) {
    const json& l = node.at(key);
    if (!l.is_array()) fail(ptr + "/" + key, std::string(key) + ": expected a list of " + what);
    return l;
}

// A missing key is reported at the object that should hold it, a bad value at the value itself.
// Empty names are refused. The contains test has to come first, because operator[] on a const
// object requires the key to exist.
std::string text_at(const json& node, const char* key, const std::string& ptr) {
    if (!node.contains(key)) fail(ptr, std::string("missing \"") + key + "\"");
    const json& v = node[key];
    if (!v.is_string() || v.get<std::string>().empty())
        fail(ptr + "/" + key, std::string(key) + ": expected a name");
    return v.get<std::string>();
}

// The fallback is returned unchecked, so it may lie outside the range: exit_time passes -1 with a
// low of 0, and only a missing key can give the -1. With low_inclusive false the bound itself is
// refused, so a length of 0 fails while a speed of 0 passes.
float number_at(const json& node, const char* key, const std::string& ptr, float fallback, float low,
                bool low_inclusive, const char* expected) {
    if (!node.contains(key)) return fallback;
    const json& v = node[key];
    if (!v.is_number()) fail(ptr + "/" + key, std::string(key) + ": expected " + expected);
    const float f = v.get<float>();
    // The test is made on the float, since a number that is finite in the file, such as 1e300, can
    // become infinite when narrowed.
    if (!std::isfinite(f) || f < low || (!low_inclusive && f == low))
        fail(ptr + "/" + key, std::string(key) + ": expected " + expected);
    return f;
}

bool flag_at(const json& node, const char* key, const std::string& ptr, bool fallback) {
    if (!node.contains(key)) return fallback;
    if (!node[key].is_boolean()) fail(ptr + "/" + key, std::string(key) + ": expected true or false");
    return node[key].get<bool>();
}

// The controller passed in holds the parameters read so far, which is how a second declaration of
// a name is found.
anim_parameter read_parameter(const json& node, const std::string& ptr, const anim_controller& c) {
    object_at(node, ptr, "a parameter {\"name\": ..., \"type\": \"float\", \"default\": 0}");
    check_keys(node, ptr, "a parameter", {"name", "type", "default"});
    anim_parameter p;
    p.name = text_at(node, "name", ptr);
    if (c.find_parameter(p.name) >= 0) fail(ptr + "/name", "parameter \"" + p.name + "\" is declared twice");
    // A missing type and one that is not a string both become "", which matches no kind and so
    // ends in the one error below.
    const std::string type =
        node.contains("type") && node["type"].is_string() ? node["type"].get<std::string>() : "";
    if (type == "float")
        p.type = anim_parameter_type::number;
    else if (type == "bool")
        p.type = anim_parameter_type::boolean;
    else if (type == "int")
        p.type = anim_parameter_type::whole;
    else if (type == "trigger")
        p.type = anim_parameter_type::trigger;
    else
        fail(node.contains("type") ? ptr + "/type" : ptr, "type: expected one of float, bool, int, trigger");
    // Without a default the value stays as anim_value starts: 0 or false.
    if (!node.contains("default")) return p;
    const json& d = node["default"];
    const std::string at = ptr + "/default";
    switch (p.type) {
    case anim_parameter_type::number:
        if (!d.is_number()) fail(at, "default: expected a number");
        p.initial.number = d.get<float>();
        break;
    case anim_parameter_type::whole:
        // A number written with a decimal point, such as 1.0, is not an integer to the JSON
        // library and is refused.
        if (!d.is_number_integer()) fail(at, "default: expected a whole number");
        p.initial.whole = d.get<int>();
        break;
    case anim_parameter_type::boolean:
        if (!d.is_boolean()) fail(at, "default: expected true or false");
        p.initial.flag = d.get<bool>();
        break;
    case anim_parameter_type::trigger:
        fail(at, "default: a trigger starts unset and takes no default");
    }
    return p;
}

anim_event read_event(const json& node, const std::string& ptr) {
    object_at(node, ptr, "an event {\"at\": 0.45, \"name\": \"Attack\"}");
    check_keys(node, ptr, "an event", {"at", "name"});
    anim_event e;
    if (!node.contains("at")) fail(ptr, "missing \"at\" (the normalised moment of the event, 0 to 1)");
    // The fallback of 0 is never used, as the key was just found. number_at checks only the lower
    // bound, so the upper one follows here; 0 and 1 are both allowed.
    e.at = number_at(node, "at", ptr, 0, 0, true, "a normalised moment from 0 to 1");
    if (e.at > 1) fail(ptr + "/at", "at: expected a normalised moment from 0 to 1");
    e.name = text_at(node, "name", ptr);
    return e;
}

// The layer passed in holds only the states before this one, enough to find a repeated name.
anim_state read_state(const json& node, const std::string& ptr, const anim_controller& c,
                      const anim_layer& layer) {
    object_at(node, ptr, "a state {\"name\": ..., \"length\": seconds, ...}");
    check_keys(node, ptr, "a state", {"name", "length", "speed", "speed_parameter", "loop", "events"});
    anim_state s;
    s.name = text_at(node, "name", ptr);
    if (s.name == "*") fail(ptr + "/name", "\"*\" stands for any state in transitions and cannot name a state");
    if (layer.find_state(s.name) >= 0) fail(ptr + "/name", "state \"" + s.name + "\" appears twice in this layer");
    s.length = number_at(node, "length", ptr, 1, 0, false, "seconds above 0 (one pass at speed 1)");
    s.speed = number_at(node, "speed", ptr, 1, 0, true, "a speed factor of 0 or more");
    s.loop = flag_at(node, "loop", ptr, false);
    if (node.contains("speed_parameter")) {
        const std::string name = text_at(node, "speed_parameter", ptr);
        s.speed_parameter = c.find_parameter(name);
        if (s.speed_parameter < 0)
            fail(ptr + "/speed_parameter", "speed_parameter: no parameter \"" + name + "\"");
        // The animator reads the number member of this parameter without looking at its type, so
        // any other kind would leave the speed factor at that member's 0 and freeze the state.
        if (c.parameters[s.speed_parameter].type != anim_parameter_type::number)
            fail(ptr + "/speed_parameter", "speed_parameter: \"" + name + "\" is not a float parameter");
    }
    if (node.contains("events")) {
        const json& list = list_at(node, "events", ptr, "{\"at\": moment, \"name\": ...}");
        for (std::size_t i = 0; i < list.size(); ++i)
            s.events.push_back(read_event(list[i], ptr + "/events/" + std::to_string(i)));
        // The animator fires events in list order and does not sort them, so this order decides
        // which of two events passed in one frame comes first.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const anim_event& a, const anim_event& b) { return a.at < b.at; });
    }
    return s;
}

// Reads one test against one parameter. The parameter's type decides which tests are allowed, so
// it is looked up before the test is read.
anim_condition read_condition(const json& node, const std::string& ptr, const anim_controller& c) {
    object_at(node, ptr, "a condition {\"parameter\": ..., \"greater\": 0.1}");
    check_keys(node, ptr, "a condition", {"parameter", "greater", "less", "equals", "not_equals", "is"});
    anim_condition k;
    const std::string name = text_at(node, "parameter", ptr);
    k.parameter = c.find_parameter(name);
    if (k.parameter < 0) fail(ptr + "/parameter", "parameter: no parameter \"" + name + "\"");
    const anim_parameter_type type = c.parameters[k.parameter].type;

    const char* tests[] = {"greater", "less", "equals", "not_equals", "is"};
    const char* given = nullptr;
    // Finds the single test key and refuses a second one, which would otherwise be dropped
    // silently.
    for (const char* t : tests)
        if (node.contains(t)) {
            if (given)
                fail(ptr + "/" + t, std::string("a condition has one test; it already has \"") + given + "\"");
            given = t;
        }
    const std::string what = "\"" + name + "\" is a " + anim_parameter_type_name(type) + " parameter";
    const std::string at = given ? ptr + "/" + given : ptr;
    const std::string g = given ? given : "";
    switch (type) {
    case anim_parameter_type::trigger:
        if (given) fail(at, what + ": a trigger condition has no test (it holds while the trigger is set)");
        k.test = anim_test::is_set;
        break;
    case anim_parameter_type::boolean:
        if (given && g != "is") fail(at, what + ": expected \"is\": true or false");
        if (given && !node["is"].is_boolean()) fail(at, "is: expected true or false");
        // With no test the condition means true: {"parameter": "death"} gives is_true, and only
        // "is": false gives is_false.
        k.test = !given || node["is"].get<bool>() ? anim_test::is_true : anim_test::is_false;
        break;
    case anim_parameter_type::number:
    case anim_parameter_type::whole:
        if (!given)
            fail(ptr, what + ": expected a test (greater, less" +
                          std::string(type == anim_parameter_type::whole ? ", equals, not_equals)" : ")"));
        // Exact comparison is refused for float parameters and kept for whole ones. From here on a
        // test is present and fits the type, so node[g] exists.
        if (g == "is" || (type == anim_parameter_type::number && (g == "equals" || g == "not_equals")))
            fail(at, what + ": expected greater or less" +
                         std::string(type == anim_parameter_type::whole ? ", equals or not_equals" : ""));
        if (!node[g].is_number()) fail(at, g + ": expected a number");
        if (type == anim_parameter_type::whole && !node[g].is_number_integer())
            fail(at, g + ": expected a whole number");
        k.threshold = node[g].get<float>();
        k.test = g == "greater"  ? anim_test::greater
                 : g == "less"   ? anim_test::less
                 : g == "equals" ? anim_test::equals
                                 : anim_test::not_equals;
        break;
    }
    return k;
}

// Looks in this layer alone, so a transition cannot lead into another layer. The layer's states
// must all have been read.
int state_by_name(const json& node, const char* key, const std::string& ptr, const anim_layer& layer) {
    const std::string name = text_at(node, key, ptr);
    const int i = layer.find_state(name);
    if (i < 0) fail(ptr + "/" + key, std::string(key) + ": no state \"" + name + "\" in this layer");
    return i;
}

anim_transition read_transition(const json& node, const std::string& ptr, const anim_controller& c,
                                const anim_layer& layer) {
    object_at(node, ptr, "a transition {\"from\": ..., \"to\": ..., \"when\": [...], \"exit_time\": 1}");
    check_keys(node, ptr, "a transition", {"from", "to", "when", "exit_time", "duration"});
    anim_transition t;
    // The star cannot clash with a state, since read_state refuses it as a name.
    t.from =
        text_at(node, "from", ptr) == "*" ? anim_transition::any_state : state_by_name(node, "from", ptr, layer);
    t.to = state_by_name(node, "to", ptr, layer);
    if (node.contains("when")) {
        const json& list = list_at(node, "when", ptr, "conditions");
        for (std::size_t i = 0; i < list.size(); ++i)
            t.conditions.push_back(read_condition(list[i], ptr + "/when/" + std::to_string(i), c));
    }
    // The fallback of -1 is what has_exit_time() takes as none; a written exit time is 0 or more,
    // and 0 counts as having one.
    t.exit_time = number_at(node, "exit_time", ptr, -1, 0, true, "a normalised time of 0 or more");
    t.duration = number_at(node, "duration", ptr, 0, 0, true, "seconds of 0 or more (switches are immediate)");
    if (t.conditions.empty() && !t.has_exit_time())
        fail(ptr, "a transition needs conditions (\"when\"), an exit time (\"exit_time\") or both");
    // A state that does not loop stops at 1, so an exit time of 1.5 would never be reached.
    // Transitions from any state are let through, because they may also leave looping states.
    if (t.from != anim_transition::any_state && !layer.states[t.from].loop && t.exit_time > 1)
        fail(ptr + "/exit_time",
             "exit_time: state \"" + layer.states[t.from].name + "\" does not loop, so it never plays past 1");
    if (t.from == t.to) fail(ptr + "/to", "to: a transition leads to another state");
    return t;
}

// States come first, because the default and the transitions name them and may refer to a state
// further down the list.
anim_layer read_layer(const json& node, const std::string& ptr, const anim_controller& c, std::size_t index) {
    object_at(node, ptr, "a layer {\"name\": ..., \"states\": [...], \"transitions\": [...]}");
    check_keys(node, ptr, "a layer", {"name", "default", "states", "transitions"});
    anim_layer layer;
    layer.name = node.contains("name") ? text_at(node, "name", ptr) : "layer " + std::to_string(index);
    if (!node.contains("states")) fail(ptr, "missing \"states\" (a layer has at least one state)");
    const json& states = list_at(node, "states", ptr, "states");
    if (states.empty()) fail(ptr + "/states", "states: a layer has at least one state");
    for (std::size_t i = 0; i < states.size(); ++i)
        layer.states.push_back(read_state(states[i], ptr + "/states/" + std::to_string(i), c, layer));
    // When no default is named, index 0 stays: the first state in the file.
    if (node.contains("default")) layer.default_state = state_by_name(node, "default", ptr, layer);
    if (node.contains("transitions")) {
        const json& list = list_at(node, "transitions", ptr, "transitions");
        for (std::size_t i = 0; i < list.size(); ++i)
            layer.transitions.push_back(
                read_transition(list[i], ptr + "/transitions/" + std::to_string(i), c, layer));
    }
    // This has to come last, as it reads both lists. Without it candidates() would index an empty
    // vector.
    layer.index_transitions();
    return layer;
}

// The parameters are read before any layer, since speed_parameter and the transition conditions
// are resolved against them. A controller may have no parameters, but it needs a layer.
anim_controller read_controller(const json& root, const std::string& ptr) {
    object_at(root, ptr, "a controller {\"parameters\": [...], \"layers\": [...]}");
    check_keys(root, ptr, "a controller", {"parameters", "layers"});
    anim_controller c;
    if (root.contains("parameters")) {
        const json& list = list_at(root, "parameters", ptr, "parameters");
        for (std::size_t i = 0; i < list.size(); ++i)
            c.parameters.push_back(read_parameter(list[i], ptr + "/parameters/" + std::to_string(i), c));
    }
    if (!root.contains("layers")) fail(ptr, "missing \"layers\" (a controller has at least one layer)");
    const json& layers = list_at(root, "layers", ptr, "layers");
    if (layers.empty()) fail(ptr + "/layers", "layers: a controller has at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i)
        c.layers.push_back(read_layer(layers[i], ptr + "/layers/" + std::to_string(i), c, i));
    return c;
}

} // namespace

int anim_layer::find_state(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Example: states none (0) and attack (1), transitions 0: attack to none, 1: any to attack, 2:
// none to attack. none gets {1, 2}. attack gets {0}, because transition 1 would lead back to
// attack itself and restart it for as long as its conditions held. Calling this again rebuilds the
// lists from nothing.
void anim_layer::index_transitions() {
    candidates_.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s) {
        const int state = static_cast<int>(s);
        for (std::size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == anim_transition::any_state && transitions[i].to != state)
                candidates_[s].push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < transitions.size(); ++i)
            if (transitions[i].from == state) candidates_[s].push_back(static_cast<int>(i));
    }
}

int anim_controller::find_parameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer is handed on to the readers, so the places they report count from the document's
// root and line_of can find them. A pointer that is malformed or leads nowhere makes the JSON
// library throw, which the second handler reports at the pointer's own line.
anim_controller anim_controller::parse(const json_doc& doc, const std::string& pointer) {
    try {
        const json& root = pointer.empty() ? doc.root : doc.root.at(json::json_pointer(pointer));
        anim_controller c = read_controller(root, pointer);
        c.source = doc.file;
        return c;
    } catch (const bad_controller& e) {
        throw content_error(doc.file, doc.line_of(e.pointer), e.message);
    } catch (const json::exception& e) {
        throw content_error(doc.file, doc.line_of(pointer), std::string("no controller here: ") + e.what());
    }
}

anim_controller anim_controller::load(const content_library& content, std::string_view path) {
    return parse(content.json(path));
}

anim_controller anim_controller::from_json(const json& j) {
    try {
        return read_controller(j, "");
    } catch (const bad_controller& e) {
        // Drops the pointer's leading slash; a fault at the root has no place to name and gets the
        // message alone.
        const std::string at = e.pointer.empty() ? "" : e.pointer.substr(1) + ": ";
        throw value_error(at + e.message);
    }
}

const char* anim_parameter_type_name(anim_parameter_type t) {
    switch (t) {
    case anim_parameter_type::number:
        return "float";
    case anim_parameter_type::boolean:
        return "bool";
    case anim_parameter_type::whole:
        return "int";
    case anim_parameter_type::trigger:
        return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

} // namespace engine
