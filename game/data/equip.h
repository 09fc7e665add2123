#pragma once
// An equipment: worn in one of six body parts, reinforced from level 1 (owned) to 20 with copies and gold;
// its stats grow by 60 % of the base per level above 1.
#include <optional>

#include "game/core/stats.h"
#include "game/data/recordCodec.h"
#include "game/data/saveableDef.h"

namespace kolva {

class equip : public saveableDef {
    KOLVA_RECORD(equip)

public:
    enum class en_part : int { weapon = 0, head = 1, body = 2, hand = 3, foot = 4, acc = 5 };
    KOLVA_ENUM_NAMES(en_part, {"weapon", en_part::weapon}, {"head", en_part::head}, {"body", en_part::body},
                     {"hand", en_part::hand}, {"foot", en_part::foot}, {"acc", en_part::acc})

    int reinforceLv = 0;            // 0: not owned yet; 1: owned at the base level; up to DataBase::maxReinforce
    en_part part = en_part::weapon; // the body slot it occupies
    kolva::stats stats;             // the base block from the table

    // "sprite/equip/{part name}/{iconPath, or defName when empty}".
    std::string icon() const override;
    en_type type() const override { return en_type::equip; }
    // DataBase::ar_useEquip holds this record.
    bool isEquiped() const override;
    // Owned: reinforceLv > 0.
    bool canEquip() const override { return reinforceLv > 0; }
    // The description of finalStats.
    virtual std::string desc() const;
    // "[{grade}][LV.{reinforceLv}] {name}".
    virtual std::string labelWithGradeLV() const;
    // labelWithGradeLV in the grade's colour run.
    virtual std::string labelColorWithGradeLV() const;

    // The reinforced block for the current level, computed on first use and by check.
    const kolva::stats& finalStats() const;
    // Recomputes finalStats: each positive base field x becomes x × (1 + 0.6 × (reinforceLv − 1)) (x at level
    // 0 and 1); fields that are 0 or negative stay 0.
    void check() const;
    // Copies the next reinforcement consumes (at level 0: copies needed to own it).
    int needCount() const;
    // Gold the next reinforcement costs: 0 at level 0, else LvGoldData[3 × grade − 3] × needCount ÷ 9 × 87 in
    // single precision, rounded half to even.
    int reinforcePriceGold() const;
    // One reinforcement: pays needCount copies, raises the level, recomputes the stats (the player's hero's
    // too) and saves. The caller has checked copies, gold and the level cap.
    void lvUp();

protected:
    void writeSaved(engine::record& out) const override;
    void readSaved(const engine::record& in) override;

private:
    mutable std::optional<kolva::stats> _finalStats;
};

} // namespace kolva
