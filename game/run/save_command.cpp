/*
 * Shows and changes saved progress from the command line, working on the game's own DataBase and
 * preference stores. run_save attaches the stores of the data folder, sets up the item
 * definitions, loads the saved values, and only then calls saved_progress or set_saved_value,
 * which both act on whatever is attached at that moment. A refused key or value travels up as
 * save_usage_error, which run_save turns into one line and exit status 2.
 */
#include "game/run/save_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/whole_number.h"
#include "engine/scene/content.h"
#include "engine/store/data_dir.h"
#include "engine/store/stores.h"
#include "game/data/DataBase.h"
#include "game/data/accessibility.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"

namespace kolva {

namespace {

// Upper bound for balances and item counts, which are held as int; a larger number is refused, not
// wrapped.
constexpr int intMax = std::numeric_limits<int>::max();

// Both bounds are themselves accepted. Text that gives no number in the range throws, so callers
// use the result without checking it again.
int parseInt(const std::string& key, const std::string& v, int lo, int hi) {
    if (const auto n = engine::whole_number(v, lo, hi)) return *n;
    throw save_usage_error(key + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                           ", not \"" + v + "\"");
}

// Exactly these four spellings pass; "yes" or "TRUE" is refused rather than read as false.
bool parseBool(const std::string& key, const std::string& v) {
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    throw save_usage_error(key + " takes true or false, not \"" + v + "\"");
}

// The saved int preference, or null when it is not stored.
nlohmann::ordered_json pref(const char* key) {
    engine::kv_store& p = storage::prefs();
    // A key stored with another type also gives null, so the output tells an option never set from
    // one set to 0.
    if (p.type_of(key) != engine::value_type::whole) return nullptr;
    return p.get_int(key);
}

// Matches defName exactly among the loaded definitions, so DataBase must be set up first. Null
// means no such food.
std::shared_ptr<food> findFoodNamed(std::string_view name) {
    for (const auto& f : DataBase::ar_food)
        if (f->defName == name) return f;
    return nullptr;
}

// Kept by hand for the unknown-key message: a key added to set_saved_value, or dropped from it,
// has to be changed here too.
const char* keyList() {
    return "gold, dia, arenaStep, startSettingStep, selectedChar, playerName, chickFirstApple, "
           "ITEM.count, EQUIPMENT.reinforceLv, equip.PART (weapon, head, body, hand, foot, acc), food.SLOT "
           "(0 to 3), lang, option_sound, option_bgm, option_shake, option_flash, option_hitStop, "
           "option_colorBlind, "
           "option_highContrast, option_textSize";
}

} // namespace

// An ordered_json keeps insertion order, so the order of the assignments below is the order of the
// printed object.
nlohmann::ordered_json saved_progress() {
    engine::kv_store& data = storage::data();
    nlohmann::ordered_json out;
    out["gold"] = DataBase::gold();
    out["dia"] = DataBase::dia();
    out["arenaStep"] = DataBase::arenaStep();
    out["startSettingStep"] = DataBase::startSettingStep();
    out["selectedChar"] = DataBase::selectedChar();
    // Until a name is saved the game draws a new one on every read: none is shown then.
    out["playerName"] = data.type_of("playerName") == engine::value_type::text
                            ? nlohmann::ordered_json(data.get_string("playerName"))
                            : nlohmann::ordered_json(nullptr);
    out["chickFirstApple"] = DataBase::chickFirstApple();
    // Starting from an explicit object, or an array for the food below, prints {} or [] when
    // nothing is added; a default-made value would print null.
    nlohmann::ordered_json worn = nlohmann::ordered_json::object();
    for (int p = 0; p < DataBase::partCount; ++p) {
        const auto& e = DataBase::ar_useEquip[static_cast<std::size_t>(p)];
        // An empty slot stays in the output as "", so every part keeps its key.
        worn[engine::enum_name(static_cast<equip::en_part>(p))] = e ? e->defName : "";
    }
    out["equipped"] = worn;
    nlohmann::ordered_json carried = nlohmann::ordered_json::array();
    for (const auto& f : DataBase::ar_useFood) carried.push_back(f ? f->defName : "");
    out["equippedFood"] = carried;
    nlohmann::ordered_json equipment = nlohmann::ordered_json::object();
    // The lists of all parts are flattened into one object keyed by defName, so names have to
    // differ across parts too: a repeated one would replace the earlier entry.
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) equipment[e->defName] = {{"count", e->count}, {"reinforceLv", e->reinforceLv}};
    out["equipment"] = equipment;
    nlohmann::ordered_json foods = nlohmann::ordered_json::object();
    for (const auto& f : DataBase::ar_food) foods[f->defName] = {{"count", f->count}};
    out["food"] = foods;
    out["preferences"] = {{"lang", pref("lang")},
                          {"option_sound", pref("option_sound")},
                          {"option_bgm", pref("option_bgm")},
                          {accessibility::key_shake, pref(accessibility::key_shake)},
                          {accessibility::key_flash, pref(accessibility::key_flash)},
                          {accessibility::key_hitStop, pref(accessibility::key_hitStop)},
                          {accessibility::key_colorBlind, pref(accessibility::key_colorBlind)},
                          {accessibility::key_highContrast, pref(accessibility::key_highContrast)},
                          {accessibility::key_textSize, pref(accessibility::key_textSize)},
                          {"noAds", pref("noAds")}};
    return out;
}

