#pragma once
// The sandbox store's confirmation box: the product's name and price with Buy and Cancel. The answer goes to
// the purchase manager's service; the back key answers Cancel (through the layout's androidEscapeBt).
//
// The component must sit on an object that stays shown (not on `pop` itself).
#include <string>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class pop_storeConfirm : public engine::component {
    KOLVA_COMPONENT(pop_storeConfirm)

public:
    static engine::current<pop_storeConfirm> instance; // the live box, cleared when it goes

    engine::object_ref pop;                     // the box
    engine::ref<engine::text_element> tx_name;  // the product's localised name
    engine::ref<engine::text_element> tx_price; // its local price

    ~pop_storeConfirm() override;
    void on_create() override; // instance = this; hidden
    void on_destroy() override;

    // Shows the box for a product (its title's localisation code and price text).
    void open(const std::string& titleCode, const std::string& price);
    bool isOpen() const;
    void OnBuy();    // hides the box and answers Buy
    void OnCancel(); // hides the box and answers Cancel

private:
    void answer(bool buy);
};

} // namespace kolva
