#pragma once
// The item pop-up: one equipment or food, opened from an inventory grid or the shop's item page. Inventory
// view: craft or reinforce with copies and gold, equip and unequip. Shop view: buy copies for gold or
// diamonds, combine twenty copies into one item of the next grade. Beside the description of an item that is
// not worn it shows how each stat would change against the item worn in that part.
//
// Paying and granting land in one store transaction: when it cannot be saved nothing is taken, the records
// keep their counts and the player is told ("msg_saveFail"); the log line of a gain is written only once it
// has been saved.
//
// The component sits on an object that stays shown; `pop` is the panel it shows and hides.
#include <memory>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/data/def.h"
#include "game/data/inven.h"

namespace engine {
class image;
class text_element;
class button;
} // namespace engine

namespace kolva {

class equip;
class food;
class saveableDef;

class pop_equip_info : public engine::component {
    KOLVA_COMPONENT(pop_equip_info)

public:
    static engine::current<pop_equip_info> instance; // the live pop-up, cleared when it goes

    engine::object_ref pop;                         // the panel
    engine::ref<engine::text_element> tx_name;      // name in its grade colour (and level)
    engine::ref<engine::text_element> tx_contents;  // the description
    engine::ref<engine::text_element> tx_compare;   // the changes against what is worn in its part
    engine::ref<engine::text_element> tx_reinforce; // price and "reinforce" or "craft"
    engine::ref<engine::text_element> tx_buyGold;   // gold price
    engine::ref<engine::text_element> tx_buyDia;    // diamond price
    engine::ref<engine::text_element> tx_equip;     // "equip" or "unequip"
    engine::ref<engine::text_element> tx_count;     // owned, and needed for the next step
    engine::ref<engine::text_element> tx_combine;   // the combine button's label
    engine::ref<engine::text_element> tx_tip;       // the hint under the combine button
    engine::ref<engine::image> img_icon;
    engine::ref<engine::image> img_gradeFrame;
    engine::object_ref bt_equip;
    engine::object_ref bt_reinforce;
    engine::object_ref bt_combine;       // the group of combine buttons
    std::shared_ptr<kolva::equip> equip; // the equipment shown, when it is one
    std::shared_ptr<kolva::food> food;   // the food shown, when it is one
    std::shared_ptr<saveableDef> item;   // the item shown
    def::en_type item_type = def::en_type::equip;
    inven::en_type inven_type = inven::en_type::inven;
    engine::object_ref ar_box_invenType[2];    // one group per view, by inven_type
    engine::object_ref ar_box_currencyType[2]; // 0: gold price and buttons, 1: diamond price and buttons

    ~pop_equip_info() override;
    // instance = this; closed.
    void on_create() override;
    void on_destroy() override;
    // While the panel is shown, check() keeps it in step with every purchase, upgrade and combine.
    void on_update() override;

    // Shows d (an equipment or a food; other records are ignored) in the given view.
    void open(std::shared_ptr<saveableDef> d, inven::en_type _inven_type);
    void close();
    bool isOpen() const;
    // The panel is shown with d on it: the item a second tap in the inventory equips.
    bool isShowing(const saveableDef& d) const;
    // Fills every widget from the shown item.
    void check();

    // Craft or reinforce the shown equipment one level: nothing at the top level; too few copies
    // "msg_noEquipXp"; then too little gold "msg_noGold"; else the gold and the copies paid together.
    void OnBtUpgrade();
    // Wears or takes off the shown item.
    void OnBtEquip();
    // Buys n copies: nothing for n ≤ 0 or a price ≤ 0; the arena gate; the whole total or nothing.
    void OnBtBuyGold(int n);
    void OnBtBuyDia(int n);
    // Up to n combines of combineNeedCount copies into combineOutputCount copies of a random item of the next
    // grade in the same part; stops at too few copies, or before paying when the tables have no such item.
    void OnBtCombine(int n);

    // The changes against what is worn in the shown equipment's part, as check() writes them: empty for
    // food and for the worn item itself.
    std::string compareText() const;

private:
    void buy(int n, bool withGold);
    // Opens the message pop-up with the localised text of code.
    static void say(const std::string& code);
    bool present() const;
};

} // namespace kolva
