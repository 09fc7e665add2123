/*
 * Runs the accessibility page on top of the options kept by accessibility. A press flips or
 * advances one option through its setter, then refresh reads the options back and rewrites the
 * labels and the sample line. The page holds no copy of the options, so the labels cannot drift
 * from what accessibility reports.
 */
#include "game/ui/ui_access.h"

#include <string>

#include "game/core/dmg.h"
#include "game/core/util.h"
#include "game/data/accessibility.h"
#include "game/local/localStr.h"
#include "game/ui/ui_hudContrast.h"

namespace kolva {

const engine::class_desc& ui_access::static_desc() {
    static const engine::class_desc d = engine::describe<ui_access>("ui_access")
                                            .base<engine::component>()
                                            .reference("tx_shake", &ui_access::tx_shake)
                                            .reference("tx_flash", &ui_access::tx_flash)
                                            .reference("tx_hitStop", &ui_access::tx_hitStop)
                                            .reference("tx_colorBlind", &ui_access::tx_colorBlind)
                                            .reference("tx_contrast", &ui_access::tx_contrast)
                                            .reference("tx_textSize", &ui_access::tx_textSize)
                                            .reference("tx_preview", &ui_access::tx_preview)
                                            .op("shakeToggle", &ui_access::shakeToggle)
                                            .op("flashToggle", &ui_access::flashToggle)
                                            .op("hitStopToggle", &ui_access::hitStopToggle)
                                            .op("colorBlindToggle", &ui_access::colorBlindToggle)
                                            .op("contrastToggle", &ui_access::contrastToggle)
                                            .op("textSizeNext", &ui_access::textSizeNext)
                                            .done();
    return d;
}

void ui_access::on_enable() { refresh(); }

void ui_access::shakeToggle() {
    accessibility::setShake(!accessibility::shake());
    refresh();
}

void ui_access::flashToggle() {
    accessibility::setFlash(!accessibility::flash());
    refresh();
}

void ui_access::hitStopToggle() {
    accessibility::setHitStop(!accessibility::hitStop());
    refresh();
}

void ui_access::colorBlindToggle() {
    accessibility::setColorBlind(!accessibility::colorBlind());
    refresh();
}

void ui_access::contrastToggle() {
    accessibility::setHighContrast(!accessibility::highContrast());
    // Comes after the setter, so the HUD is redrawn with the new contrast setting already in
    // place.
    ui_hudContrast::refreshAll();
    refresh();
}

void ui_access::textSizeNext() {
    // The next size is worked out from the current one, not from the label: at 125 the setter gets
    // 150, and refresh then shows "150%".
    accessibility::setTextSize(accessibility::nextTextSize(accessibility::textSize()));
    refresh();
}

std::string ui_access::previewText() {
    // Indexed by the numeric value of dmg::en_type, so the order here must follow that enum's
    // values 0 to 3. A reordered enum would put a name beside another type's colour.
    static constexpr const char* names[] = {"type_phy", "type_fire", "type_water", "type_air"};
    const bool marks = accessibility::colorBlind();
    std::string out;
    for (int t = 0; t < 4; ++t) {
        const auto type = static_cast<dmg::en_type>(t);
        // Two spaces go between entries and none before the first.
        if (!out.empty()) out += "  ";
        // The colour code opens a rich-text colour that the "</color>" after the name closes;
        // without the closing tag the colour would run on into the next entry.
        out += util::dmgTypeColorCode(type);
        if (marks) out += std::string(util::dmgTypeMark(type)) + " ";
        out += localStr::getStr(names[t]) + "</color>";
    }
    return out;
}

void ui_access::refresh() {
    // A label that is not assigned is skipped, so a page may leave some out. The words come from
    // localStr at each refresh rather than being kept.
    const auto show = [](engine::text_element* t, bool on) {
        if (t) t->text = localStr::getStr(on ? "on" : "off");
    };
    show(tx_shake.get(), accessibility::shake());
    show(tx_flash.get(), accessibility::flash());
    show(tx_hitStop.get(), accessibility::hitStop());
    show(tx_colorBlind.get(), accessibility::colorBlind());
    show(tx_contrast.get(), accessibility::highContrast());
    if (engine::text_element* t = tx_textSize.get()) t->text = std::to_string(accessibility::textSize()) + "%";
    // Rebuilt at every refresh, because the colour-blind switch changes both the colours and the
    // shapes in the line.
    if (engine::text_element* t = tx_preview.get()) t->text = previewText();
}

} // namespace kolva
