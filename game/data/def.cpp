/*
 * Builds the texts the screens show for a record, and decides whether the player's arena step
 * allows buying it. The texts are put together from the fields and the localised strings on each
 * call, so a changed field shows the next time. The coloured forms wrap the plain ones in a colour
 * tag.
 */
#include "game/data/def.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"

namespace kolva {

const engine::class_desc& def::static_desc() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const engine::class_desc d = engine::describe<def>("def")
                                            .field("defName", &def::defName)
                                            .field("labelName", &def::labelName)
                                            .field("iconPath", &def::iconPath)
                                            .field("count", &def::count)
                                            .field("grade", &def::grade)
                                            .field("priceGold", &def::priceGold)
                                            .field("priceDia", &def::priceDia)
                                            .field("needArenaStepForBuy", &def::needArenaStepForBuy)
                                            .done();
    return d;
}

std::string def::gradeLabel(int grade) { return localStr::getStr(engine::compose("grade{0}", {grade})); }

std::string def::gradeColorTag(int grade) { return util::gradeColorCode(grade); }

std::string def::label() const { return localStr::getStr(nameCode()); }

// Looks the name up itself instead of calling label(), so a subclass that overrides label()
// changes labelColor but not this text.
std::string def::labelWithGrade() const { return "[" + gradeLabel(grade) + "] " + localStr::getStr(nameCode()); }

std::string def::labelColorWithGrade() const { return gradeColorTag(grade) + labelWithGrade() + "</color>"; }

std::string def::labelColor() const { return gradeColorTag(grade) + label() + "</color>"; }

std::string def::icon() const { return "sprite/" + iconPath; }

equip& def::type_equip() {
    // type() is virtual and answers for the real object, which is what makes the cast below valid;
    // casting a record of another kind would be undefined behaviour.
    if (type() != en_type::equip) throw std::logic_error("type_equip of " + defName + ", which is no equipment");
    return static_cast<equip&>(*this);
}

food& def::type_food() {
    if (type() != en_type::food) throw std::logic_error("type_food of " + defName + ", which is no food");
    return static_cast<food&>(*this);
}

bool def::checkForBuy() const {
    // Reaching the step exactly is enough: step 5 passes a need of 5. Price and balance are not
    // looked at here.
    if (DataBase::arenaStep() >= needArenaStepForBuy) return true;
    const std::string message =
        engine::compose(localStr::getStr("say_needArenaTier"), {DataBase::getArenaStepLabel(needArenaStepForBuy)});
    // A scene may have no pop-up; the message then goes to the log and the answer is still false.
    if (pop_message::instance)
        pop_message::instance->open(message);
    else
        engine::log_warning("no message pop-up to say: " + message);
    return false;
}

} // namespace kolva
