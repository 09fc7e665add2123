#include "game/services/free_chest.h"

#include "engine/core/log.h"
#include "game/core/util.h"
#include "game/data/food.h"
#include "game/ui/ui_log.h"
#include "game/util/verse.h"

namespace kolva {

namespace {
const std::vector<float> gradeWeight{50, 38, 10, 2};
const int gradeCopies[] = {15, 15, 5, 5};
constexpr int foodCopies = 15;
} // namespace

void free_chest::grant(const std::shared_ptr<saveableDef>& d, int copies) {
    lastDefName.clear();
    lastCount = 0;
    if (!d) {
        engine::log_info("free chest: the draw found no item");
        return;
    }
    d->count += copies;
    d->save();
    lastDefName = d->defName;
    lastCount = copies;
    const engine::color c = util::instance && d->grade >= 1 && d->grade <= static_cast<int>(util::instance->ar_gradeColor.size())
                                ? util::instance->ar_gradeColor[d->grade - 1]
                                : engine::color{1, 1, 1, 1};
    ui_log::write(verse::Param("{0} x{1}", d->labelWithGrade(), copies), c);
}

void free_chest::openEquip(equip::en_part part) {
    const int grade = verse::randomWeightIndex(gradeWeight) + 1;
    grant(DataBase::findEquip(grade, part), gradeCopies[grade - 1]);
}

void free_chest::openFood(DataBase::en_priceType priceType) {
    const int grade = DataBase::arenaStep() / 5 + 1;
    grant(DataBase::findFood(grade, priceType), foodCopies);
}

} // namespace kolva