// Fixed keys are tried first, then dotted ones. Each value is checked before its setter or field
// assignment runs, so a refusal changes nothing. Fixed keys return what the getter reads
// afterwards; dotted keys return the value as given.
std::string set_saved_value(const std::string& key, const std::string& value) {
    // The comma runs the setter first and then returns the getter's text, so the report shows what
    // DataBase now holds.
    if (key == "gold") return DataBase::gold(parseInt(key, value, 0, intMax)), std::to_string(DataBase::gold());
    if (key == "dia") return DataBase::dia(parseInt(key, value, 0, intMax)), std::to_string(DataBase::dia());
    if (key == "arenaStep") {
        DataBase::arenaStep(parseInt(key, value, 1, DataBase::maxArenaStep));
        return std::to_string(DataBase::arenaStep());
    }
    if (key == "startSettingStep") {
        DataBase::startSettingStep(parseInt(key, value, 0, 2));
        return std::to_string(DataBase::startSettingStep());
    }
    if (key == "selectedChar") {
        DataBase::selectedChar(parseInt(key, value, 0, 1));
        return std::to_string(DataBase::selectedChar());
    }
    if (key == "playerName") {
        // The size is in bytes, not letters: 21 letters of three UTF-8 bytes make 63 and pass, 22
        // make 66 and are refused.
        if (value.empty() || value.size() > 64) throw save_usage_error("playerName takes a name of 1 to 64 bytes");
        DataBase::playerName(value);
        return DataBase::playerName();
    }
    if (key == "chickFirstApple") {
        DataBase::chickFirstApple(parseBool(key, value));
        return DataBase::chickFirstApple() ? "true" : "false";
    }
    if (key == "lang" || key == "option_sound" || key == "option_bgm") {
        // Languages count from 0, so the highest accepted is one below languageCount. The sound
        // switches take 0 or 1, not true or false.
        const int n =
            key == "lang" ? parseInt(key, value, 0, localStr::languageCount - 1) : parseInt(key, value, 0, 1);
        storage::prefs().set_int(key, n); // a failed write throws with its reason
        return std::to_string(storage::prefs().get_int(key));
    }
    if (accessibility::isKey(key)) {
        // Text size has a range of its own; the other accessibility keys are switches, 0 or 1.
        const int n = key == accessibility::key_textSize
                          ? parseInt(key, value, accessibility::minTextSize, accessibility::maxTextSize)
                          : parseInt(key, value, 0, 1);
        storage::prefs().set_int(key, n);
        return std::to_string(storage::prefs().get_int(key));
    }
    // Splitting at the last dot lets an item's name contain dots: "a.b.count" gives the head "a.b"
    // and the tail "count".
    const auto dot = key.rfind('.');
    if (dot != std::string::npos) {
        const std::string head = key.substr(0, dot), tail = key.substr(dot + 1);
        // The heads equip and food are taken before item names, so an item with either name could
        // not be reached by its count key.
        if (head == "equip") {
            equip::en_part part{};
            if (!engine::parse_enum(tail, part))
                throw save_usage_error("equip." + tail + ": no such part (weapon, head, body, hand, foot, acc)");
            const auto& list = DataBase::ar_equip[static_cast<std::size_t>(part)];
            // Only this part's own list is searched, so a weapon cannot be worn on the head. An
            // empty value means nothing worn and needs no match.
            const bool known = value.empty() || std::any_of(list.begin(), list.end(),
                                                            [&](const auto& e) { return e->defName == value; });
            if (!known)
                throw save_usage_error(key + " takes a " + tail + " equipment's name or \"\", not \"" + value +
                                       "\"");
            DataBase::ar_useEquipDefName_set(static_cast<int>(part), value);
            return value;
        }
        if (head == "food") {
            // The tail is the slot and is checked before the value. The added "(slot)" tells the
            // user which of the two was wrong.
            const int slot = parseInt(key + " (slot)", tail, 0, DataBase::foodSlotCount - 1);
            const auto f = value.empty() ? nullptr : findFoodNamed(value);
            // The pointer is null both for an empty value, which leaves the slot empty, and for an
            // unknown name; only the latter is refused.
            if (!value.empty() && !f)
                throw save_usage_error(key + " takes a food's name or \"\", not \"" + value + "\"");
            if (f && f->slot != slot)
                throw save_usage_error(value + " goes in food slot " + std::to_string(f->slot) + ", not " + tail);
            DataBase::ar_useFoodDefName_set(slot, value);
            return value;
        }
        // Equipment is looked up before food, so it wins where both have an item of the same name.
        if (auto e = DataBase::findEquip(std::string_view(head))) {
            if (tail == "count")
                e->count = parseInt(key, value, 0, intMax);
            else if (tail == "reinforceLv")
                e->reinforceLv = parseInt(key, value, 0, DataBase::maxReinforce);
            else
                throw save_usage_error(key + ": an equipment keeps count and reinforceLv");
            // Reached only after one field has taken a checked number; save then carries the
            // loaded item's new state to the store.
            e->save();
            return value;
        }
        if (auto f = findFoodNamed(head)) {
            if (tail != "count") throw save_usage_error(key + ": a food keeps only its count");
            f->count = parseInt(key, value, 0, intMax);
            f->save();
            return value;
        }
    }
    // Reached by an undotted key that matched nothing above, and by a dotted one whose head is
    // neither equip, food nor an item's name.
    throw save_usage_error("unknown saved key \"" + key + "\" (keys: " + keyList() + ")");
}

