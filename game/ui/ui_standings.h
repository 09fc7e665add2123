#pragma once
// The race to the top level in an arena: a box with the three heroes of the highest scale levels (the fuller
// experience bar first among equals), their names and levels, the player's own line in its colour. Shown on
// arena maps only.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class hero;

class ui_standings : public engine::component {
    KOLVA_COMPONENT(ui_standings)

public:
    static constexpr int shownCount = 3;

    engine::object_ref box;               // shown on arena maps, hidden elsewhere
    engine::ref<engine::text_element> tx; // the lines

    struct entry {
        std::string name;
        int scaleLv = 1;
        float xpPer = 0; // 0..1 of the bar towards the next level
        bool isPlayer = false;
    };
    // The heroes in standing order (highest level first, then the fuller bar, then the player), at most
    // shownCount.
    static std::vector<entry> rank(std::vector<entry> heroes);
    // The text of the ranked lines.
    static std::string textOf(const std::vector<entry>& ranked);

    void on_update() override;

private:
    struct pick {
        const hero* h;
        int lv;
        float xpPer;
        bool player;
    };
    std::vector<pick> picks_; // this frame's ranking, kept for its room
    // The hero component of each place (the player's, then each rival's in map order), so a frame does not
    // look it up among the object's components again.
    std::vector<engine::ref<hero>> heroes_;
    const hero* heroOf(std::size_t slot, engine::game_object* o);
    std::vector<entry> shownLines_; // the lines of shown_
    std::string shown_;
};

} // namespace kolva
