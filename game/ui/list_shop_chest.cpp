/*
 * Sells a chest and explains its odds. The labels are filled once at creation; a purchase checks
 * the balance and passes the chest's settings, price included, to the gacha pop-up, and nothing is
 * deducted here. The info text is built anew from the gacha tables on each request.
 */
#include "game/ui/list_shop_chest.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text_element.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/gacha.h"
#include "game/local/localStr.h"
#include "game/ui/pop_gacha.h"
#include "game/ui/pop_message.h"

namespace kolva {

const engine::class_desc& list_shop_chest::static_desc() {
    static const auto d = engine::describe<list_shop_chest>("list_shop_chest")
                              .base<engine::component>()
                              .reference("tx_reward", &list_shop_chest::tx_reward)
                              .reference("tx_price", &list_shop_chest::tx_price)
                              .reference("img_chest", &list_shop_chest::img_chest)
                              .field("price", &list_shop_chest::price)
                              .field("rewardPart", &list_shop_chest::rewardPart)
                              .field("rewardName", &list_shop_chest::rewardName)
                              .field("chestCount", &list_shop_chest::chestCount)
                              .field("defCount", &list_shop_chest::defCount)
                              .op("Buy", &list_shop_chest::Buy)
                              .op("info", &list_shop_chest::info)
                              .done();
    return d;
}

void list_shop_chest::on_create() {
    // Written only here, so a later change of rewardName, price or language does not reach these
    // labels by itself.
    if (engine::text_element* t = tx_reward.get())
        t->text = "[" + localStr::getStr("grade1") + "~" + localStr::getStr("grade4") + "] " +
                  localStr::getStr(rewardName);
    if (engine::text_element* t = tx_price.get()) t->text = "<sprite name=dia> " + std::to_string(price);
}

void list_shop_chest::Buy() {
    // A balance equal to the price is enough: at price 100, 100 diamonds pass and 99 stop here,
    // even when there is no message pop-up to say so.
    if (DataBase::dia() < price) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_noDia"));
        return;
    }
    if (!pop_gacha::instance) {
        engine::log_error("shop: no gacha pop-up to open the chest in; nothing bought");
        return;
    }
    // A missing picture does not stop the purchase; the pop-up then gets an empty sprite name.
    const engine::image* img = img_chest.get();
    pop_gacha::instance->openWithEquip(img ? img->sprite : std::string{}, rewardPart, chestCount, defCount, price,
                                       rewardName);
}

// Grade g sits at index g − 1 in both tables, so each needs at least gradeCount entries.
std::string list_shop_chest::infoText() const {
    const std::vector<int> copies = gacha::ar_equipGradeCount();
    const std::vector<float> weights = gacha::ar_equipGradeWeight();
    const std::string part = localStr::getStr("equipType_" + engine::enum_name(rewardPart));
    std::string text;
    for (int g = 1; g <= DataBase::gradeCount; ++g) {
        const float w = weights[static_cast<std::size_t>(g - 1)];
        char chance[32];
        // %g drops trailing zeros, so 60.0 reads "60" and 0.5 stays "0.5". The weight is printed
        // as a percentage without scaling, which holds as a chance only while the weights add up
        // to 100.
        std::snprintf(chance, sizeof chance, "%g", static_cast<double>(w));
        text += util::gradeColorCode(g) + localStr::getStr("grade" + std::to_string(g)) + " " + part + " x" +
                std::to_string(copies[static_cast<std::size_t>(g - 1)]) + " : " + std::string(chance) +
                "%</color>\n";
    }
    return text;
}

void list_shop_chest::info() {
    if (pop_message::instance) pop_message::instance->open(infoText());
}

} // namespace kolva
