/*
 * Shows a product's reward and price and passes a tap on to the purchase manager. The reward text
 * is set once at creation, while the price label and the button follow check, which runs on
 * enabling and on either of the manager's two events. The row itself grants nothing.
 */
#include "game/ui/list_shop_dia.h"

#include "engine/core/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"
#include "game/services/purchase_manager.h"

namespace kolva {

const engine::class_desc& list_shop_dia::static_desc() {
    static const auto d = engine::describe<list_shop_dia>("list_shop_dia")
                              .base<engine::component>()
                              .field("purchaseCode", &list_shop_dia::purchaseCode)
                              .field("isConsumable", &list_shop_dia::isConsumable)
                              .field("rewardText", &list_shop_dia::rewardText)
                              .reference("tx_reward", &list_shop_dia::tx_reward)
                              .reference("tx_price", &list_shop_dia::tx_price)
                              .reference("bt_buy", &list_shop_dia::bt_buy)
                              .field("reward", &list_shop_dia::reward)
                              .op("Buy", &list_shop_dia::Buy)
                              .op("check", &list_shop_dia::check)
                              .done();
    return d;
}

void list_shop_dia::on_create() {
    // The amount shown comes from the purchase manager; the reward field serves only the warning
    // below. A reward of 0, or a row with its own rewardText, is not compared.
    const std::int64_t amount = purchase_manager::rewardOf(purchaseCode);
    if (!purchase_manager::isKnownProduct(purchaseCode))
        engine::log_warning("shop: the row of \"" + purchaseCode + "\" sells a product the game does not reward");
    else if (rewardText.empty() && reward != 0 && reward != amount)
        engine::log_warning("shop: the row of " + purchaseCode + " says " + std::to_string(reward) +
                            " diamonds; it shows and grants " + std::to_string(amount));
    if (engine::text_element* t = tx_reward.get())
        t->text =
            rewardText.empty() ? "<sprite name=dia> " + std::to_string(amount) : localStr::getStr(rewardText);
}

void list_shop_dia::on_enable() {
    // The callbacks capture this, so the ids are kept for on_disable to remove them; a callback
    // left behind would reach a row that may be gone.
    initedId_ = purchase_manager::OnInited.add([this] { check(); });
    purchasedId_ = purchase_manager::OnPurchased.add([this](const std::string&) { check(); });
    // Catches up with events that fired while the row was disabled and not listening.
    check();
}

void list_shop_dia::on_disable() {
    purchase_manager::OnInited.remove(initedId_);
    purchase_manager::OnPurchased.remove(purchasedId_);
    initedId_ = purchasedId_ = 0;
}

void list_shop_dia::check() {
    // The price text doubles as a state: "l" shows the loading text, "p" the owned text, and both
    // lock the button. Without a manager the row counts as loading.
    const std::string price =
        purchase_manager::instance ? purchase_manager::instance->getLocalPrice(purchaseCode, isConsumable) : "l";
    // An empty price also locks the button and leaves the label blank; other text is shown as it
    // is and can be bought.
    const bool canBuy = price != "l" && price != "p" && !price.empty();
    if (engine::text_element* t = tx_price.get())
        t->text = price == "l" ? localStr::getStr("loading") : price == "p" ? localStr::getStr("owned") : price;
    if (engine::button* b = bt_buy.get()) b->interactable = canBuy;
}

void list_shop_dia::Buy() {
    if (purchase_manager::instance) purchase_manager::instance->purchase(purchaseCode, isConsumable);
}

} // namespace kolva
