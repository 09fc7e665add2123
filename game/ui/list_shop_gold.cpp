/*
 * Fills a gold pack row's two texts when it is created, and on a press swaps diamonds for gold.
 * The balance is checked first, then both balances change inside one store transaction, and the
 * result of its commit decides between the failure message and the log line.
 */
#include "game/ui/list_shop_gold.h"

#include "engine/store/kv_store.h"
#include "engine/widgets/text_element.h"
#include "game/data/DataBase.h"
#include "game/data/currency.h"
#include "game/data/storage.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_log.h"

namespace kolva {

const engine::class_desc& list_shop_gold::static_desc() {
    static const auto d = engine::describe<list_shop_gold>("list_shop_gold")
                              .base<engine::component>()
                              .reference("tx_reward", &list_shop_gold::tx_reward)
                              .reference("tx_price", &list_shop_gold::tx_price)
                              .field("price", &list_shop_gold::price)
                              .field("reward", &list_shop_gold::reward)
                              .op("Buy", &list_shop_gold::Buy)
                              .done();
    return d;
}

void list_shop_gold::on_create() {
    if (engine::text_element* t = tx_reward.get()) t->text = "<sprite name=gold> " + std::to_string(reward);
    if (engine::text_element* t = tx_price.get()) t->text = "<sprite name=dia> " + std::to_string(price);
}

void list_shop_gold::Buy() {
    const int dia = DataBase::dia();
    if (dia < price) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_noDia"));
        return;
    }
    bool saved = false;
    {
        engine::kv_store::transaction t(storage::data());
        // With 120 diamonds, a price of 50 and a reward of 1000, this writes 70 diamonds, and the
        // next line adds 1000 gold. Both writes must stay between the transaction's start and
        // commit(), or one could be saved without the other.
        DataBase::dia(currency::add(dia, -static_cast<std::int64_t>(price)));
        DataBase::gold(currency::add(DataBase::gold(), reward));
        saved = t.commit();
    }
    if (!saved) {
        if (pop_message::instance) pop_message::instance->open(localStr::getStr("msg_saveFail"));
        return;
    }
    ui_log::write("<sprite name=gold> x" + std::to_string(reward), {1, 0.922f, 0.016f, 1});
}

} // namespace kolva
