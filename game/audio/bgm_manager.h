#pragma once
// Chooses the music: three tracks each for the town, the farm dungeons and the arena, played one after the
// other without looping, and the next farm track on every new floor. It checks when it starts and every 0.1 s
// of real time, so a paused game still moves on to the next track.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace kolva {

class bgm_manager : public engine::component {
    KOLVA_COMPONENT(bgm_manager)

public:
    std::vector<std::string> ar_farmBgm{"Jungle LOOP", "Lab LOOP", "Learning LOOP"};
    std::vector<std::string> ar_lobbyBgm{"Playful LOOP NO MELODY", "Tavern LOOP LIVELY", "Upbeat City LOOP"};
    std::vector<std::string> ar_pkBgm{"Combat Drums 2 Loop", "Harp and Pizz LOOP", "Sea Battle LOOP"};
    std::string farmName; // "dungeon name_floor" of the farm floor whose track plays; empty outside farms

    static constexpr double checkSeconds = 0.1;

    void on_start() override;
    // One music choice for the current map (town, farm, arena, or silence); nothing without sound manager 0.
    void checkBgm();
    // The code of the current map ("lobby", "dungeon3"), as the game controller last moved to it.
    static const std::string& currentMapName();

private:
    engine::routine co_check();
    // The list's track to play: the current one while it plays (and keep holds), the next after it when it
    // ended (or keep fails), a random one when the current is none of the list's.
    static std::string choose(const std::vector<std::string>& list, const std::string& current, bool playing,
                              bool keep);
};

} // namespace kolva
