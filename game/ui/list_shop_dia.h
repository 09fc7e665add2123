#pragma once
// One store row of the shop: the diamonds a product grants (read from the same product table as the grant,
// never from the layout) or the name of a non-consumable, and its local price from the store; "loading"
// with the buy button disabled until the store is ready, and "owned" with it disabled for a non-consumable
// already bought. While shown it listens to the purchase manager, so the row switches to its price when the
// store becomes ready, and to owned when it is bought.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class button;
class text_element;
} // namespace engine

namespace kolva {

class list_shop_dia : public engine::component {
    KOLVA_COMPONENT(list_shop_dia)

public:
    std::string purchaseCode;                    // the product code
    bool isConsumable = true;                    // diamonds; false for "noads"
    std::string rewardText;                      // localisation code shown instead of diamonds ("shop_noads")
    engine::ref<engine::text_element> tx_reward; // diamonds, or the product's name
    engine::ref<engine::text_element> tx_price;  // the local price, or the loading or owned word
    engine::ref<engine::button> bt_buy;
    int reward = 0; // diamonds the layout expects (a mismatch with the product table is logged)

    void on_create() override;  // the reward text
    void on_enable() override;  // listens, then check()
    void on_disable() override; // stops listening
    // The price text and whether the button can be pressed.
    void check();
    void Buy();

private:
    int initedId_ = 0;
    int purchasedId_ = 0;
};

} // namespace kolva
