/*
 * Fills the class registry, then checks that the operations which code calls by name exist in it.
 * register_game_classes() adds the engine's classes first and the game's after them. code_calls()
 * holds the pairs of class and operation, and check_code_calls() looks each one up and counts the
 * misses.
 */
#include "game/game_classes.h"

#include "engine/anim/anim_classes.h"
#include "engine/scene/calls.h"
#include "engine/scene/describe.h"
#include "engine/scene/engine_classes.h"
#include "game/core/util.h"
#include "game/flow/game.h"
#include "game/services/item_adReward.h"
#include "game/ui/pop_message.h"

namespace kolva {

// Each game class that content may name is listed once, in its area's list.
void register_game_classes() {
    engine::register_engine_classes();
    engine::register_anim_classes();
    using engine::class_registry;
    class_registry::add(game::static_desc());
    class_registry::add(util::static_desc());
    class_registry::add(pop_message::static_desc());
    register_data_classes();
    register_local_classes();
    register_unit_classes();
    register_field_classes();
    register_skin_classes();
    register_audio_classes();
    register_town_classes();
    register_player_classes();
    register_ai_classes();
    register_ui_classes();
    register_shop_classes();
    register_service_classes();
    register_platform_classes();
    // The check must follow every registration above, or a class not yet added would count as
    // missing. The static runs it once, however often this function is called; the returned count
    // is dropped here.
    static const bool checked = (check_code_calls(code_calls()), true);
    (void)checked;
}

const std::vector<code_call>& code_calls() {
    // Only the pairs listed here are checked, so a new call by name needs its own row.
    static const std::vector<code_call> calls{
        {"game", game::reviveOp},
        {"game", game::arenaVictoryReplyOp},
        {"game", game::exitReplyOp},
        {"item_adReward", item_adReward::rewardOp},
    };
    return calls;
}

int check_code_calls(const std::vector<code_call>& calls) {
    int failed = 0;
    const engine::caller from(engine::source_place::current());
    for (const code_call& c : calls) {
        const engine::class_desc* d = engine::class_registry::lookup(c.className, from);
        if (!d) {
            // A missing class only raises the count here; the report below is for a class that
            // exists but lacks the operation.
            ++failed;
        } else if (!d->find_op(c.op)) {
            ++failed;
            engine::report_call_failure(
                {from.text(), c.className, c.op,
                 "the class \"" + std::string(c.className) + "\" describes no operation \"" + c.op + "\""});
        }
    }
    return failed;
}

} // namespace kolva
