#pragma once
// A free-chest stand in the town: the player's hero touching it plays a rewarded ad, and the reward opens a
// chest (equipment of a random part of ar_equipPart, or food bought with gold or diamonds at even odds). It
// has maxCount uses a day; the uses come back whole at each full day after the period's start, which moves
// on by whole days so the refill keeps its time of day. Its caption shows the uses left, "(3/5)", or the time
// to the refill.
#include <string>
#include <vector>

#include "engine/device/wall_clock.h"
#include "engine/widgets/text_element.h"
#include "game/core/item.h"
#include "game/data/equip.h"

namespace kolva {

class item_adReward : public item {
    KOLVA_COMPONENT(item_adReward)

public:
    enum class en_type { equip = 0, food = 1 };
    KOLVA_ENUM_NAMES(en_type, {"equip", en_type::equip}, {"food", en_type::food})

    // The operation the rewarded ad's reward comes back to.
    static constexpr const char* rewardOp = "reward";

    en_type type = en_type::equip; // "chestType" in content, where "type" names the class
    std::vector<equip::en_part> ar_equipPart{equip::en_part::weapon, equip::en_part::head, equip::en_part::body,
                                             equip::en_part::hand};
    engine::ref<engine::text_element> tx; // the caption
    std::string title;                    // localisation code of the caption
    std::string saveCode;                 // prefix of this stand's preference keys
    int maxCount = 5;                     // uses per period
    static constexpr engine::ticks genTime = engine::ticks_per_day;

    // Uses left ("<saveCode>_leftCount"; maxCount when absent).
    int leftCount() const;
    void setLeftCount(int n);
    // Start of the current period ("<saveCode>_lastTime"): written as now when absent; unreadable text is the
    // earliest time; a time in the future is reset to now.
    engine::ticks lastTime() const;
    engine::ticks flowTime() const { return engine::wall_clock::current().now() - lastTime(); }
    engine::ticks leftTime() const { return genTime - flowTime() + engine::ticks_per_second; }

    // Whole periods passed: the start moves on by them and the uses refill.
    void refill();
    // The caption as it reads now.
    std::string caption() const;

    void on_update() override;
    // The player's hero touched it: with uses left, a rewarded ad whose reward is "reward" on this object.
    void use(unit& u) override;
    // The reward: the chest (through the gacha pop-up), and one use less once it is granted.
    void reward();

private:
    std::string shown_;
};

} // namespace kolva
