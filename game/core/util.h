#pragma once
// The field toolbox: one scene component holding the configured colours of the game, reachable as
// util::instance, and the static operations every combat rule uses.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/dmg.h"

namespace kolva {

class util : public engine::component {
    KOLVA_COMPONENT(util)

public:
    static util* instance; // the live toolbox, set when it is created, cleared when it goes

    // Colour of each grade, element grade − 1.
    std::vector<engine::color> ar_gradeColor = defaultGradeColors();
    // Rich-text opening tag of each grade colour, built when created.
    std::vector<std::string> ar_gradeColor_code;
    // Colour of each damage type, indexed by dmg::en_type: phy, fire, water, air.
    std::vector<engine::color> ar_dmgTypeColor = defaultDmgTypeColors();
    // Rich-text opening tag of each damage-type colour ("<color=#RRGGBBAA>"), built when created.
    std::vector<std::string> ar_dmgTypeColor_code;

    ~util() override;
    // instance = this; appends one tag per damage-type colour, then one per grade colour, in list order.
    void on_create() override;
    void on_destroy() override;

    // Light grey, orange-red, blue and light green.
    static std::vector<engine::color> defaultDmgTypeColors();
    // Grades 1 to 4: white, green, sky blue, violet.
    static std::vector<engine::color> defaultGradeColors();
    // "<color=#" + the colour as RRGGBBAA + ">".
    static std::string colorCode(engine::color c);
    // The tag of a damage type from the live toolbox (std::out_of_range when its list is too short), or the
    // tag of the default colour while no toolbox exists.
    static std::string dmgTypeColorCode(dmg::en_type type);
    // The tag of a grade (1-based) from the live toolbox, or of the default colour while no toolbox exists;
    // std::out_of_range for a grade without a colour.
    static std::string gradeColorCode(int grade);
};

} // namespace kolva
