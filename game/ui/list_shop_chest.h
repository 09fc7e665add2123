#pragma once
// One chest row of the shop: what the chest holds ("[Common~Legendary] Hammer"), its diamond price, a buy
// button and an info button that lists the chances of the four grades, read from the table the draw uses.
// Buying pays together with the grant, in one transaction, once the draw is made (pop_gacha).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/data/equip.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class list_shop_chest : public engine::component {
    KOLVA_COMPONENT(list_shop_chest)

public:
    engine::ref<engine::text_element> tx_reward; // what the chest holds
    engine::ref<engine::text_element> tx_price;  // diamond price
    engine::ref<engine::image> img_chest;        // the chest picture, also shown in the gacha pop-up
    int price = 0;                               // diamonds
    equip::en_part rewardPart = equip::en_part::weapon;
    std::string rewardName; // localisation code of the chest's reward name
    int chestCount = 1;     // chests one purchase opens
    int defCount = 1;       // item draws per chest

    // The reward and price texts.
    void on_create() override;
    // Too few diamonds: "msg_noDia" and nothing else; otherwise the gacha pays, draws and grants.
    void Buy();
    // The message pop-up with one line per grade: colour, grade name, part, copies and chance.
    void info();
    // The info text itself.
    std::string infoText() const;
};

} // namespace kolva
