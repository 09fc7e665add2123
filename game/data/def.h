#pragma once
// The base of every definition record: something the player can own (an equipment, a food, a currency). The
// records come from the definition tables; the screens read their localised names, grade colours and icons.
#include <string>

#include "engine/scene/describe.h"

namespace kolva {

class equip;
class food;

class def {
    KOLVA_RECORD(def)

public:
    enum class en_type : int { def = 0, equip = 1, food = 2 };
    KOLVA_ENUM_NAMES(en_type, {"def", en_type::def}, {"equip", en_type::equip}, {"food", en_type::food})

    std::string defName;         // unique name: saved record key, default name code and icon name
    std::string labelName;       // name code when not empty
    std::string iconPath;        // icon name when not empty
    int count = 0;               // how many the player owns
    int grade = 1;               // 1 to DataBase::gradeCount
    int priceGold = 0;           // shop price in gold; 0: not sold for gold
    int priceDia = 0;            // shop price in diamonds; 0: not sold for diamonds
    int needArenaStepForBuy = 0; // arena step the player must have reached to buy it

    def() = default;
    virtual ~def() = default;
    def(const def&) = default;
    def& operator=(const def&) = default;

    // getStr of the name code (labelName, or defName when it is empty).
    virtual std::string label() const;
    // "[" + the grade's name + "] " + the localised name.
    virtual std::string labelWithGrade() const;
    // labelWithGrade in the grade's colour run.
    virtual std::string labelColorWithGrade() const;
    // label in the grade's colour run.
    virtual std::string labelColor() const;
    // The icon's sprite path: "sprite/" + iconPath.
    virtual std::string icon() const;
    virtual en_type type() const { return en_type::def; }
    // Worn or carried in a slot now; a plain record never is.
    virtual bool isEquiped() const { return false; }
    virtual bool canEquip() const { return true; }

    // The record as its kind; std::logic_error for a record of another kind (callers test type() first).
    equip& type_equip();
    food& type_food();
    // True when the player's arena step has reached needArenaStepForBuy; otherwise the message pop-up says
    // which step is needed ("say_needArenaTier") and the answer is false.
    bool checkForBuy() const;

    // The code the name is looked up by: labelName, or defName when it is empty.
    const std::string& nameCode() const { return labelName.empty() ? defName : labelName; }
    // The localised name of the grade: getStr("grade{0}" with the grade).
    static std::string gradeLabel(int grade);
    // "<color=#" + the grade's colour as RRGGBBAA + ">" (std::out_of_range for a grade without a colour).
    static std::string gradeColorTag(int grade);
};

} // namespace kolva
