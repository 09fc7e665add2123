#pragma once
// The option dialog townsmen open: a box slides in with the townsman's own line ("say_" and the townsman's
// code, "npc_smith" saying "say_smith") and one button per option; an option opens a screen and/or invokes an
// operation by name. Its owner closes it (a townsman does when the player walks away).
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "game/ui/dialogInfo.h"

namespace engine {
class text_element;
}

namespace kolva {

class ui_dialog : public engine::component {
    KOLVA_COMPONENT(ui_dialog)

public:
    static engine::current<ui_dialog> instance; // the live dialog, cleared when it goes

    engine::object_ref pop;                   // the dialog
    engine::object_ref box;                   // the sliding box inside it
    engine::object_ref box_bt;                // parent of the option buttons
    engine::ref<engine::text_element> tx_say; // the townsman's line, when given

    static std::vector<engine::object_ref> ar_bt;                // option buttons, one per child of box_bt
    static std::vector<engine::ref<engine::text_element>> ar_tx; // the text inside each option button
    static std::vector<dialogInfo> ar_dialogInfo;                // the options shown
    static engine::object_ref sendMsgTarget;                     // the object that opened the dialog

    static constexpr float box_startX = 100, box_y = -0.19f, box_endX = -288; // anchored positions
    static constexpr double box_slideSeconds = 0.3;

    ~ui_dialog() override;
    // instance = this; ar_bt and ar_tx rebuilt from the children of box_bt in child order.
    void on_create() override;
    void on_destroy() override;

    // Shows the dialog, slides the box in and labels one button per option (the rest hidden).
    static void open(engine::object_ref _sendMsgTarget, std::vector<dialogInfo> _ar_dialogInfo);
    static void close();
    // The code of the line of a townsman named by its code: "say_" and what follows "npc_" ("npc_smith" →
    // "say_smith"); empty for a name of another form.
    static std::string sayCodeOf(const std::string& npcCode);
    // Option n: without uiPath, sendMsg on the stored target; with one, the screen opened and sendMsg invoked
    // on it. Replies without a receiver are ignored.
    void OnBtClick(int n);
};

} // namespace kolva
