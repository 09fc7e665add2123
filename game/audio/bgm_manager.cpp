/*
 * Keeps the music in step with where the player is. A routine repeats checkBgm(), which picks a
 * track list from the map name or the dungeon type, lets choose() decide between staying, moving
 * on and a random start, and hands the result to sound manager 0. The manager's currentBgm is the
 * memory between checks, and farmName tells whether the farm floor has changed.
 */
#include "game/audio/bgm_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/audio/sound_manager.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

const engine::class_desc& bgm_manager::static_desc() {
    static const engine::class_desc d = engine::describe<bgm_manager>("bgm_manager")
                                            .base<engine::component>()
                                            .field("ar_farmBgm", &bgm_manager::ar_farmBgm)
                                            .field("ar_lobbyBgm", &bgm_manager::ar_lobbyBgm)
                                            .field("ar_pkBgm", &bgm_manager::ar_pkBgm)
                                            .field("farmName", &bgm_manager::farmName)
                                            .op("checkBgm", &bgm_manager::checkBgm)
                                            .done();
    return d;
}

void bgm_manager::on_start() { start_routine(co_check()); }

engine::routine bgm_manager::co_check() {
    while (true) {
        checkBgm();
        co_await engine::wait_real_seconds(checkSeconds);
    }
}

const std::string& bgm_manager::currentMapName() { return game::currentMapName; }

// The list must not be empty, since both the draw and the modulo need a size above zero; playFrom
// sees to that.
std::string bgm_manager::choose(const std::vector<std::string>& list, const std::string& current, bool playing,
                                bool keep) {
    const auto it = std::find(list.begin(), list.end(), current);
    if (it == list.end()) {
        const int pick = engine::shared_random().range_int(0, static_cast<int>(list.size()));
        return list[static_cast<std::size_t>(pick)];
    }
    if (playing && keep) return current;
    const auto i = static_cast<std::size_t>(it - list.begin());
    // Wraps at the end: in a list of three, index 2 leads to (2 + 1) % 3 = 0. A list of one gives
    // the same track again.
    return list[(i + 1) % list.size()];
}

void bgm_manager::checkBgm() {
    sound_manager* m = sound_manager::ar_instance[0];
    if (!m) return;
    // A track in its last moments counts as ended, so the next one cross-fades in over its close.
    const bool playing = m->bgmIsPlaying() && !m->bgmEnding();
    dungeon* d = dungeon::instance;
    const auto playFrom = [&](const std::vector<std::string>& list, bool keep) {
        if (list.empty()) {
            m->stopBgm();
            return;
        }
        // Played without looping, because a looping track never counts as ending and the list
        // would not move on. Asking again for the track already playing is harmless, as playBgm
        // returns early.
        m->playBgm(choose(list, m->currentBgm, playing, keep), false);
    };

    if (currentMapName() == "lobby") {
        playFrom(ar_lobbyBgm, true);
        // Forgotten here so that coming back to the very same floor counts as a new one.
        farmName.clear();
    } else if (d && d->type == dungeon::en_type::farm) {
        // "name_floor", compared before it is made: most checks find the same floor.
        const std::string& name = d->object().name();
        const std::string floor = std::to_string(d->floor);
        // For "cave" on floor 12 the stored text must be "cave_12", 4 + 1 + 2 = 7 characters. The
        // length test comes first: it makes the index of the underscore valid and keeps the name
        // and floor parts from overlapping.
        const bool same = farmName.size() == name.size() + 1 + floor.size() && farmName.starts_with(name) &&
                          farmName[name.size()] == '_' && farmName.ends_with(floor);
        playFrom(ar_farmBgm, same);
        if (!same) farmName = name + "_" + floor;
    } else if (d && d->type == dungeon::en_type::pk) {
        playFrom(ar_pkBgm, true);
        farmName.clear();
    } else {
        m->stopBgm();
    }
}

} // namespace kolva
