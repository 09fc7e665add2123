/*
 * Maps action names to keys and pad buttons, and answers questions about an action by asking the
 * input state about each of its bindings in turn. Two maps run in parallel: the current bindings,
 * and the defaults they can return to; define fills both, so an action must be defined before it
 * can be rebound or loaded. Changes to keys go through owner_of, which finds another action
 * already using a key. Loading saved text parses it completely first, then resets to the defaults,
 * applies the accepted keys and settles the remaining clashes.
 */
#include "engine/input/action_map.h"

#include "engine/input/input_state.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine {

namespace {

// The four-iterator form of std::equal also requires equal lengths, so "A" does not match "AC
// Back". Only ASCII letters are folded; other bytes must be identical.
bool same_key(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The position in this array is the enum value, so the order must follow pad_button exactly.
constexpr std::array<std::string_view, static_cast<std::size_t>(pad_button::count)> pad_names{"a",
                                                                                              "b",
                                                                                              "x",
                                                                                              "y",
                                                                                              "back",
                                                                                              "guide",
                                                                                              "start",
                                                                                              "left_stick",
                                                                                              "right_stick",
                                                                                              "left_shoulder",
                                                                                              "right_shoulder",
                                                                                              "dpad_up",
                                                                                              "dpad_down",
                                                                                              "dpad_left",
                                                                                              "dpad_right"};

} // namespace

// Unlike key names, these are compared with case: "Start" is not found.
std::optional<pad_button> action_map::pad_button_named(std::string_view name) {
    for (std::size_t i = 0; i < pad_names.size(); ++i)
        if (pad_names[i] == name) return static_cast<pad_button>(i);
    return std::nullopt;
}

// Defining an action again replaces its default and its current binding but keeps its place in the
// list. The count check must come first, because the indexing below creates the entry.
void action_map::define(std::string action, action_binding defaults) {
    if (!bindings_.count(action)) order_.push_back(action);
    defaults_[action] = defaults;
    bindings_[action] = std::move(defaults);
}

// An unknown action throws here, while held and went_down just answer false for it.
const action_binding& action_map::binding(std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) throw std::out_of_range("no action named " + std::string(action));
    return it->second;
}

const action_binding& action_map::default_binding(std::string_view action) const {
    auto it = defaults_.find(action);
    if (it == defaults_.end()) throw std::out_of_range("no action named " + std::string(action));
    return it->second;
}

bool action_map::held(const input_state& in, std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    for (const auto& k : it->second.keys)
        if (in.held(k)) return true;
    for (pad_button b : it->second.pad)
        if (in.pad_held(b)) return true;
    return false;
}

// Each key has its own edge, so pressing a second key of an action while the first is still held
// counts as a new press.
bool action_map::went_down(const input_state& in, std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    for (const auto& k : it->second.keys)
        if (in.went_down(k)) return true;
    for (pad_button b : it->second.pad)
        if (in.pad_went_down(b)) return true;
    return false;
}

// Each held action counts as 1, so right and up together give (1, 1), which is not scaled to unit
// length. Opposite keys that cancel to (0, 0) let the stick through, just as no keys do.
vec2 action_map::move(const input_state& in, float dead_zone) const {
    const vec2 keys{static_cast<float>(held(in, "moveRight")) - static_cast<float>(held(in, "moveLeft")),
                    static_cast<float>(held(in, "moveUp")) - static_cast<float>(held(in, "moveDown"))};
    if (keys.x != 0 || keys.y != 0) return keys;
    return in.pad_stick(dead_zone);
}

// Looks at keys only, not pad buttons. The map is sorted, so if several actions share the key, the
// alphabetically first name is returned.
std::optional<std::string> action_map::owner_of(std::string_view key, std::string_view except) const {
    for (const auto& [name, b] : bindings_) {
        if (name == except) continue;
        for (const auto& k : b.keys)
            if (same_key(k, key)) return name;
    }
    return std::nullopt;
}

