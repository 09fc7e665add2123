#pragma once
// A townsman: while the player's hero stands in its trigger area it shows its screen or its dialog, and it
// closes exactly that when the hero walks away. Rivals, monsters and pickups entering the area open nothing.
// Its name label keeps its size however the townsman is scaled.
#include <string>
#include <vector>

#include "engine/scene/object_ref.h"
#include "engine/widgets/text_element.h"
#include "game/core/obj.h"
#include "game/ui/dialogInfo.h"

namespace kolva {

class npc : public obj {
    KOLVA_COMPONENT(npc)

public:
    // none does nothing; uiOpen opens the screen uiOpenPath; dialog and dialog_selfMsg open the dialog with
    // ar_dialogInfo, this townsman's object receiving the options' operations.
    enum class en_actionType : int { none = 0, uiOpen = 1, dialog = 2, dialog_selfMsg = 3 };
    KOLVA_ENUM_NAMES(en_actionType, {"none", en_actionType::none}, {"uiOpen", en_actionType::uiOpen},
                     {"dialog", en_actionType::dialog}, {"dialog_selfMsg", en_actionType::dialog_selfMsg})

    engine::ref<engine::text_element> tx_name; // the name label in the world
    en_actionType actionType = en_actionType::uiOpen;
    std::string uiOpenPath;                // the screen of a uiOpen townsman
    std::vector<dialogInfo> ar_dialogInfo; // the options of a dialog townsman

    bool isDialog() const {
        return actionType == en_actionType::dialog || actionType == en_actionType::dialog_selfMsg;
    }

    // The label shows the localised name and takes the local scale 1 ÷ its parent's x scale.
    void on_create() override;
    // The player's hero entered: its input stops, then the dialog or the screen opens.
    void on_trigger_enter(engine::collider& other) override;
    // The player's hero left: the dialog or the screen closes.
    void on_trigger_exit(engine::collider& other) override;
    // Going away (its map left while the hero still stands here) closes what it opened, so no dialog of a
    // map that is gone stays on screen.
    void on_disable() override;

private:
    static bool isPlayerHero(const engine::collider& other);
    void closeWhatItOpened();

    bool heroInside = false; // the player's hero is in the area and its screen or dialog is open
};

} // namespace kolva
