#include "game/core/util.h"

#include <stdexcept>

#include "engine/text/rich_text.h"

namespace kolva {

util* util::instance = nullptr;

const engine::class_desc& util::static_desc() {
    static const engine::class_desc d = engine::describe<util>("util")
                                            .base<engine::component>()
                                            .field("ar_gradeColor", &util::ar_gradeColor)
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
    for (const engine::color& c : ar_gradeColor) ar_gradeColor_code.push_back(colorCode(c));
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

std::vector<engine::color> util::defaultGradeColors() {
    return {
        {0.9f, 0.9f, 0.9f, 1},   // 1
        {0.4f, 0.85f, 0.3f, 1},  // 2
        {0.3f, 0.65f, 1.0f, 1},  // 3
        {0.75f, 0.45f, 1.0f, 1}, // 4
    };
}

std::string util::colorCode(engine::color c) { return engine::color_tag(c); }

std::string util::dmgTypeColorCode(dmg::en_type type) {
    const auto index = static_cast<std::size_t>(type);
    if (instance) return instance->ar_dmgTypeColor_code.at(index);
    return colorCode(defaultDmgTypeColors().at(index));
}

std::string util::gradeColorCode(int grade) {
    if (grade < 1) throw std::out_of_range("no colour for grade " + std::to_string(grade));
    const auto index = static_cast<std::size_t>(grade - 1);
    if (instance) return instance->ar_gradeColor_code.at(index);
    return colorCode(defaultGradeColors().at(index));
}

} // namespace kolva
