#pragma once
// The chest-opening pop-up. A purchase (a shop row, an ad stand) hands it the chests to open; everything
// drawn is granted at once, with the price, before anything is shown, so closing or skipping never loses
// a reward. It then shows the chests one by one: closed, a tap reveals the items (a fade and an elastic swell
// of each slot, sparkles, the "lvUp" sound and a log line per item in its grade colour), the next tap shows
// the next chest closed, and the tap after the last reveal closes. `skip` logs what has not been revealed and
// closes. Each chest is logged exactly once.
//
// Entry points for the game (the shop's chest rows, the ad stands' free chests):
//   pop_gacha::instance->openWithEquip(picture, equip::en_part::weapon, chests, draws, priceDia)
//   pop_gacha::instance->openWithFood(picture, DataBase::en_priceType::all, chests, draws, priceDia)
// with priceDia 0 for a free chest. Each returns false, showing and granting nothing and charging nothing,
// when the diamonds do not reach the price or the grant could not be saved (the player is told).
//
// The component must sit on an object that stays shown (not on `pop` itself).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/data/DataBase.h"
#include "game/data/gacha.h"
#include "game/ui/ui_item.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class pop_gacha : public engine::component {
    KOLVA_COMPONENT(pop_gacha)

public:
    enum class en_state : int { none = 0, close = 1, ani = 2, open = 3 };
    KOLVA_ENUM_NAMES(en_state, {"none", en_state::none}, {"close", en_state::close}, {"ani", en_state::ani},
                     {"open", en_state::open})

    static engine::current<pop_gacha> instance; // the live pop-up, cleared when it goes

    engine::object_ref pop;                       // the pop-up
    engine::ref<engine::image> img_chest;         // the chest picture
    engine::object_ref box_item;                  // parent of the item slots, each with a ui_item
    engine::object_ref box_ef;                    // parent of the sparkle effects
    engine::ref<engine::text_element> tx_hint;    // optional: what a tap does now ("tapToOpen", "tapToContinue")
    std::vector<engine::ref<ui_item>> ar_ui_item; // the slots of one chest, from box_item's children
    std::vector<engine::object_ref> ar_item_ef;   // the sparkles, from box_ef's children
    en_state state = en_state::none;
    std::vector<std::vector<std::shared_ptr<saveableDef>>> ar_def; // per chest, the items drawn
    std::vector<std::vector<int>> ar_count;                        // per chest, the copies of each item
    std::vector<bool> ar_logged;                                   // per chest, whether it has been logged
    int currentChestNum = 0;
    std::string chestCode; // the localisation code naming the chest in the pull history
    float rowWidth = 680;  // the width the shown slots share, in one row about box_item's centre

    ~pop_gacha() override;
    // instance = this; the slots and effects collected; pop hidden.
    void on_create() override;
    void on_destroy() override;

    bool openWithEquip(const std::string& chestSprite, equip::en_part part, int chestCount, int defCount,
                       int priceDia = 0, const std::string& chestName = {});
    bool openWithFood(const std::string& chestSprite, DataBase::en_priceType priceType, int chestCount,
                      int defCount, int priceDia = 0, const std::string& chestName = {});
    // Pays and grants the chests in one transaction and shows the first one closed.
    bool open(const std::string& chestSprite, const std::vector<gacha_chest>& chests, int priceDia);
    // Shows chest chestNum closed: its items in the slots (the rest empty), all hidden.
    void open(int chestNum);
    // The tap anywhere on the pop-up.
    void OnScreenClick();
    // Starts the reveal of the current chest.
    void ani();
    // Logs every chest not yet revealed and closes.
    void skip();
    void close();
    void itemFxSetActive(bool bl);
    bool isOpen() const { return state != en_state::none; }

private:
    engine::routine co_ani();
    void stopReveal();    // the routine and the slots' tweens stop; the slots stand at full size and opacity
    void logChest(int n); // its items' log lines, once
    void setState(en_state s);
    engine::routine_id aniRoutine_ = 0;
    float slotSize_ = 0; // a slot's size in the layout, the most it is drawn at
};

} // namespace kolva
