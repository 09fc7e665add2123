#pragma once
// One gold pack row of the shop: gold for diamonds, paid and granted in one transaction.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class list_shop_gold : public engine::component {
    KOLVA_COMPONENT(list_shop_gold)

public:
    engine::ref<engine::text_element> tx_reward;
    engine::ref<engine::text_element> tx_price;
    int price = 0;  // diamonds paid
    int reward = 0; // gold received

    void on_create() override; // the texts
    // Too few diamonds: "msg_noDia". Otherwise diamonds down, gold up (clamped) in one transaction and a
    // yellow log line; a failed save changes nothing and says so.
    void Buy();
};

} // namespace kolva
