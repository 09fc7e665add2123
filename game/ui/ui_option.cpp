/*
 * Runs the options pop-up: sound switches, the language button, the device id and a box of test
 * actions. The sound settings live in sound_manager; the toggles only change them there, and
 * on_update picks the matching pictures. The language button depends on the current dungeon and is
 * refreshed when the component is enabled and when the pop-up opens. Whether the test box shows is
 * decided once, in on_create, by looking up the install id in a list from the content library.
 */
#include "game/ui/ui_option.h"

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/device/install_id.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/audio/sound_manager.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/services/item_adReward.h"

namespace kolva {

engine::current<ui_option> ui_option::instance;

const engine::class_desc& ui_option::static_desc() {
    static const engine::class_desc d = engine::describe<ui_option>("ui_option")
                                            .base<engine::component>()
                                            .reference("pop", &ui_option::pop)
                                            .reference("box_test", &ui_option::box_test)
                                            .reference("sr_bgm", &ui_option::sr_bgm)
                                            .field("spr_bgm", &ui_option::spr_bgm)
                                            .reference("sr_sound", &ui_option::sr_sound)
                                            .field("spr_sound", &ui_option::spr_sound)
                                            .reference("tx_deviceId", &ui_option::tx_deviceId)
                                            .reference("bt_lang", &ui_option::bt_lang)
                                            .reference("tx_langLocked", &ui_option::tx_langLocked)
                                            .op("open", &ui_option::open)
                                            .op("close", &ui_option::close)
                                            .op("bgmToggle", &ui_option::bgmToggle)
                                            .op("soundToggle", &ui_option::soundToggle)
                                            .op("testGold", &ui_option::testGold)
                                            .op("testDia", &ui_option::testDia)
                                            .op("testStandsRefill", &ui_option::testStandsRefill)
                                            .op("testReset", &ui_option::testReset)
                                            .done();
    return d;
}

ui_option::~ui_option() {
    if (instance == this) instance = nullptr;
}

void ui_option::on_create() {
    instance = this;
    const bool test = isTestDevice();
    if (engine::game_object* b = box_test.get()) b->set_active(test);
    // The id is obtained through the preferences, so without attached storage the text is left
    // blank.
    if (engine::text_element* t = tx_deviceId.get())
        t->text = storage::attached() ? engine::install_id(storage::prefs()) : std::string();
}

void ui_option::on_destroy() {
    if (instance == this) instance = nullptr;
}

void ui_option::on_enable() { refreshLang(); }

// Asking for the settings on each update means a change made elsewhere shows too, without a call
// to this class.
void ui_option::on_update() {
    showPicture(sr_bgm.get(), spr_bgm, sound_manager::option_bgm());
    showPicture(sr_sound.get(), spr_sound, sound_manager::option_sound());
}

void ui_option::showPicture(engine::image* img, const std::vector<std::string>& pictures, bool on) {
    // Index 0 is the picture for off and 1 the one for on; with fewer than two the image keeps
    // what it has.
    if (!img || pictures.size() < 2) return;
    const std::string& want = pictures[on ? 1 : 0];
    if (img->sprite != want) img->sprite = want;
}

void ui_option::open() {
    if (engine::game_object* p = pop.get()) p->set_active(true);
    // The dungeon type can have changed since the component was enabled, so the lock is worked out
    // again on opening.
    refreshLang();
}

void ui_option::close() {
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

void ui_option::bgmToggle() { sound_manager::bgmOnOff(); }
void ui_option::soundToggle() { sound_manager::soundOnOff(); }

// While no dungeon exists the language counts as locked.
bool ui_option::langUnlocked() { return dungeon::instance && dungeon::instance->type == dungeon::en_type::lobby; }

void ui_option::refreshLang() {
    const bool on = langUnlocked();
    if (engine::button* b = bt_lang.get()) b->interactable = on;
    // The hint is the exact opposite of the button: it shows whenever the button cannot be
    // pressed.
    if (engine::game_object* h = tx_langLocked.get()) h->set_active(!on);
}

bool ui_option::isTestDevice(const std::string& id, const std::vector<std::string>& list) {
    // An empty id matches nothing, even if the list holds an empty entry.
    if (id.empty()) return false;
    for (const std::string& e : list)
        if (e == id) return true;
    return false;
}

bool ui_option::isTestDevice() const {
    // Storage comes first because the install id needs the preferences at the end. Without
    // storage, a content library or the list file the answer is a quiet no; only a file of the
    // wrong shape is logged.
    if (!storage::attached()) return false;
    const engine::content_library* content = world().content();
    if (!content || !content->exists(testDevicesPath, ".json")) return false;
    const engine::json_doc& doc = content->json(testDevicesPath);
    std::vector<std::string> list;
    const auto it = doc.root.find("testDevices");
    if (it == doc.root.end() || !it->is_array()) {
        engine::log_error(doc.file + ":" + std::to_string(doc.line_of("")) +
                          ": \"testDevices\" must be a list of ids");
        return false;
    }
    // Entries that are not strings are passed over, since get<std::string> would throw on them;
    // the other ids still count.
    for (const auto& e : *it)
        if (e.is_string()) list.push_back(e.get<std::string>());
    return isTestDevice(engine::install_id(storage::prefs()), list);
}

// ---- the test box ----

void ui_option::testGold() { DataBase::gold(DataBase::gold() + 10000); }
// The call without an argument reads the balance and the one with an argument sets it, so 250
// becomes 1250.
void ui_option::testDia() { DataBase::dia(DataBase::dia() + 1000); }

void ui_option::testStandsRefill() {
    // The walk covers the components of the whole world, and the is_a test is what makes the cast
    // below valid. The stands are filled to their own maxCount, which may differ from one to the
    // next.
    for (engine::component* c : world().all_components())
        if (c->desc().is_a(item_adReward::static_desc())) {
            auto* stand = static_cast<item_adReward*>(c);
            stand->setLeftCount(stand->maxCount);
        }
}

void ui_option::testReset() {
    engine::log_info("test box: every saved value and preference deleted");
    // Both stores are emptied before the scene is loaded, so objects created by the load do not
    // find the old values there.
    storage::data().delete_all();
    storage::prefs().delete_all();
    world().load_scene("game");
}

} // namespace kolva
