#pragma once
// The game-over screen: which ways on it offers, by the kind of the current map, and what the run brought
// (its time, the kills, the gold and the experience collected since the player left the town).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class ui_gameOver : public engine::component {
    KOLVA_COMPONENT(ui_gameOver)

public:
    engine::object_ref revive;                    // the revive buttons
    engine::object_ref exit;                      // the exit button
    engine::ref<engine::text_element> tx_summary; // the run's summary, when given

    // farm: exit only; arena: exit, and the revive buttons while no revive was used on this map; lobby or no
    // map: neither.
    void on_enable() override;
    void refresh();

    // The summary's lines: time, kills, gold and experience, each "{label} : {value}".
    static std::string summaryText(double seconds, int kills, long long gold, double xp);
};

} // namespace kolva
