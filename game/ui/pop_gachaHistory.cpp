/*
 * Turns the saved draws into one coloured text and shows it in a pop-up. Opening reads the history
 * and composes the whole list before the pop-up is activated; from then on the update only fits
 * the element's height to that text. The list is not rebuilt while it stays shown, so a draw
 * recorded meanwhile appears at the next open.
 */
#include "game/ui/pop_gachaHistory.h"

#include <ctime>

#include "engine/widgets/rect_layout.h"
#include "engine/widgets/text_element.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/gacha.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& pop_gachaHistory::static_desc() {
    static const auto d = engine::describe<pop_gachaHistory>("pop_gachaHistory")
                              .base<engine::component>()
                              .reference("pop", &pop_gachaHistory::pop)
                              .reference("tx", &pop_gachaHistory::tx)
                              .op("open", &pop_gachaHistory::open)
                              .op("close", &pop_gachaHistory::close)
                              .done();
    return d;
}

void pop_gachaHistory::on_create() { close(); }

void pop_gachaHistory::on_update() {
    const engine::game_object* p = pop.get();
    engine::text_element* t = tx.get();
    if (!p || !p->active_self() || !t) return;
    // The 24 is room beyond the text itself: a preferred height of 300 gives a height of 324.
    if (auto* layout = t->object().get_component<engine::rect_layout>())
        layout->set_height(t->preferred_height() + 24);
}

std::string pop_gachaHistory::listText() {
    const auto entries = gacha_history::read();
    if (entries.empty()) return localStr::getStr("gacha_historyEmpty");
    std::string text;
    // Walked from the back, so the last entry read is listed first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::time_t t = static_cast<std::time_t>(it->time);
        std::tm local{};
        char when[32] = "";
        // If the conversion to local time fails, the time stays an empty string and the draw is
        // still listed.
        if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%m-%d %H:%M", &local);
        std::string item = localStr::getStr(it->defName);
        // The plain localised name stands only for a name found among neither the equipment nor
        // the foods.
        if (const auto def = DataBase::findEquip(it->defName)) item = def->labelWithGrade();
        for (const auto& f : DataBase::ar_food)
            if (f->defName == it->defName) item = f->labelWithGrade();
        // A grade outside 1 to gradeCount takes the nearer end, so 0 is coloured as grade 1.
        const int grade = std::clamp(it->grade, 1, DataBase::gradeCount);
        // Two lines a draw: when and from which chest, dimmed; then the item in its grade colour.
        text += "<color=#FFFFFF99>" + std::string(when) + "  " + localStr::getStr(it->chest) + "</color>\n" +
                util::gradeColorCode(grade) + item + "</color>\n";
    }
    return text;
}

void pop_gachaHistory::open() {
    if (engine::text_element* t = tx.get()) t->text = listText();
    if (engine::game_object* p = pop.get()) p->set_active(true);
}

void pop_gachaHistory::close() {
    if (engine::game_object* p = pop.get()) p->set_active(false);
}

} // namespace kolva
