/*
 * Turns the content tables into static lists of shared records sorted by grade, resolves the
 * equipped names against them, and passes progress values to and from the save store. Creation
 * must run in order: defSetup builds the lists, then load fills the records with saved state and
 * looks up the equipped names in those lists. Drop weights arrive later, in on_start, which then
 * raises isSetuped. Because the lists are static they outlast the component, while the arena
 * labels belong to the live instance.
 */
#include "game/data/DataBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/text/format.h"
#include "game/data/storage.h"
#include "game/data/xmlUtil.h"
#include "game/local/localStr.h"
#include "game/util/verse.h"

namespace kolva {

engine::current<DataBase> DataBase::instance;

std::vector<std::vector<std::shared_ptr<equip>>> DataBase::ar_equip;
std::vector<std::shared_ptr<food>> DataBase::ar_food;
std::vector<std::shared_ptr<saveableDef>> DataBase::ar_common;
std::shared_ptr<saveableDef> DataBase::def_gold;
std::shared_ptr<saveableDef> DataBase::def_dia;
std::vector<CSVReader::floatRow> DataBase::equipDropWeight;
bool DataBase::isSetuped = false;
// These point at the same records as ar_equip and ar_food, so a change to a record shows through
// both. After defSetup swaps the lists, they hold on to the old records until the check functions
// run again.
std::vector<std::shared_ptr<equip>> DataBase::ar_useEquip;
std::vector<std::shared_ptr<food>> DataBase::ar_useFood;
std::vector<std::string> DataBase::ar_useEquipDefName(partCount);
std::vector<std::string> DataBase::ar_useFoodDefName(5);

namespace {

// The saved names of a fresh install.
std::vector<std::string> defaultEquipNames() { return {"equip_hammer_01_01", "", "", "", "", ""}; }
std::vector<std::string> defaultFoodNames() { return {"food_apple_01", "", "", "", ""}; }

// The equipment tables, in part order.
constexpr const char* equipTables[DataBase::partCount] = {"equip_hammer", "equip_head", "equip_body",
                                                          "equip_hand",   "equip_foot", "equip_acc"};

// Ranges the rules index by: a grade picks a colour, a food slot a cool-down timer.
template <class T> void checkRanges(const T& rec, const std::string& file, int line) {
    if (rec.grade < 1 || rec.grade > DataBase::gradeCount)
        throw engine::content_error(file, line,
                                    "grade " + std::to_string(rec.grade) + " of " + rec.defName +
                                        " is outside 1 to " + std::to_string(DataBase::gradeCount));
    // Compiled for food alone, so the other record kinds need no slot member.
    if constexpr (std::is_same_v<T, food>) {
        if (rec.slot < 0 || rec.slot >= DataBase::foodSlotCount)
            throw engine::content_error(file, line,
                                        "slot " + std::to_string(rec.slot) + " of " + rec.defName +
                                            " is outside 0 to " + std::to_string(DataBase::foodSlotCount - 1));
    }
}

// The records of kind T in the table, sorted by grade with table order kept among equal grades.
template <class T>
std::vector<std::shared_ptr<T>> recordsOf(const engine::content_library& content, const std::string& table) {
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& r : xmlUtil::LoadXML(content, table)) {
        if (auto t = r.as<T>()) {
            checkRanges(*t, "data/" + table + ".xml", r.line);
            kept.push_back(std::move(t));
        }
    }
    // The sort must be stable: grades 2, 1, 2 become 1, 2, 2 with the two grade 2 records still in
    // table order.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a->grade < b->grade; });
    return kept;
}

// Saturates rather than wraps: a stored 3000000000 reads as 2147483647.
int toInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int readInt(std::string_view key, int fallback) { return toInt(storage::data().get_int(key, fallback)); }

} // namespace

const engine::class_desc& DataBase::static_desc() {
    static const engine::class_desc d = engine::describe<DataBase>("DataBase")
                                            .base<engine::component>()
                                            .field("ar_arenaStepLabel", &DataBase::ar_arenaStepLabel)
                                            .done();
    return d;
}

DataBase::~DataBase() {
    // on_create takes over instance unconditionally, so a newer database may already be
    // registered; the test keeps an older one from clearing it.
    if (instance == this) instance = nullptr;
}

void DataBase::on_create() {
    instance = this;
    // The flag is static and may still be true from an earlier database, whose weights would
    // otherwise pass as ready.
    isSetuped = false;
    if (!world().content()) throw std::logic_error("the database needs the game's content to read its tables");
    defSetup(*world().content());
    load();
    storage::data().checkpoint();
}

void DataBase::on_start() {
    // The flag is raised after the read, so it stays false if reading the table throws.
    equipDropWeight = CSVReader::ReadFloat(*world().content(), "equipDropPer");
    isSetuped = true;
}

