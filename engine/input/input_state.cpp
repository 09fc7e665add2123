/*
 * Turns queued window events into a fixed picture of one frame. push only gathers events;
 * begin_frame clears the old edges, applies the queue to the key, touch and pad records, converts
 * positions to reference units, and then calls the listeners, so they see a finished frame. The
 * reading methods only look at those records. Listeners and the state point at each other, and
 * whichever is destroyed first clears the link.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keys are stored and looked up through this, which is what makes lookups ignore ASCII case.
std::string folded(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
} // namespace

input_listener::~input_listener() {
    if (state_) state_->remove_listener(*this);
}

input_state::~input_state() {
    // Without this, a listener that outlives the state would call into it from its own destructor.
    for (input_listener* l : listeners_)
        if (l) l->state_ = nullptr;
}

// ---- feeding ----

void input_state::push(const window_events& events) {
    // Several pushes may come before one frame: lists and text are appended in order, wheel steps
    // add up, and the last size wins.
    if (events.resized) {
        pending_.resized = true;
        pending_.size = events.size;
    }
    pending_.keys.insert(pending_.keys.end(), events.keys.begin(), events.keys.end());
    pending_.pointer.insert(pending_.pointer.end(), events.pointer.begin(), events.pointer.end());
    pending_.text += events.text;
    pending_.wheel += events.wheel;
    pending_.pad.insert(pending_.pad.end(), events.pad.begin(), events.pad.end());
}

void input_state::begin_frame(double real_time) {
    // Last frame's edges end; keys no longer held and touches that ended are forgotten.
    for (auto it = keys_.begin(); it != keys_.end();) {
        it->second.down = it->second.up = false;
        // A key pressed and released within one frame keeps its record until here, so both edges
        // stay readable for that whole frame.
        it = it->second.held ? std::next(it) : keys_.erase(it);
    }
    // Ended touches must go before the loop below, which would otherwise turn them into stationary
    // ones that look alive.
    std::erase_if(touches_, [](const touch& t) { return t.phase == touch_phase::ended; });
    for (touch& t : touches_) {
        t.phase = touch_phase::stationary;
        t.began = false;
        t.delta = {};
    }
    taps_.clear();
    pressed_.clear();
    for (key_record& b : pad_buttons_) b.down = b.up = false;

    window_events events = std::move(pending_);
    // A moved-from object has unspecified contents, so the queue is cleared explicitly.
    pending_.clear();
    // The size is set before the pointer events because the tap limit is measured with the frame's
    // scale.
    if (events.resized) frame_.set_window_size(events.size);
    for (const key_event& e : events.keys) apply_key(e);
    for (const pointer_event& e : events.pointer) apply_pointer(e, real_time);
    for (const pad_event& e : events.pad) apply_pad(e);
    text_ = std::move(events.text);
    wheel_ = events.wheel;
    refresh_reference();

    // A listener may add or remove listeners; removed ones are skipped, added ones wait for the next frame.
    notifying_ = true;
    // The count is taken once, and the loop uses indices, because a listener added during a call
    // may reallocate the vector.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (input_listener* l = listeners_[i]) l->on_input(*this);
    notifying_ = false;
    std::erase(listeners_, nullptr);
}

void input_state::apply_key(const key_event& e) {
    if (e.repeat) return;
    const std::string name = folded(e.name);
    if (e.down) {
        key_record& k = keys_[name];
        // A second down without an up gives no new edge and no second entry in pressed_.
        if (k.held) return;
        k.held = true;
        k.down = true;
        pressed_.push_back(e.name);
    } else {
        auto it = keys_.find(name);
        // Uses find rather than indexing, so a stray release creates no record.
        if (it == keys_.end() || !it->second.held) return;
        it->second.held = false;
        it->second.up = true;
    }
}

void input_state::apply_pad(const pad_event& e) {
    switch (e.what) {
    case pad_event::kind::connected:
        pad_connected_ = true;
        break;
    case pad_event::kind::disconnected:
        // Everything it held is let go, and its sticks rest: steering stops at once.
        pad_connected_ = false;
        for (key_record& b : pad_buttons_) {
            if (b.held) b.up = true;
            b.held = false;
        }
        pad_axes_.fill(0);
        break;
    case pad_event::kind::button_down:
        // Values from count upwards would index past the array.
        if (e.button >= pad_button::count) break;
        if (key_record& b = pad_buttons_[index(e.button)]; !b.held) b.held = b.down = true;
        break;
    case pad_event::kind::button_up:
        if (e.button >= pad_button::count) break;
        if (key_record& b = pad_buttons_[index(e.button)]; b.held) {
            b.held = false;
            b.up = true;
        }
        break;
    case pad_event::kind::axis:
        if (e.axis >= pad_axis::count) break;
        // std::clamp would pass a NaN through, so non-finite values become 0 first.
        pad_axes_[static_cast<std::size_t>(e.axis)] =
            std::clamp(std::isfinite(e.value) ? e.value : 0.0f, -1.0f, 1.0f);
        break;
    }
}

vec2 input_state::pad_stick(float dead_zone) const {
    // Pads report down as positive, so y is negated.
    const vec2 raw{pad_value(pad_axis::left_x), -pad_value(pad_axis::left_y)};
    const float len = raw.length();
    if (len <= dead_zone || len <= 0) return {};
    // Rescales the range between the dead zone and 1 to 0 … 1, keeping the direction: with a dead
    // zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5. The cap holds diagonal pushes, whose raw
    // length can exceed 1, to length 1.
    const float amount = std::min(1.0f, (len - dead_zone) / (1.0f - dead_zone));
    return raw * (amount / len);
}

void input_state::rumble(float strength, double seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    // Written as a negated comparison so that a NaN duration is refused too.
    if (strength <= 0 || !(seconds > 0)) return;
    // The winning request keeps its own duration; on equal strength the earlier one stays.
    if (!rumble_ || strength > rumble_->strength) rumble_ = rumble_request{strength, seconds};
}

std::optional<input_state::rumble_request> input_state::take_rumble() {
    // The request is handed out once. begin_frame does not clear it, so it waits until taken.
    auto r = rumble_;
    rumble_.reset();
    return r;
}

// Skipping ended touches lets a finger id be used again within the same frame as a separate touch.
// The pointer is valid only until touches_ grows or shrinks.
touch* input_state::live_touch(bool mouse, std::int64_t id) {
    for (touch& t : touches_)
        if (t.mouse == mouse && t.id == id && t.phase != touch_phase::ended) return &t;
    return nullptr;
}

void input_state::end_touch(touch& t, vec2 position, double real_time, bool may_tap) {
    // The final position is counted before the tap is judged, so a jump reported only by the up
    // event can still rule the tap out.
    t.travel = std::max(t.travel, distance(position, t.start_position));
    t.delta += position - t.position;
    t.position = position;
    t.phase = touch_phase::ended;
    // Travel is kept in pixels and divided by the scale for the limit: at scale 2 and the default
    // limit of 32, 50 pixels are 25 units and pass, while 70 pixels are 35 and do not.
    t.tap = may_tap && real_time - t.start_time <= tap_limits.max_seconds &&
            t.travel / frame_.scale() <= tap_limits.max_travel;
    // The reference point is left empty here; refresh_reference fills it once all events are
    // applied.
    if (t.tap) taps_.push_back({t.serial, t.id, t.mouse, t.position, {}});
}

void input_state::apply_pointer(const pointer_event& e, double real_time) {
    // Set before the filter below, so hovering and other buttons also update the position.
    if (!e.touch) mouse_position_ = e.position;
    // Of the mouse, only the left button is a finger; its moves count while it is down.
    if (!e.touch && e.action != pointer_action::move && e.button != 1) return;
    const std::int64_t id = e.touch ? e.finger : 0;
    // The mouse uses id 0, as a finger may too; the mouse flag keeps them apart.
    touch* t = live_touch(!e.touch, id);
    switch (e.action) {
    case pointer_action::down: {
        // A second down without an up between: the first press is over (its up was lost), without a tap.
        if (t) end_touch(*t, t->position, real_time, false);
        touch n;
        n.serial = next_serial_++;
        n.id = id;
        n.mouse = !e.touch;
        n.began = true;
        n.position = n.start_position = e.position;
        n.start_time = real_time;
        touches_.push_back(n);
        break;
    }
    case pointer_action::move:
        // Moves without a live touch are hovering. A move to the same position leaves the phase
        // stationary.
        if (!t || t->position == e.position) break;
        t->travel = std::max(t->travel, distance(e.position, t->start_position));
        t->delta += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame keeps that phase even if it also moved; delta still shows
        // the movement.
        if (t->phase != touch_phase::began) t->phase = touch_phase::moved;
        break;
    case pointer_action::up:
        if (t) end_touch(*t, e.position, real_time, true);
        break;
    }
}

void input_state::refresh_reference() {
    for (touch& t : touches_) {
        t.reference = frame_.to_reference(t.position);
        t.start_reference = frame_.to_reference(t.start_position);
    }
    for (tap& p : taps_) p.reference = frame_.to_reference(p.position);
}

// ---- reading ----

const input_state::key_record* input_state::key(std::string_view name) const {
    auto it = keys_.find(folded(name));
    return it == keys_.end() ? nullptr : &it->second;
}

bool input_state::held(std::string_view k) const {
    const key_record* r = key(k);
    return r && r->held;
}
bool input_state::any_went_down() const {
    // Covers keys only, including those already released again; pad buttons do not count.
    for (const auto& [name, k] : keys_)
        if (k.down) return true;
    return false;
}

bool input_state::keys_idle() const {
    // A key that was merely released this frame counts as idle.
    for (const auto& [name, k] : keys_)
        if (k.held || k.down) return false;
    return true;
}

bool input_state::went_down(std::string_view k) const {
    const key_record* r = key(k);
    return r && r->down;
}
bool input_state::went_up(std::string_view k) const {
    const key_record* r = key(k);
    return r && r->up;
}
bool input_state::any_held(std::initializer_list<std::string_view> ks) const {
    return std::any_of(ks.begin(), ks.end(), [&](std::string_view k) { return held(k); });
}

float input_state::axis(input_axis a) const {
    const bool horizontal = a == input_axis::horizontal;
    // Either key of a pair is enough, and holding both D and Right still gives 1.
    const bool plus = horizontal ? any_held({"D", "Right"}) : any_held({"W", "Up"});
    const bool minus = horizontal ? any_held({"A", "Left"}) : any_held({"S", "Down"});
    return static_cast<float>(plus) - static_cast<float>(minus);
}

bool input_state::back_pressed() const {
    if (went_down("AC Back") || pad_went_down(pad_button::b)) return true;
    // Once a "back" action is defined, its bindings replace Escape; the two inputs tested above
    // work regardless.
    return actions.has("back") ? actions.went_down(*this, "back") : went_down("Escape");
}

// Also finds a touch that ended this frame. The pointer must not be kept past the next
// begin_frame, which may erase or move touches.
const touch* input_state::find_touch(std::uint64_t serial) const {
    for (const touch& t : touches_)
        if (t.serial == serial) return &t;
    return nullptr;
}

int input_state::touch_count() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [](const touch& t) { return t.phase != touch_phase::ended; }));
}

// ---- listeners ----

void input_state::add_listener(input_listener& l) {
    // A listener belongs to one state at a time: adding it twice does nothing, and adding it
    // elsewhere first removes it from the old state.
    if (l.state_ == this) return;
    if (l.state_) l.state_->remove_listener(l);
    l.state_ = this;
    listeners_.push_back(&l);
}

void input_state::remove_listener(input_listener& l) {
    if (l.state_ != this) return;
    l.state_ = nullptr;
    auto it = std::find(listeners_.begin(), listeners_.end(), &l);
    if (it == listeners_.end()) return;
    // During the notifying loop the slot is only emptied, since erasing would shift later
    // listeners and make the loop skip one; begin_frame removes the empty slots afterwards.
    if (notifying_)
        *it = nullptr;
    else
        listeners_.erase(it);
}

} // namespace engine
