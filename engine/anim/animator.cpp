/*
 * Plays an anim_controller on a game object. Installing a controller resets the parameter values,
 * the layers' runs and the given warnings together, so that indices into them fit it. Each update
 * moves the layers on in order by the same time: transitions already due are taken first, then
 * time is played up to the earliest exit time that can be taken, or to the end of the frame. Names
 * of passed events are gathered meanwhile and invoked only when the layers are done.
 * values_version_ ties parameters to playing: it tells a layer whether its last fruitless search
 * for a transition still stands.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// A content cycle of transitions that all hold (a → b → a) switches this often in one frame and then waits
// for the next, so it cannot hang the frame.
constexpr int max_switches_per_frame = 8;

std::uint64_t next_controller_serial = 1;

// The controller of a content document, read once and shared by every animator that plays it, so that a
// spawn reads none anew. An entry holds its controller weakly (it goes with the last animator playing it)
// and is keyed by the document's address and stamp: a document made anew at the same address (by another
// content library) carries another stamp, so it never hands back a controller read from other text. One
// cache per thread, since balance runs play scenes side by side.
std::shared_ptr<const anim_controller> shared_controller(const json_doc& doc) {
    struct entry {
        const json_doc* doc;
        std::uint64_t stamp;
        std::weak_ptr<const anim_controller> controller;
    };
    thread_local std::vector<entry> cache;
    // An entry whose controller has expired, or whose stamp differs, is filled again in place, so
    // an address has one entry at most. The address is only compared, never followed, as the
    // document may be gone. If parsing throws, the entry stays as it was.
    for (entry& e : cache) {
        if (e.doc != &doc) continue;
        if (auto c = e.controller.lock(); c && e.stamp == doc.stamp.value()) return c;
        auto c = std::make_shared<const anim_controller>(anim_controller::parse(doc));
        e.stamp = doc.stamp.value();
        e.controller = c;
        return c;
    }
    // Dead entries are dropped only when a new document is added, which keeps the cache from
    // growing with every controller ever played.
    std::erase_if(cache, [](const entry& e) { return e.controller.expired(); });
    auto c = std::make_shared<const anim_controller>(anim_controller::parse(doc));
    cache.push_back({&doc, doc.stamp.value(), c});
    return c;
}

// Lets content give the controller as a path, an object or null. Null and the empty path both
// leave the animator without a controller.
field_desc controller_field() {
    field_desc f;
    f.name = "controller";
    f.type_name = "content path of an animation controller (\"anim/hero\") or a controller object";
    f.default_value = json_default("");
    f.set = [](void* self, const json& j) {
        auto* a = static_cast<animator*>(self);
        if (j.is_null()) return a->set_controller(nullptr);
        if (j.is_object())
            return a->set_controller(std::make_shared<const anim_controller>(anim_controller::from_json(j)));
        if (!j.is_string())
            throw value_error("expected the content path of a controller (\"anim/hero\") or a controller");
        const std::string path = j.get<std::string>();
        // These checks are made before loading so that a wrong path is a value_error about the
        // value given here, not a fault of some controller file.
        if (!path.empty()) {
            const game_object* o = owner_of(a);
            const content_library* content = o ? o->owner().content() : nullptr;
            if (!content) throw value_error("there is no content to load the controller \"" + path + "\" from");
            if (!content->exists(path, ".json"))
                throw value_error("no animation controller \"" + path + "\" (looked for " + path + ".json)");
        }
        a->load_controller(path); // a bad controller file is a content_error naming its own line
    };
    f.set_text = [](void* self, std::string_view text) {
        static_cast<animator*>(self)->load_controller(std::string(text));
    };
    f.get = [](const void* self, json& out) { out = static_cast<const animator*>(self)->controller_path(); };
    return f;
}

} // namespace

const class_desc& animator::static_desc() {
    static const class_desc d = describe<animator>("animator")
                                    .base<component>()
                                    .field(controller_field())
                                    .field("speed", &animator::speed)
                                    .op("play", &animator::play_by_name)
                                    .op("set_trigger", &animator::trigger_by_name)
                                    .done();
    return d;
}

// ---- controller ----

void animator::set_controller(std::shared_ptr<const anim_controller> c, std::string path) {
    controller_ = std::move(c);
    controller_path_ = std::move(path);
    values_.clear();
    layers_.clear();
    warned_.clear();
    controller_serial_ = next_controller_serial++;
    ++values_version_;
    if (!controller_) return;
    for (const anim_parameter& p : controller_->parameters) values_.push_back(p.initial);
    // Each layer starts at time 0 of its default state and is marked fresh, so that an event at
    // moment 0 fires in the first update.
    for (const anim_layer& l : controller_->layers) layers_.push_back({l.default_state, 0, true});
}

void animator::load_controller(const std::string& path) {
    if (path.empty()) return set_controller(nullptr);
    const game_object* o = owner_of(this);
    const content_library* content = o ? o->owner().content() : nullptr;
    if (!content) throw content_error(path + ".json", 0, "there is no content to load animation controllers from");
    set_controller(shared_controller(content->json(path)), path);
}

// ---- parameters ----

void animator::warn_once(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    const game_object* o = owner_of(this);
    log_warning("animator" + (o ? " on " + o->path() : std::string()) + ": " + what);
}

// Returns null after a warning when the name is unknown, the type differs or there is no
// controller, so callers need only test the pointer. The pointer leads into values_ and must not
// be kept across set_controller, which refills it.
const anim_value* animator::value_of(std::string_view name, anim_parameter_type type, const char* op) const {
    const int i = controller_ ? controller_->find_parameter(name) : -1;
    if (i < 0) {
        warn_once(std::string(op) + ": no parameter \"" + std::string(name) + "\"" +
                  (controller_ ? "" : " (no controller)"));
        return nullptr;
    }
    const anim_parameter_type have = controller_->parameters[static_cast<std::size_t>(i)].type;
    if (have != type) {
        warn_once(std::string(op) + ": \"" + std::string(name) + "\" is a " + anim_parameter_type_name(have) +
                  " parameter");
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(i)];
}

anim_value* animator::value_of(std::string_view name, anim_parameter_type type, const char* op) {
    return const_cast<anim_value*>(std::as_const(*this).value_of(name, type, op));
}

// Remembers the parameter's index in the reference, together with the serial of the controller it
// was looked up in, since the same name may sit elsewhere in another one. A failed lookup is
// remembered too, as -1.
void animator::find(const anim_parameter_ref& p, anim_parameter_type type, const char* op) {
    const anim_value* v = std::as_const(*this).value_of(p.name_, type, op);
    p.index_ = v ? static_cast<int>(v - values_.data()) : -1;
    p.found_for_ = controller_serial_;
}

void animator::set_float(std::string_view name, float value) {
    if (anim_value* v = value_of(name, anim_parameter_type::number, "set_float")) store(*v, value);
}

float animator::get_float(std::string_view name) const {
    const anim_value* v = value_of(name, anim_parameter_type::number, "get_float");
    return v ? v->number : 0.0f;
}
void animator::set_bool(std::string_view name, bool value) {
    if (anim_value* v = value_of(name, anim_parameter_type::boolean, "set_bool")) store_flag(*v, value);
}
bool animator::get_bool(std::string_view name) const {
    const anim_value* v = value_of(name, anim_parameter_type::boolean, "get_bool");
    return v && v->flag;
}
void animator::set_integer(std::string_view name, int value) {
    if (anim_value* v = value_of(name, anim_parameter_type::whole, "set_integer")) {
        // The version moves only on a real change; setting the same value every frame must not
        // make the layers search their transitions again.
        if (v->whole != value) ++values_version_;
        v->whole = value;
    }
}
int animator::get_integer(std::string_view name) const {
    const anim_value* v = value_of(name, anim_parameter_type::whole, "get_integer");
    return v ? v->whole : 0;
}
void animator::set_trigger(std::string_view name) {
    if (anim_value* v = value_of(name, anim_parameter_type::trigger, "set_trigger")) store_flag(*v, true);
}
void animator::reset_trigger(std::string_view name) {
    if (anim_value* v = value_of(name, anim_parameter_type::trigger, "reset_trigger")) store_flag(*v, false);
}
bool animator::is_trigger_set(std::string_view name) const {
    const anim_value* v = value_of(name, anim_parameter_type::trigger, "is_trigger_set");
    return v && v->flag;
}

// ---- states ----

void animator::play(std::string_view state, int layer, std::optional<float> normalized_time) {
    if (layer < 0 || layer >= layer_count()) {
        warn_once("play \"" + std::string(state) + "\": no layer " + std::to_string(layer));
        return;
    }
    const anim_layer& l = controller_->layers[static_cast<std::size_t>(layer)];
    const int s = l.find_state(state);
    if (s < 0) {
        warn_once("play: no state \"" + std::string(state) + "\" in layer " + std::to_string(layer));
        return;
    }
    layer_run& run = layers_[static_cast<std::size_t>(layer)];
    if (!normalized_time) {
        if (run.state == s) return;
        run = {s, 0, true};
        return;
    }
    // A looping state keeps its passes, so 2.5 starts halfway through the third; a state that does
    // not loop takes 2.5 as its end, 1. Negative times become 0. The run is fresh, so an event
    // exactly at the starting moment fires.
    double t = std::max(0.0, static_cast<double>(*normalized_time));
    if (!l.states[static_cast<std::size_t>(s)].loop) t = std::min(t, 1.0);
    run = {s, t, true};
}

// Returns a reference into the controller, or to a static empty string when there is no such
// layer.
const std::string& animator::current_state(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= layer_count()) return none;
    const layer_run& run = layers_[static_cast<std::size_t>(layer)];
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].name;
}

bool animator::is_in_state(std::string_view state, int layer) const {
    // Without the range check an empty name would match the empty string that current_state gives
    // for a missing layer.
    return layer >= 0 && layer < layer_count() && current_state(layer) == state;
}

// ---- playing ----

void animator::on_update() {
    if (clock().delta > 0) update(clock().delta);
}

// A call with 0 seconds still takes transitions that are due and fires events at the moment a
// fresh state starts.
void animator::update(double seconds) {
    if (!controller_ || seconds < 0) return;
    fired_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i) advance_layer(i, seconds); // calls nothing outside
    if (fired_.empty()) return;
    const auto keep = controller_; // the fired names belong to it, whatever a receiver does
    // The list is moved out of fired_ before anything is invoked, because a receiver may call
    // update itself, which clears and refills fired_ while this loop is still running.
    std::vector<const std::string*> names;
    names.swap(fired_);
    for (const std::string* name : names) {
        if (!is_active_and_enabled()) break; // a receiver switched this object or animator off
        object().invoke(*name, {}, caller(object()));
    }
    names.clear();
    if (fired_.empty()) fired_.swap(names); // keep the capacity for the next frame
}

// Passes per second: a length of 0.5 s at speed 1 with a speed parameter of 1.5 gives 3. Negative
// factors count as 0, so a state can stand still but never runs backwards. The reader keeps the
// length above 0.
double animator::rate_of(const anim_state& s) const {
    double r = std::max(0.0f, s.speed) * std::max(0.0f, speed) / s.length;
    if (s.speed_parameter >= 0) r *= std::max(0.0f, values_[static_cast<std::size_t>(s.speed_parameter)].number);
    return r;
}

// An empty list holds, which is what lets a transition with only an exit time be taken.
bool animator::holds(const anim_transition& t) const {
    for (const anim_condition& c : t.conditions) {
        const anim_value& v = values_[static_cast<std::size_t>(c.parameter)];
        const anim_parameter_type type = controller_->parameters[static_cast<std::size_t>(c.parameter)].type;
        const double x = type == anim_parameter_type::whole ? static_cast<double>(v.whole) : v.number;
        bool ok = false;
        switch (c.test) {
        case anim_test::greater:
            ok = x > c.threshold;
            break;
        case anim_test::less:
            ok = x < c.threshold;
            break;
        case anim_test::equals:
            ok = x == c.threshold;
            break;
        case anim_test::not_equals:
            ok = x != c.threshold;
            break;
        case anim_test::is_true:
        case anim_test::is_set:
            ok = v.flag;
            break;
        case anim_test::is_false:
            ok = !v.flag;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers this transition tested. Layers advance in order, so a trigger used by
// one layer is already unset when a later layer looks at it in the same update. Replacing the
// whole run also drops its remembered search result.
void animator::take(layer_run& run, const anim_transition& t) {
    for (const anim_condition& c : t.conditions)
        if (c.test == anim_test::is_set) store_flag(values_[static_cast<std::size_t>(c.parameter)], false);
    run = {t.to, 0, true};
}

// Gives the first candidate that can be taken at the present time. next_exit collects the earliest
// exit time still ahead, whether or not its conditions hold now. It is complete only when null is
// returned, as a find ends the loop early.
const anim_transition* animator::ready(const anim_layer& layer, const layer_run& run, double& next_exit) const {
    next_exit = std::numeric_limits<double>::infinity();
    for (const int i : layer.candidates(run.state)) {
        const anim_transition& t = layer.transitions[static_cast<std::size_t>(i)];
        if (t.has_exit_time() && run.time < t.exit_time) {
            next_exit = std::min(next_exit, static_cast<double>(t.exit_time));
            continue;
        }
        if (holds(t)) return &t;
    }
    return nullptr;
}

// Gathers events after from, up to and including to; inclusive adds those exactly at from. For a
// looping state going from 0.9 to 2.2, an event at 0.45 has moments 0.45, 1.45 and 2.45, and fires
// once, at 1.45. A finished state stays at 1, so its last event does not fire again.
void animator::collect_events(const anim_state& s, double from, bool inclusive, double to) {
    if (s.events.empty() || to < from) return;
    const double first = s.loop ? std::floor(from) : 0.0;
    const double last = s.loop ? std::floor(to) : 0.0;
    for (double pass = first; pass <= last; pass += 1.0)
        for (const anim_event& e : s.events) {
            const double moment = pass + e.at;
            if ((moment > from || (inclusive && moment == from)) && moment <= to) fired_.push_back(&e.name);
        }
}

void animator::advance_layer(std::size_t index, double seconds) {
    const anim_layer& layer = controller_->layers[index];
    layer_run& run = layers_[index];
    double left = seconds;
    for (int switches = 0;;) {
        // Once the limit is reached, the rest of the frame plays in the current state, even past
        // an exit time; the next update finds that one already due.
        const bool may_switch = switches < max_switches_per_frame;
        // The search is skipped while no parameter has changed since it last found nothing and the
        // next exit time has not been reached, for only those two can make a transition ready.
        if (may_switch && !(run.quiet_version == values_version_ && run.time < run.next_exit)) {
            double next_exit = 0;
            // A transition taken here uses no time, and the state it leaves fires nothing more,
            // not even an event at 0 if it had only just been entered.
            if (const anim_transition* t = ready(layer, run, next_exit)) {
                take(run, *t);
                ++switches;
                continue;
            }
            run.quiet_version = values_version_;
            run.next_exit = next_exit;
        }
        const anim_state& s = layer.states[static_cast<std::size_t>(run.state)];
        const double rate = rate_of(s); // passes per second
        double target = run.time + left * rate;
        if (!s.loop) target = std::min(target, 1.0);

        // The earliest exit time this frame's play crosses, of a transition whose conditions hold.
        const anim_transition* crossing = nullptr;
        // None lies before next_exit, the earliest one ahead when the look above was made.
        if (may_switch && target > run.time && target >= run.next_exit)
            for (const int i : layer.candidates(run.state)) {
                const anim_transition& t = layer.transitions[static_cast<std::size_t>(i)];
                // The strict comparison keeps the first candidate among equal exit times, the same
                // order of preference as in ready().
                if (t.has_exit_time() && t.exit_time > run.time && t.exit_time <= target &&
                    (!crossing || t.exit_time < crossing->exit_time) && holds(t))
                    crossing = &t;
            }
        if (crossing) {
            collect_events(s, run.time, run.fresh, crossing->exit_time);
            // The next state gets the time that is left. At 2 passes per second, going from 0.9 to
            // an exit at 1 takes 0.05 s, so a frame of 0.1 s leaves 0.05 s. The rate cannot be 0
            // here, since a crossing needs target to lie beyond run.time.
            left = std::max(0.0, left - (crossing->exit_time - run.time) / rate);
            take(run, *crossing);
            ++switches;
            continue;
        }
        collect_events(s, run.time, run.fresh, target);
        run.time = target;
        // The starting moment has had its events; left fresh, the run would fire an event at that
        // moment again in the next update.
        run.fresh = false;
        return;
    }
}

} // namespace engine
