#pragma once
// The options screen: the music and sound switches (each shows its on or off picture and is saved in the
// preferences), the language button (usable only in the town: a language change reloads the game, which
// would throw a run away; elsewhere the button is locked and a hint says why), the version, the install's id
// to read and copy, and on a test device the test box with the debug operations.
//
// A further switch is one more picture pair and toggle operation here, and its row in the screen's layout.
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class ui_option : public engine::component {
    KOLVA_COMPONENT(ui_option)

public:
    engine::object_ref pop;                        // the options panel
    engine::object_ref box_test;                   // the test box
    engine::ref<engine::image> sr_bgm;             // the music switch's picture
    std::vector<std::string> spr_bgm;              // element 0: music off, element 1: music on
    engine::ref<engine::image> sr_sound;           // the sound switch's picture
    std::vector<std::string> spr_sound;            // element 0: sound off, element 1: sound on
    engine::ref<engine::text_element> tx_deviceId; // the install's id
    engine::ref<engine::button> bt_lang;           // the language button
    engine::object_ref tx_langLocked;              // the hint shown while the language button is locked

    static engine::current<ui_option> instance; // the live options page, cleared when it goes
    static constexpr const char* testDevicesPath = "settings/testDevices";

    ~ui_option() override;
    // instance = this; the test box only on a test device; the install's id shown.
    void on_create() override;
    void on_destroy() override;
    // The language button's lock, each time the screen shows.
    void on_enable() override;
    // The switches' pictures follow the saved options.
    void on_update() override;

    void open();
    void close();
    void bgmToggle();
    void soundToggle();
    // The language button is usable only in the town.
    void refreshLang();
    static bool langUnlocked();

    // The install's id is one of the test devices of the settings.
    bool isTestDevice() const;
    static bool isTestDevice(const std::string& id, const std::vector<std::string>& list);

    // ---- the test box ----
    void testGold();         // 10000 gold
    void testDia();          // 1000 diamonds
    void testStandsRefill(); // the free-chest stands full again
    void testReset();        // every saved value and preference deleted, the game scene reloaded

private:
    static void showPicture(engine::image* img, const std::vector<std::string>& pictures, bool on);
};

} // namespace kolva