std::optional<std::string> action_map::rebind_key(std::string_view action, std::string_view key) {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) throw std::out_of_range("no action named " + std::string(action));
    // The check comes before the assignment, so a refused rebind leaves the old keys in place. On
    // success the whole key list is replaced and the pad buttons stay: "Space,J" rebound to "K"
    // leaves just "K".
    if (auto other = owner_of(key, action)) return other;
    it->second.keys = {std::string(key)};
    return std::nullopt;
}

void action_map::restore_defaults() { bindings_ = defaults_; }

std::string action_map::saved_keys() const {
    std::string out;
    // Writes every defined action, changed or not, in the order of definition; pad buttons are not
    // part of the text.
    for (const auto& name : order_) {
        out += name + "=";
        const auto& keys = bindings_.at(name).keys;
        for (std::size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i];
        out += "\n";
    }
    return out;
}

std::vector<std::string> action_map::load_saved_keys(std::string_view text) {
    std::vector<std::string> ignored;
    // Collects the accepted lines, so bindings_ stays untouched until the whole text has been
    // read.
    std::map<std::string, std::vector<std::string>, std::less<>> wanted;
    std::size_t lineno = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank lines are counted too, so the numbers in the messages match the text.
        ++lineno;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string where = "key bindings line " + std::to_string(lineno) + ": ";
        if (eq == std::string_view::npos) {
            ignored.push_back(where + "no \"=\" in \"" + std::string(line) + "\"");
            continue;
        }
        const std::string_view action = trimmed(line.substr(0, eq));
        if (!has(action)) {
            ignored.push_back(where + "no action named \"" + std::string(action) + "\"");
            continue;
        }
        std::vector<std::string> keys;
        std::string_view rest = line.substr(eq + 1);
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view k = trimmed(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            // Empty parts are skipped: "Space,,J" yields Space and J.
            if (!k.empty()) keys.emplace_back(k);
        }
        if (keys.empty()) {
            ignored.push_back(where + std::string(action) + " names no key; it keeps its default");
            continue;
        }
        // A later line for the same action replaces the earlier one.
        wanted[std::string(action)] = std::move(keys);
    }
    // The saved keys, then every action whose keys clash with another's goes back to its default (with a
    // line), until no key does two things.
    // A key the saved text gives to two actions: both keep their defaults.
    std::map<std::string, std::string, std::less<>> claimed; // key in lower case -> the first action
    std::vector<std::string> twice;
    for (const auto& [action, keys] : wanted)
        for (const auto& k : keys) {
            std::string lower = k;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            // emplace leaves an existing entry alone, so on a clash the iterator shows the first
            // action that claimed the key. An action listing one key twice, as in "J,j", does not
            // clash with itself.
            auto [it, fresh] = claimed.emplace(lower, action);
            if (fresh || it->second == action) continue;
            ignored.push_back("key bindings: " + k + " is bound to both " + it->second + " and " + action +
                              "; both keep their defaults");
            // The names are gathered here and erased after the loop, because erasing from wanted
            // while iterating over it would invalidate the iteration.
            twice.push_back(it->second);
            twice.push_back(action);
        }
    for (const auto& a : twice) wanted.erase(a);
    // Resetting first means that actions absent from the text, or dropped from it, end at their
    // defaults rather than at earlier bindings.
    restore_defaults();
    for (const auto& [action, keys] : wanted) bindings_[action].keys = keys;
    // Returning one action to its default can create a new clash, hence the repeated passes. With
    // defaults dash=K, jump=J, spin=Space and saved dash=J, jump=Space: the first pass returns
    // jump to J because spin has Space, the second returns dash to K because jump has J again, and
    // the third changes nothing. Each change puts one more action at its default, where it is
    // skipped, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [action, keys] : wanted) {
            if (bindings_[action].keys == defaults_[action].keys) continue;
            for (const auto& k : bindings_[action].keys)
                if (auto other = owner_of(k, action)) {
                    // The message is built before the keys are replaced because k refers into that
                    // very list; the break leaves the inner loop for the same reason.
                    ignored.push_back("key bindings: " + k + " is bound to both " + action + " and " + *other +
                                      "; " + action + " keeps its default");
                    bindings_[action].keys = defaults_[action].keys;
                    changed = true;
                    break;
                }
        }
    }
    return ignored;
}

} // namespace engine
