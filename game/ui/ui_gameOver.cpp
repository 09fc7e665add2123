/*
 * Sets up the end-of-run screen from the current map and the run's records. refresh() runs at each
 * enabling and can be called by name: it decides from the map's type which ways on to show, then
 * hands time, kills, gold and experience to summaryText(), which only formats them. The figures
 * are read at that moment and don't follow later changes.
 */
#include "game/ui/ui_gameOver.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/text/format.h"
#include "engine/widgets/text_element.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/runRecord.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& ui_gameOver::static_desc() {
    static const engine::class_desc d = engine::describe<ui_gameOver>("ui_gameOver")
                                            .base<engine::component>()
                                            .reference("revive", &ui_gameOver::revive)
                                            .reference("exit", &ui_gameOver::exit)
                                            .reference("tx_summary", &ui_gameOver::tx_summary)
                                            .op("refresh", &ui_gameOver::refresh)
                                            .done();
    return d;
}

void ui_gameOver::on_enable() { refresh(); }

void ui_gameOver::refresh() {
    bool showRevive = false, showExit = false;
    if (const dungeon* d = dungeon::instance) {
        switch (d->type) {
        case dungeon::en_type::farm:
            showExit = true;
            break;
        case dungeon::en_type::pk:
            showExit = true;
            showRevive = game::reviveCount == 0; // one revive per arena run
            break;
        case dungeon::en_type::lobby:
            break;
        }
    }
    // Both objects are set at every refresh, shown or hidden, so nothing lingers from an earlier
    // map.
    if (engine::game_object* o = revive.get()) o->set_active(showRevive);
    if (engine::game_object* o = exit.get()) o->set_active(showExit);
    if (engine::text_element* t = tx_summary.get()) {
        // The gain is the gold now less the gold at the start, never below 0: from 500 to 650
        // gives 150, from 500 to 300 gives 0.
        const long long gold = std::max(0LL, static_cast<long long>(DataBase::gold()) - runRecord::startGold());
        t->text = summaryText(runRecord::seconds(world().clock().time), game::killCount, gold, runRecord::xp());
    }
}

std::string ui_gameOver::summaryText(double seconds, int kills, long long gold, double xp) {
    const auto line = [](const std::string& label, const std::string& value) {
        return engine::compose("{0} : {1}", {label, value});
    };
    // Experience is rounded to the nearest whole number, halves away from zero, so 12.5 shows as
    // "+13".
    return line(localStr::getStr("duration"), runRecord::clockText(seconds)) + "\n" +
           line(localStr::getStr("killCount"), std::to_string(kills)) + "\n" +
           line("<sprite name=gold> " + localStr::getStr("gold"), "+" + std::to_string(gold)) + "\n" +
           line(localStr::getStr("xp"), "+" + std::to_string(std::llround(xp)));
}

} // namespace kolva