void DataBase::on_destroy() {
    if (instance == this) instance = nullptr;
    // The store may already be detached during teardown, hence the test before it is used.
    if (storage::attached()) storage::data().checkpoint();
}

void DataBase::defSetup(const engine::content_library& content) {
    std::vector<std::shared_ptr<saveableDef>> common = recordsOf<saveableDef>(content, "common");
    if (common.size() < 2)
        throw engine::content_error("data/common.xml", 0, "needs at least two records: gold first, then diamonds");
    std::vector<std::vector<std::shared_ptr<equip>>> parts(partCount);
    // Position p is the link between a table and its part: findEquip and check_ar_useEquip index
    // ar_equip by part, so equipTables has to keep the order of equip::en_part.
    for (int p = 0; p < partCount; ++p) parts[p] = recordsOf<equip>(content, equipTables[p]);
    std::vector<std::shared_ptr<food>> foods = recordsOf<food>(content, "food");

    // Replaced only once every table has been read, so a bad table leaves the old lists whole.
    ar_common = std::move(common);
    // Positions count after the sort by grade, not in the file: if the table's first record had
    // grade 2 and its second grade 1, the second would become def_gold.
    def_gold = ar_common[0];
    def_dia = ar_common[1];
    ar_equip = std::move(parts);
    ar_food = std::move(foods);
}

// Needs the lists from defSetup, since it walks their records and then matches the saved names
// against them.
void DataBase::load() {
    engine::log_debug("load");
    for (const auto& part : ar_equip)
        for (const auto& e : part) e->load();
    for (const auto& f : ar_food) f->load();
    ar_useEquipDefName = ar_useEquipDefName_get();
    ar_useFoodDefName = ar_useFoodDefName_get();
    // A shorter saved list (from a damaged file) leaves the missing slots empty, so every slot can be set.
    if (ar_useEquipDefName.size() < static_cast<std::size_t>(partCount)) ar_useEquipDefName.resize(partCount);
    if (ar_useFoodDefName.size() < static_cast<std::size_t>(foodSlotCount))
        ar_useFoodDefName.resize(foodSlotCount);
    check_ar_useEquip();
    check_ar_useFood();
}

// Builds exactly partCount entries, searching for each name only in its own part's list. A head
// item's name stored in the hammer slot therefore matches nothing and leaves null there.
void DataBase::check_ar_useEquip() {
    std::vector<std::shared_ptr<equip>> worn;
    for (int p = 0; p < partCount; ++p) {
        worn.emplace_back();
        // The two branches differ in type, so the result is a temporary copy of the name, which
        // the const reference keeps alive for this pass of the loop.
        const std::string& name =
            static_cast<std::size_t>(p) < ar_useEquipDefName.size() ? ar_useEquipDefName[p] : "";
        if (name.empty() || static_cast<std::size_t>(p) >= ar_equip.size()) continue;
        for (const auto& e : ar_equip[p])
            if (e->defName == name) {
                worn.back() = e;
                break;
            }
    }
    ar_useEquip = std::move(worn);
}

// Makes one entry per saved name, so the result is as long as the name list: five with the default
// names, although foodSlotCount is 4. Callers should not take foodSlotCount as its size.
void DataBase::check_ar_useFood() {
    std::vector<std::shared_ptr<food>> carried;
    for (const std::string& name : ar_useFoodDefName) {
        carried.emplace_back();
        if (name.empty()) continue;
        for (const auto& f : ar_food)
            if (f->defName == name) {
                carried.back() = f;
                break;
            }
    }
    ar_useFood = std::move(carried);
}

void DataBase::ar_useEquipDefName_set(int index, const std::string& name) {
    std::vector<std::string> names = ar_useEquipDefName;
    // A bad index throws here, a negative one too since the cast makes it huge, before the store
    // or the live list has changed.
    names.at(static_cast<std::size_t>(index)) = name;
    // Written first: a change the save file did not take is not made.
    storage::data().set_string_list("ar_useEquipDefName", names);
    ar_useEquipDefName = std::move(names);
    // The rebuild reads the member list, so it has to follow the assignment above.
    check_ar_useEquip();
}

// Works in the same order as ar_useEquipDefName_set: edit a copy, store it, adopt it, rebuild. The
// index is checked against the length of the name list, not against foodSlotCount.
void DataBase::ar_useFoodDefName_set(int index, const std::string& name) {
    std::vector<std::string> names = ar_useFoodDefName;
    names.at(static_cast<std::size_t>(index)) = name;
    storage::data().set_string_list("ar_useFoodDefName", names);
    ar_useFoodDefName = std::move(names);
    check_ar_useFood();
}

std::vector<std::string> DataBase::ar_useEquipDefName_get() {
    return storage::data().get_string_list("ar_useEquipDefName", defaultEquipNames());
}

