/*
 * Builds the action map in two layers: defaults() fills it from the content's settings file, or
 * from the built-in table when there is none, and load() lays the player's saved keys on top. The
 * built-in table also supplies the names and order against which a settings file is checked.
 * save() writes the preference that load() reads back.
 */
#include "game/flow/keyBindings.h"

#include "engine/store/store_error.h"

#include <algorithm>
#include <map>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "game/data/storage.h"

namespace kolva {

namespace {

using engine::pad_button;

struct standard_binding {
    const char* name;
    std::vector<std::string> keys;
    std::vector<pad_button> pad;
};

// The layout for content that has no "settings/actions" of its own.
const std::vector<standard_binding>& standard() {
    // A row added here also becomes mandatory in settings files: defaults() throws for content
    // whose file lacks that action.
    static const std::vector<standard_binding> s{
        {"moveUp", {"W", "Up"}, {}},
        {"moveDown", {"S", "Down"}, {}},
        {"moveLeft", {"A", "Left"}, {}},
        {"moveRight", {"D", "Right"}, {}},
        {"spin", {"Space"}, {pad_button::a}},
        {"sprint", {"Left Shift"}, {pad_button::x}},
        {"food1", {"1"}, {pad_button::left_shoulder}},
        {"food2", {"2"}, {pad_button::right_shoulder}},
        {"food3", {"3"}, {pad_button::left_stick}},
        {"food4", {"4"}, {pad_button::right_stick}},
        {"auto", {"Tab"}, {pad_button::y}},
        {"options", {"O"}, {pad_button::start}},
        {"back", {"Escape"}, {}},
    };
    return s;
}

} // namespace

const std::vector<std::string>& keyBindings::actionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& b : standard()) n.push_back(b.name);
        return n;
    }();
    return names;
}

engine::action_map keyBindings::defaults(const engine::content_library* content) {
    engine::action_map m;
    // Null content counts as content without a settings file and gets the built-in layout.
    if (!content || !content->exists("settings/actions", ".json")) {
        for (const auto& b : standard()) m.define(b.name, {b.keys, b.pad});
        return m;
    }
    const engine::json_doc& doc = content->json("settings/actions");
    // Turns a JSON pointer such as /actions/spin/pad/0 into a line of the settings file. It always
    // throws, so the code after a check can rely on what was checked.
    const auto fail = [&](const std::string& pointer, const std::string& what) {
        throw engine::content_error(doc.file, doc.line_of(pointer), what);
    };
    // The order of the tests matters: the root has to be an object before "actions" is looked up
    // in it.
    if (!doc.root.is_object() || !doc.root.contains("actions") || !doc.root["actions"].is_object())
        fail("", "expected {\"actions\": {\"spin\": {\"keys\": [\"Space\"], \"pad\": [\"a\"]}, ...}}");
    const auto& actions = doc.root["actions"];
    // Bindings are gathered by name first and defined afterwards, so the order of the settings
    // file has no effect on the order of the map.
    std::map<std::string, engine::action_binding> read;
    for (const auto& [name, a] : actions.items()) {
        const std::string at = "/actions/" + name;
        const auto& names = actionNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            fail(at, "no action named \"" + name + "\"");
        if (!a.is_object()) fail(at, "an action is {\"keys\": [...], \"pad\": [...]}");
        // The lookup creates an empty binding, so an action written as {} passes and simply has no
        // keys or pad buttons.
        engine::action_binding& b = read[name];
        for (const auto& [field, value] : a.items()) {
            if (field != "keys" && field != "pad")
                fail(at + "/" + field, "unknown field \"" + field + "\" (keys, pad)");
            if (!value.is_array()) fail(at + "/" + field, field + " is a list of names");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string item = at + "/" + field + "/" + std::to_string(i);
                if (!value[i].is_string() || value[i].get<std::string>().empty()) fail(item, "a name is a text");
                const std::string n = value[i].get<std::string>();
                if (field == "keys") {
                    // Key names are taken as written, with no check here that such a key exists;
                    // pad names are resolved at once and an unknown one throws.
                    b.keys.push_back(n);
                } else if (auto p = engine::action_map::pad_button_named(n)) {
                    b.pad.push_back(*p);
                } else {
                    fail(item, "unknown pad button \"" + n +
                                   "\" (a, b, x, y, back, start, left_stick, right_stick, left_shoulder, "
                                   "right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right)");
                }
            }
        }
    }
    // Every action the game reads is defined, in the game's order.
    for (const std::string& name : actionNames()) {
        auto it = read.find(name);
        // Leaving an action unbound has to be explicit: a missing entry throws, while an empty one
        // is accepted.
        if (it == read.end()) fail("/actions", "no binding for the action \"" + name + "\"");
        m.define(name, std::move(it->second));
    }
    return m;
}

void keyBindings::load(engine::action_map& into, const engine::content_library* content) {
    // Replaces whatever the map held, so the saved keys have to be applied after this line. If
    // defaults() throws, the assignment never happens and the map stays as it was.
    into = defaults(content);
    if (!storage::attached()) return;
    const std::string saved = storage::prefs().get_string(prefsKey);
    if (saved.empty()) return;
    for (const std::string& line : into.load_saved_keys(saved)) engine::log_warning(line);
}

bool keyBindings::save(const engine::action_map& from) {
    if (!storage::attached()) return false;
    try {
        storage::prefs().set_string(prefsKey, from.saved_keys());
        return true;
    } catch (const engine::store_write_error&) {
        // Only a failed write becomes false; any other exception passes on to the caller.
        return false; // logged by the store
    }
}

} // namespace kolva
