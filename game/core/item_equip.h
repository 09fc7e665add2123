#pragma once
// A dropped equipment or food. Whoever touches it, the copies go to the player's stores and are saved; an
// untouched drop vanishes destroyTime seconds after it was made.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "game/core/item.h"
#include "game/data/def.h"

namespace kolva {

class equip;
class food;

class item_equip : public item {
    KOLVA_COMPONENT(item_equip)

private:
    static inline int eatNum = 0;     // diagnostic count of equipment drops picked up
    static inline int timeOutNum = 0; // diagnostic count of equipment drops that timed out

public:
    float destroyTime = 30;                   // seconds after creation when an untouched drop vanishes
    def::en_type defType = def::en_type::def; // which definition it carries: equip or food
    engine::object_ref sr_icon;               // the node that shows the definition's icon
    engine::object_ref sr_grade;              // the frame tinted with the grade colour

private:
    std::shared_ptr<kolva::equip> _equip; // the carried equipment
    std::shared_ptr<kolva::food> _food;   // the carried food
    int n = 1;                            // copies the pickup gives

public:
    std::vector<engine::color> ar_gradeColor; // tint per grade, element grade − 1
    engine::object_ref box;                   // the visual box; shrunk for food

    // What the icon and frame nodes show (the sprite path and the tint), set by setup.
    std::string shownIcon;
    engine::color shownGradeColor;

    // setup(DataBase::findEquip(defName), n); std::invalid_argument for a name the database does not know.
    item_equip& setup(const std::string& defName, int n);
    // Carries e (n copies): the icon node's look shows its icon sprite, the frame node's look the grade's frame
    // sprite ("sprite/gradeFrame/{grade}") tinted with the grade colour (std::out_of_range for a grade without a
    // tint). Returns it.
    item_equip& setup(std::shared_ptr<kolva::equip> e, int n);
    // Carries f (n copies), like equipment, with the box at 0.65 of its size.
    item_equip& setup(std::shared_ptr<kolva::food> f, int n);
    // The loot sound for the player's hero; count += n and saved; the coloured name floats up; it goes.
    void use(unit& u) override;

    const std::shared_ptr<kolva::equip>& carriedEquip() const { return _equip; }
    const std::shared_ptr<kolva::food>& carriedFood() const { return _food; }
    int copies() const { return n; }
    static int eaten() { return eatNum; }
    static int timedOut() { return timeOutNum; }

    // Starts the removal after destroyTime.
    void on_create() override;

private:
    engine::routine co_destroy(float seconds);
    // Puts the icon and the grade's frame and tint on the looks of sr_icon and sr_grade.
    void showDef(const std::string& icon, int grade);
};

} // namespace kolva
