#include "game/ui/ui_gameOver.h"

#include "engine/scene/game_object.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& ui_gameOver::static_desc() {
    static const engine::class_desc d = engine::describe<ui_gameOver>("ui_gameOver")
                                            .base<engine::component>()
                                            .reference("revive", &ui_gameOver::revive)
                                            .reference("exit", &ui_gameOver::exit)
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
    if (engine::game_object* o = revive.get()) o->set_active(showRevive);
    if (engine::game_object* o = exit.get()) o->set_active(showExit);
}

} // namespace kolva
