#include "game/core/item_gold.h"

#include <string>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"

namespace kolva {

const engine::class_desc& item_gold::static_desc() {
    static const engine::class_desc d = engine::describe<item_gold>("item_gold").base<item>().done();
    return d;
}

item_gold& item_gold::setup(int a) {
    amount = a;
    return *this;
}

void item_gold::use(unit& u) {
    if (isDead) return;
    // Whoever touched it, the gold is the player's. Saved first: gold the file did not take stays here.
    DataBase::gold(DataBase::gold() + amount);
    isDead = true;
    if (u.isPlayer())
        util::playSound("coin" + std::to_string(engine::shared_random().range_int(1, 4)),
                        object().position().xy());
    std::string text = "+"; // built in place: g++ 12 warns falsely on "literal" + std::string at -O2
    text += std::to_string(amount);
    util::tx(object().position().xy(), text, {1, 0.92f, 0.016f, 1}, 1);
    object().destroy();
}

} // namespace kolva
