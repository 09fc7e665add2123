#pragma once
// The controller of the running game: one component of the game scene, reachable as game::instance. When it is
// created it sets the frame-rate target and builds the level tables every unit, obstacle and orb reads.
#include <vector>

#include "engine/scene/component.h"
#include "game/data/scaleLvData.h"

namespace kolva {

class game : public engine::component {
    KOLVA_COMPONENT(game)

public:
    std::vector<kolva::scaleLvData> local_scaleLvData; // 20 rows: row i is scale level i + 1
    std::vector<float> local_LvStatData;               // 30 entries: 2^i, the monster-level stat multiplier
    std::vector<float> local_LvGoldData;               // 30 entries: 1.26^i, the gold growth

    static game* instance;              // the live controller, cleared when it goes
    static engine::object_ref playerHero; // the player's hero's object; empty until the hero is created
    static inline int leftFreezeTick = 0;  // frames of hit-stop still to run
    static inline int killCount = 0;       // units the player's hero killed since the lobby was last entered
    static inline int reviveCount = 0;     // revives since the current non-lobby map was entered
    static constexpr int freezeTickOnHit = 4; // hit-stop frames when the player's hero lands a blow

    ~game() override;
    // Frame-rate target 60, instance = this, then the level tables.
    void on_create() override;
    void on_destroy() override;
    // Hit-stop: while leftFreezeTick > 0 it counts down one a frame at time scale 0; otherwise time scale 1.
    void on_update() override;
    // The player's hero died 1.5 s ago: the game-over screen.
    void gameOver();

    // The tables of the live controller; std::logic_error while there is none.
    static const std::vector<kolva::scaleLvData>& scaleLvData();
    static const std::vector<float>& LvStatData();
    static const std::vector<float>& LvGoldData();

    // The scale table's columns for level lv: single-precision powers of (lv − 1).
    static float calHpScale(int lv);      // 1.7^(lv − 1)
    static float calHpRegenScale(int lv); // 1.35^(lv − 1)
    static float calXp(int lv);           // 50 × 3^(lv − 1)
    static float calXpGet(int lv);        // 2.5 × 2.5^(lv − 1)
    static float calScale(int lv);        // 1.2^(lv − 1)
    static float calDmgScale(int lv);     // 1.45^(lv − 1)

private:
    // Appends the 20 scale rows and the 30 entries of each level table.
    void buildLvTables();
    static const game& live();
};

} // namespace kolva
