/*
 * Lets the player rebind keys, with one row for each action. on_create builds the rows, a row's
 * button calls listen with its index, and on_update then waits for a key, which bind gives to the
 * action and saves. listening_ holds the waiting action's name and is empty when nothing waits.
 * Two frame stamps keep one press from counting twice: listenFrame_ shuts out the press that
 * started the wait, and releaseFrame_ delays handing the keys back to the focus ring.
 */
#include "game/ui/ui_controls.h"

#include <array>

#include "engine/core/log.h"
#include "engine/input/action_map.h"
#include "engine/scene/scene.h"
#include "engine/text/format.h"
#include "engine/widgets/focus_ring.h"
#include "engine/widgets/rect_layout.h"
#include "game/flow/keyBindings.h"
#include "game/local/localStr.h"
#include "game/local/local_ui_tx.h"

namespace kolva {

const engine::class_desc& ui_controls::static_desc() {
    static const engine::class_desc d = engine::describe<ui_controls>("ui_controls")
                                            .base<engine::component>()
                                            .reference("rows", &ui_controls::rows)
                                            .field("rowTemplate", &ui_controls::rowTemplate)
                                            .field("rowHeight", &ui_controls::rowHeight)
                                            .reference("tx_message", &ui_controls::tx_message)
                                            .reference("bt_close", &ui_controls::bt_close)
                                            .op("listen", &ui_controls::listen)
                                            .op("restoreDefaults", &ui_controls::restoreDefaults)
                                            .done();
    return d;
}

namespace {

// The short names pad players know from the buttons' faces.
constexpr std::array<const char*, static_cast<std::size_t>(engine::pad_button::count)> pad_faces{
    "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "LS",
    "RS", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// Gives null both when the path finds no child and when the child has no text element, so callers
// need a single check.
engine::text_element* text_at(engine::game_object& row, const char* path) {
    engine::game_object* o = row.find(path);
    return o ? o->get_component<engine::text_element>() : nullptr;
}

} // namespace

std::string ui_controls::keysText(const std::vector<std::string>& keys) {
    std::string out;
    // The comma goes before every name but the first, and an action without keys shows "-".
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out.empty() ? "-" : out;
}

std::string ui_controls::padText(const std::string& action, const engine::action_map& actions) {
    // A copy, so that the B added for the back action is only shown and does not enter the
    // bindings.
    std::vector<engine::pad_button> pad = actions.binding(action).pad;
    // The pad's B is the back key whatever the bindings say (the input reads it so).
    if (action == "back") pad.insert(pad.begin(), engine::pad_button::b);
    std::string out;
    // The button's enum value is the index into pad_faces, so that table must keep the order of
    // engine::pad_button.
    for (engine::pad_button b : pad)
        out += (out.empty() ? "" : ", ") + std::string(pad_faces[static_cast<std::size_t>(b)]);
    return out.empty() ? "-" : out;
}

engine::action_map& ui_controls::actions() { return world().input().actions; }

void ui_controls::on_create() {
    engine::game_object* parent = rows.get();
    if (!parent) {
        engine::log_warning(object().path() + ": ui_controls has no element for its rows");
        return;
    }
    const auto& names = keyBindings::actionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::game_object& row = world().instantiate(rowTemplate, {}, {}, parent);
        row.set_name("row_" + names[i]);
        // Rows are stacked downwards from the parent's anchor: with a rowHeight of 40, row 0 sits
        // at 0 and row 3 at -120.
        if (auto* layout = row.get_component<engine::rect_layout>())
            layout->anchored_position.y = -static_cast<float>(i) * rowHeight;
        if (engine::game_object* label = row.find("label"))
            if (auto* tx = label->get_component<local_ui_tx>()) tx->code = labelPrefix + names[i];
        if (engine::game_object* key = row.find("key"))
            if (auto* b = key->get_component<engine::button>()) {
                // Ties the button to this component's "listen" operation; the argument is the
                // row's index in actionNames.
                b->target = &object();
                b->method = "listen";
                b->argument = static_cast<int>(i);
            }
        // Added even when the row lacks a label or button, so that index i means the same action
        // here and in actionNames. refresh relies on this.
        rowObjects_.emplace_back(&row);
    }
}

void ui_controls::on_enable() {
    listening_.clear();
    say("");
    refresh();
}

// The ring is released at once instead of through on_update, so a page that closes during a wait
// does not keep the keys.
void ui_controls::on_disable() {
    stopListening();
    releaseRing();
}

void ui_controls::refresh() {
    const auto& names = keyBindings::actionNames();
    const engine::action_map& map = actions();
    for (std::size_t i = 0; i < rowObjects_.size() && i < names.size(); ++i) {
        engine::game_object* row = rowObjects_[i].get();
        // Skips a row whose object is gone, and an action that the map does not have, before its
        // binding is asked for.
        if (!row || !map.has(names[i])) continue;
        if (engine::text_element* t = text_at(*row, "key/label"))
            t->text =
                names[i] == listening_ ? localStr::getStr("ctrl_pressKey") : keysText(map.binding(names[i]).keys);
        if (engine::text_element* t = text_at(*row, "pad")) t->text = padText(names[i], map);
    }
}

void ui_controls::listen(int row) {
    const auto& names = keyBindings::actionNames();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (row < 0 || static_cast<std::size_t>(row) >= names.size() ||
        !actions().has(names[static_cast<std::size_t>(row)]))
        return;
    // A second call during a wait moves the wait to the new row; refresh then gives the old row
    // its keys back.
    listening_ = names[static_cast<std::size_t>(row)];
    listenFrame_ = world().clock().frame;
    if (engine::focus_ring* ring = engine::scene_focus_ring(world())) ring->set_capture(this);
    // Close stays off during the wait; stopListening turns it on again.
    if (engine::button* b = bt_close.get()) b->interactable = false;
    say(localStr::getStr("ctrl_hint"));
    refresh();
}

// Ends the wait but leaves the ring captured. With the stamp taken in frame 500, on_update
// releases it in frame 501 at the earliest.
void ui_controls::stopListening() {
    listening_.clear();
    releaseFrame_ = world().clock().frame;
    if (engine::button* b = bt_close.get()) b->interactable = true;
}

void ui_controls::releaseRing() {
    if (engine::focus_ring* ring = engine::scene_focus_ring(world()); ring && ring->captured())
        ring->set_capture(nullptr);
}

void ui_controls::say(const std::string& text) {
    if (engine::text_element* t = tx_message.get()) t->text = text;
}

void ui_controls::on_update() {
    if (listening_.empty()) {
        // The ring takes the keys again a frame after the bound one, so that key does not also move or press.
        if (world().clock().frame > releaseFrame_) releaseRing();
        return;
    }
    const engine::input_state& in = world().input();
    // The press that asked for a key (Return, a click) is not the key.
    if (world().clock().frame <= listenFrame_) return;
    // The back key, or a touch anywhere (a player without keys), gives up waiting.
    bool giveUp = in.back_pressed();
    // Only a touch that began this frame counts, so a finger already resting on the screen does
    // not cancel.
    for (const engine::touch& t : in.touches()) giveUp = giveUp || t.began;
    if (giveUp) {
        stopListening();
        say("");
        refresh();
        return;
    }
    // Takes the first key when several go down in one frame; bind has ended the wait by then.
    for (const std::string& key : in.keys_went_down()) {
        bind(key);
        return;
    }
}

void ui_controls::bind(const std::string& key) {
    // Copied first, because stopListening clears listening_.
    const std::string action = listening_;
    stopListening();
    // A returned action is the one named in the "taken" message, and that branch skips the save.
    // Otherwise the bindings are saved, and the message line is cleared only if that succeeds.
    if (auto other = actions().rebind_key(action, key)) {
        say(engine::compose(localStr::getStr("ctrl_taken"), {key, localStr::getStr(labelPrefix + *other)}));
    } else if (!keyBindings::save(actions())) {
        say(localStr::getStr("msg_saveFail"));
    } else {
        say("");
        engine::log_info("controls: " + action + " is now " + key);
    }
    // Needed after all three outcomes, since the row still shows the prompt to press a key.
    refresh();
}

void ui_controls::restoreDefaults() {
    // Ends a running wait first, so that refresh does not draw a row as still waiting.
    stopListening();
    actions().restore_defaults();
    // The save runs while the message is chosen, so the text reports its real result.
    say(localStr::getStr(keyBindings::save(actions()) ? "ctrl_restored" : "msg_saveFail"));
    refresh();
}

} // namespace kolva
