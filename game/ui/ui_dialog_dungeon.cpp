/*
 * Numbers the dungeon buttons once, at creation, and starts the map of the number it is given.
 * Labels count from 1 in child order while moveToDungeon() uses its argument unchanged, so the
 * number a button passes has to match its place under box_bt.
 */
#include "game/ui/ui_dialog_dungeon.h"

#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/ui/Panel.h"

namespace kolva {

const engine::class_desc& ui_dialog_dungeon::static_desc() {
    static const engine::class_desc d = engine::describe<ui_dialog_dungeon>("ui_dialog_dungeon")
                                            .base<engine::component>()
                                            .reference("box_bt", &ui_dialog_dungeon::box_bt)
                                            .op("moveToDungeon", &ui_dialog_dungeon::moveToDungeon)
                                            .done();
    return d;
}

void ui_dialog_dungeon::on_create() {
    engine::game_object* parent = box_bt.get();
    if (!parent) return;
    // Looked up once, at creation; nothing in this class rewrites the labels later.
    const std::string word = localStr::getStr("dungeon");
    int i = 1;
    for (engine::game_object* child : parent->children()) {
        if (auto* t = child->get_component_in_children<engine::text_element>(true))
            t->text = word + " " + std::to_string(i);
        // Counts children without a text too, so each number stays tied to the child's place.
        ++i;
    }
}

void ui_dialog_dungeon::moveToDungeon(int n) {
    if (game::instance) game::instance->moveMap("dungeon" + std::to_string(n), 1, 0);
    // The list has done its work: it would otherwise stay open over the dungeon it led to.
    if (auto* panel = get_component<Panel>()) panel->hide();
}

} // namespace kolva