std::vector<std::string> DataBase::ar_useFoodDefName_get() {
    return storage::data().get_string_list("ar_useFoodDefName", defaultFoodNames());
}

std::shared_ptr<equip> DataBase::findEquip(std::string_view defName) {
    for (const auto& part : ar_equip)
        for (const auto& e : part)
            if (e->defName == defName) return e;
    return nullptr;
}

// A part beyond the loaded lists, or a negative one made huge by the cast, gives null, as does any
// part before defSetup has filled the lists.
std::shared_ptr<equip> DataBase::findEquip(int grade, equip::en_part part) {
    const auto p = static_cast<std::size_t>(part);
    if (p >= ar_equip.size()) return nullptr;
    std::vector<std::shared_ptr<equip>> matching;
    for (const auto& e : ar_equip[p])
        if (e->grade == grade) matching.push_back(e);
    return verse::GetRandom(matching);
}

std::shared_ptr<food> DataBase::findFood(int grade, en_priceType priceType) {
    std::vector<std::shared_ptr<food>> matching;
    for (const auto& f : ar_food) {
        if (f->grade != grade) continue;
        // The gold and dia filters want exactly one positive price. A food costing 100 gold and 5
        // diamonds passes neither, and neither does one without a price; both are found only with
        // all.
        const bool pass = priceType == en_priceType::all ||
                          (priceType == en_priceType::gold && f->priceGold > 0 && f->priceDia <= 0) ||
                          (priceType == en_priceType::dia && f->priceGold <= 0 && f->priceDia > 0);
        if (pass) matching.push_back(f);
    }
    return verse::GetRandom(matching);
}

int DataBase::startSettingStep() { return readInt("startSettingStep", 0); }
void DataBase::startSettingStep(int value) { storage::data().set_int("startSettingStep", value); }

std::string DataBase::playerName() {
    engine::kv_store& data = storage::data();
    // The type is tested first so that a saved name, even an empty one, is returned as it is and
    // only an absent or mistyped one leads to the random draw. The drawn name is not stored here.
    if (data.type_of("playerName") == engine::value_type::text) return data.get_string("playerName");
    // A type mismatch is read through the store so that it logs its warning, then counts as absent.
    if (data.has_key("playerName")) (void)data.get_string("playerName");
    return "player" + engine::to_text(engine::shared_random().range_int(1, 1000), "000#");
}
void DataBase::playerName(const std::string& value) { storage::data().set_string("playerName", value); }

int DataBase::selectedChar() { return readInt("selectedChar", 0); }
void DataBase::selectedChar(int value) { storage::data().set_int("selectedChar", value); }

int DataBase::gold() { return readInt("gold", 0); }
void DataBase::gold(int value) { storage::data().set_int("gold", value); }

int DataBase::dia() { return readInt("dia", 0); }
void DataBase::dia(int value) { storage::data().set_int("dia", value); }

bool DataBase::chickFirstApple() { return storage::data().get_bool("chickFirstApple", false); }
void DataBase::chickFirstApple(bool value) { storage::data().set_bool("chickFirstApple", value); }

// The cap works upward only: a stored 25 reads as 20, while a stored 0 comes back as 0, for which
// getArenaStepLabel returns an empty text.
int DataBase::arenaStep() { return std::min(readInt("arenaStep", 1), maxArenaStep); }
void DataBase::arenaStep(int value) { storage::data().set_int("arenaStep", value); }

std::string DataBase::arenaStepLabel() { return getArenaStepLabel(arenaStep()); }

std::string DataBase::getArenaStepLabel(int _arenaStep) {
    // The labels are a field of the component rather than static, so this getter needs a live
    // instance, unlike the saved values around it.
    if (!instance) throw std::logic_error("arena step labels are read before the database exists");
    const auto& labels = instance->ar_arenaStepLabel;
    if (_arenaStep < 1 || static_cast<std::size_t>(_arenaStep) > labels.size()) {
        // A step without a label (a damaged save, a gate past the last step) shows no label rather than
        // ending the game.
        engine::log_warning("no label for arena step " + std::to_string(_arenaStep));
        return {};
    }
    return localStr::getStr(labels[static_cast<std::size_t>(_arenaStep - 1)]);
}

int DataBase::playerGradeByArenaStep() {
    const float steps = static_cast<float>(arenaStep() - 1);
    // Every six steps add a grade. Step 12 gives 11 / 18 * 3 = 1.83, floored to 1, so grade 2;
    // step 13 gives 2, so grade 3. At the cap of 20 the formula yields 4, so the limit below takes
    // effect only if maxArenaStep grows past 24.
    const int grade = 1 + static_cast<int>(std::floor(steps / 18.0f * 3.0f));
    return std::min(gradeCount, grade);
}

} // namespace kolva
