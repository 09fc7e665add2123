#pragma once
// The run information box of the heads-up display. On a farm map: the enemy information, the drop chance of
// each equipment grade, the current monster's attack types and immunities and the kill count; on an arena
// map: the kill count; hidden in the lobby and without a map. The background is sized to the text plus
// bg_margin.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/stats.h"

namespace engine {
class content_library;
class text_element;
} // namespace engine

namespace kolva {

class dungeon;

class ui_subInfo : public engine::component {
    KOLVA_COMPONENT(ui_subInfo)

public:
    engine::object_ref bg;                // the background box (an image with a rect_layout)
    engine::ref<engine::text_element> tx; // the text
    engine::vec2 bg_margin{0, 0};         // extra width and height of the box around the text

    ~ui_subInfo() override;
    void on_create() override;
    void on_destroy() override;
    // The text of the current map, or hidden; then the box fitted to the text.
    void on_update() override;

    // Shows the box and the text with str; hides both.
    void show(const std::string& str);
    void hide();

    // The text for a map, or "" when the box is hidden there (the lobby).
    std::string textFor(const dungeon& d);
    // The grade entries of the drop chances: one per grade whose chance is above 0, every one after the
    // first grade's place preceded by ", ".
    static std::string dropChanceEntries(const std::vector<float>& ar_per);
    // The configured base stats of the unit in a template ("unit/slime"); an empty block when it has none.
    static stats templateBaseStats(const engine::content_library& content, const std::string& path);

private:
    static engine::current<ui_subInfo> instance; // the live box
    std::string statsPath_;                      // the template whose base stats are cached
    stats statsOfPath_;
    // What the box shows, so its text is rebuilt and measured only when one of these changes.
    struct shown_key {
        engine::object_ref map;
        int type = -1;
        int killCount = 0;
        std::uint64_t texts = 0; // the language and table, by localStr::revision
        std::string monster;
        std::vector<float> dropPer;
        bool operator==(const shown_key&) const = default;
    };
    shown_key shown_;
    bool hasShown_ = false;
};

} // namespace kolva
