/*
 * Describes the overlay's references and its close operation to the engine, and writes the texts
 * its owner hands over. Closing only raises a flag, so the overlay stays until whoever shows it
 * reads closed() and acts.
 */
#include "game/services/ui_testAd.h"

#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& ui_testAd::static_desc() {
    static const engine::class_desc d = engine::describe<ui_testAd>("ui_testAd")
                                            .base<engine::component>()
                                            .reference("tx_title", &ui_testAd::tx_title)
                                            .reference("tx_countdown", &ui_testAd::tx_countdown)
                                            .reference("tx_body", &ui_testAd::tx_body)
                                            .reference("bt_close", &ui_testAd::bt_close)
                                            .op("close", &ui_testAd::close)
                                            .done();
    return d;
}

// Each reference is tested on its own, so a layout without one of these elements still gets the
// other text.
void ui_testAd::setTexts(const std::string& title, const std::string& body) {
    if (engine::text_element* t = tx_title.get()) t->text = title;
    if (engine::text_element* t = tx_body.get()) t->text = body;
}

void ui_testAd::setCountdown(const std::string& text) {
    if (engine::text_element* t = tx_countdown.get()) t->text = text;
}

} // namespace kolva
