#include "game/core/util.h"

#include "engine/text/rich_text.h"

namespace kolva {

util* util::instance = nullptr;

const engine::class_desc& util::static_desc() {
    static const engine::class_desc d = engine::describe<util>("util")
                                            .base<engine::component>()
                                            .field("ar_dmgTypeColor", &util::ar_dmgTypeColor)
                                            .done();
    return d;
}

util::~util() {
    if (instance == this) instance = nullptr;
}

void util::on_create() {
    instance = this;
    for (const engine::color& c : ar_dmgTypeColor) ar_dmgTypeColor_code.push_back(colorCode(c));
}

void util::on_destroy() {
    if (instance == this) instance = nullptr;
}

std::vector<engine::color> util::defaultDmgTypeColors() {
    return {
        {0.85f, 0.85f, 0.85f, 1}, // phy
        {1.0f, 0.35f, 0.1f, 1},   // fire
        {0.2f, 0.5f, 1.0f, 1},    // water
        {0.55f, 1.0f, 0.45f, 1},  // air
    };
}

std::string util::colorCode(engine::color c) { return engine::color_tag(c); }

std::string util::dmgTypeColorCode(dmg::en_type type) {
    const auto index = static_cast<std::size_t>(type);
    if (instance) return instance->ar_dmgTypeColor_code.at(index);
    return colorCode(defaultDmgTypeColors().at(index));
}

} // namespace kolva