int run_save(const run_settings& o, const save_settings& what, const char* argv0) {
    engine::set_log_threshold(engine::log_level::warning);
    register_game_classes();
    const std::filesystem::path root = content_root_of(o, argv0);
    // Checked before the stores are opened, so a wrong content path ends the command without
    // touching the save.
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "kolva: no content folder at " << root.string() << "\n";
        return 1;
    }
    const engine::content_library content(root);
    engine::stores stores(engine::resolve_data_dir(o.data_dir));
    engine::stores* previous = storage::attach(&stores);
    // The stores object is a local, so storage must let go of it before it is destroyed. This
    // guard is declared later and therefore destroyed first, putting the previous stores back on
    // every return and on an exception.
    struct detach_at_exit {
        engine::stores* previous;
        ~detach_at_exit() { storage::attach(previous); }
    } detach{previous};
    // Showing never writes: the save is looked at as it is.
    if (what.action == "show") {
        stores.data.set_writable(false);
        stores.preferences.set_writable(false);
    }
    // Loading comes after the attach and after show's write lock, so it already runs against the
    // chosen stores in the right mode.
    DataBase::defSetup(content);
    DataBase::load();
    if (what.action == "show") {
        std::cout << saved_progress().dump(2) << "\n";
        return 0;
    }
    try {
        // The transaction covers the data store only, not the preferences. A refused value throws
        // past commit, so nothing is committed for it.
        engine::kv_store::transaction written(stores.data);
        const std::string now = set_saved_value(what.key, what.value);
        if (!written.commit()) {
            std::cerr << "kolva: save set: could not write the save file; nothing was changed\n";
            return 1;
        }
        std::cout << what.key << " = " << now << "\n";
    } catch (const save_usage_error& e) {
        std::cerr << "kolva: save set: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace kolva
