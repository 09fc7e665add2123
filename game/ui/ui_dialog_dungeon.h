#pragma once
// The dungeon list: one button per dungeon below box_bt, in dungeon order, labelled "Dungeon 1", "Dungeon 2"...
#include "engine/scene/component.h"

namespace kolva {

class ui_dialog_dungeon : public engine::component {
    KOLVA_COMPONENT(ui_dialog_dungeon)

public:
    engine::object_ref box_bt; // parent of one button per dungeon

    // The text inside the i-th child of box_bt (i from 1) becomes "{0} {1}" with getStr("dungeon") and i.
    void on_create() override;
    // Map "dungeon{n}", floor 1, entrance 0.
    void moveToDungeon(int n);
};

} // namespace kolva
