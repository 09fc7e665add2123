#pragma once
// A food: carried in one of four food slots; eating it gives a timed buff and starts the slot's cool-down.
//
// Eating needs a unit, which is any type U with `void addBuff(const buff&)` and a list of float cool-down
// timers `ar_foodCoolTimer` (one per food slot): the game's units fit it as they are.
#include <memory>

#include "game/core/buff.h"
#include "game/core/stats.h"
#include "game/data/recordCodec.h"
#include "game/data/saveableDef.h"

namespace kolva {

template <class U>
concept foodEater = requires(U& u, const buff& b) {
    u.addBuff(b);
    u.ar_foodCoolTimer.at(std::size_t{0}) = 1.0f;
};

class food : public saveableDef {
    KOLVA_RECORD(food)

public:
    int slot = 0; // the food slot it occupies and whose cool-down it uses, 0 to 3
    // The bonus while the buff lasts; every buff made from this food shares this block.
    std::shared_ptr<kolva::stats> stats = std::make_shared<kolva::stats>();
    float duration = 1; // buff seconds
    float coolTime = 1; // the slot's cool-down after eating, in seconds

    // "sprite/food/" + (iconPath, or defName when empty).
    std::string icon() const override;
    en_type type() const override { return en_type::food; }
    // DataBase::ar_useFood holds this record.
    bool isEquiped() const override;
    // The duration (and the cool-down when it differs) in one colour run, a line break, then the stat lines.
    virtual std::string desc() const;

    // count > 0.
    bool canUse() const { return count > 0; }
    // A buff sharing this food's stats, lasting duration.
    buff getBuff() const;
    template <foodEater U> void addBuffToUnit(U& unit) const { unit.addBuff(getBuff()); }
    // Eats one: nothing without a copy or while the unit's timer of this slot runs; else the buff, the slot's
    // cool-down on the unit, one copy fewer, and the count saved. (Only the player's hero eats.)
    template <foodEater U> void use(U& unit) {
        if (count <= 0) return;
        auto& timer = unit.ar_foodCoolTimer.at(static_cast<std::size_t>(slot));
        if (timer > 0) return;
        addBuffToUnit(unit);
        timer = coolTime;
        count -= 1;
        save();
    }

protected:
    void writeSaved(engine::record& out) const override;
    void readSaved(const engine::record& in) override;
};

} // namespace kolva
