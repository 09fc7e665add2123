/*
 * Fills the arena dialog from the database's current step and sends the player to that step's map.
 * refresh() runs at each enabling and, like enter(), can be called by name as an operation. Both
 * ask tier() afresh, so the map entered follows the step at the time of the press, not the one
 * last drawn.
 */
#include "game/ui/ui_dialog_arena.h"

#include "engine/text/format.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/ui/Panel.h"

namespace kolva {

const engine::class_desc& ui_dialog_arena::static_desc() {
    static const engine::class_desc d = engine::describe<ui_dialog_arena>("ui_dialog_arena")
                                            .base<engine::component>()
                                            .reference("img_tier", &ui_dialog_arena::img_tier)
                                            .reference("tx_tier", &ui_dialog_arena::tx_tier)
                                            .reference("tx_tut", &ui_dialog_arena::tx_tut)
                                            .reference("tx_rewardCount", &ui_dialog_arena::tx_rewardCount)
                                            .op("enter", &ui_dialog_arena::enter)
                                            .op("refresh", &ui_dialog_arena::refresh)
                                            .done();
    return d;
}

int ui_dialog_arena::tier() { return DataBase::arenaStep(); }

// Integer division puts five steps on one picture: steps 1 to 5 give 0, step 6 gives 1 and step 20
// gives 3.
std::string ui_dialog_arena::tierSprite(int step) { return "sprite/tier/" + std::to_string((step - 1) / 5); }

void ui_dialog_arena::on_enable() { refresh(); }

void ui_dialog_arena::refresh() {
    // Before the database is set up nothing is written, and the elements keep what they had until
    // a later refresh.
    if (!DataBase::isSetuped) return;
    const int step = tier();
    if (engine::image* img = img_tier.get()) img->sprite = tierSprite(step);
    if (engine::text_element* t = tx_tier.get()) t->text = DataBase::arenaStepLabel();
    if (engine::text_element* t = tx_tut.get())
        t->text = engine::compose(localStr::getStr("arena_tut"), {game::arenaVictoryLv});
    const auto& rewards = DataBase::ar_arenaReward;
    // Step 1 reads entry 0. A step outside the list leaves the reward text as it was.
    if (engine::text_element* t = tx_rewardCount.get(); t && step >= 1 && step <= static_cast<int>(rewards.size()))
        t->text = "x" + std::to_string(rewards[static_cast<std::size_t>(step - 1)]);
}

void ui_dialog_arena::enter() {
    if (game::instance) game::instance->moveMap("arena" + std::to_string(tier()), 1, -1);
    // The dialog has done its work: it would otherwise stay open over the arena it led to.
    if (auto* panel = get_component<Panel>()) panel->hide();
}

} // namespace kolva
