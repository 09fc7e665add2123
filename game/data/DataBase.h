#pragma once
// The database: the game's fixed settings, the definition records read from the tables, the equipped items
// and every saved value of the player's progress. One component of the game scene (DataBase::instance);
// almost everything is static so any part of the game reaches it without a reference.
//
// Saved progress is never cached: each read of a saved property reads the save file and each write writes it
// at once. A stored value of the wrong type reads as absent (the store logs a warning).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/store/stores.h"
#include "game/data/CSVReader.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/saveableDef.h"

namespace engine {
class content_library;
}

namespace kolva {

class DataBase : public engine::component {
    KOLVA_COMPONENT(DataBase)

public:
    enum class en_priceType : int { all = 0, gold = 1, dia = 2 };
    KOLVA_ENUM_NAMES(en_priceType, {"all", en_priceType::all}, {"gold", en_priceType::gold},
                     {"dia", en_priceType::dia})

    static engine::current<DataBase> instance; // the live database, cleared when it goes

    // ---- fixed settings ----
    static inline const std::string path_data{engine::stores::data_file_name}; // the data save file
    static constexpr float baseEquipDropPer = 0.1f; // equipment drop chance of a monster on floor 1
    static constexpr float foodDropPer = 0.024f;    // food drop chance of a monster
    static constexpr int gradeCount = 4;
    static constexpr int dungeonCount = 10;
    static constexpr int maxReinforce = 20;
    static constexpr int maxScaleLv = 8;
    static constexpr int maxArenaStep = 20;
    static constexpr int combineNeedCount = 20;               // copies one combine consumes
    static constexpr int combineOutputCount = 1;              // items of the next grade one combine makes
    static constexpr float equipReinforceStatMultiply = 0.6f; // stat growth per reinforcement level above 1
    // Diamonds an arena victory pays: element arena step − 1.
    static inline const std::vector<int> ar_arenaReward{25,  25,  25,  100, 100, 100, 150, 150, 150, 250,
                                                        250, 250, 350, 350, 350, 450, 450, 450, 600, 600};
    static constexpr int partCount = 6;     // the values of equip::en_part
    static constexpr int foodSlotCount = 4; // food slots, each with its own cool-down timer on the hero

    // ---- definition lists, built by defSetup ----
    static std::vector<std::vector<std::shared_ptr<equip>>> ar_equip; // per part, by grade, table order kept
    static std::vector<std::shared_ptr<food>> ar_food;                // by grade, table order kept
    static std::vector<std::shared_ptr<saveableDef>> ar_common;       // by grade: gold, then diamonds
    static std::shared_ptr<saveableDef> def_gold;                     // ar_common[0]
    static std::shared_ptr<saveableDef> def_dia;                      // ar_common[1]
    // Row dungeon − 1: the relative drop weight of each grade in columns "1" to "4".
    static std::vector<CSVReader::floatRow> equipDropWeight;
    static bool isSetuped; // false until the drop weights are read on the first frame

    // ---- equipped items ----
    static std::vector<std::shared_ptr<equip>> ar_useEquip; // per part, the worn record or null
    static std::vector<std::shared_ptr<food>> ar_useFood;   // per food slot, the carried record or null

    // ---- configuration ----
    std::vector<std::string> ar_arenaStepLabel; // one label per arena step, element step − 1

    ~DataBase() override;
    // instance = this, defSetup, load, and a checkpoint of the save file.
    void on_create() override;
    // The drop weights ("equipDropPer"), then isSetuped.
    void on_start() override;
    // A checkpoint of the save file; instance cleared.
    void on_destroy() override;

    // Builds the definition lists from the tables "common", "equip_hammer" … "equip_acc" and "food";
    // content errors as the table reader reports them, for a "common" table of fewer than two records, and
    // for a grade outside 1 to gradeCount or a food slot outside 0 to foodSlotCount − 1 (file and line of
    // the record). A failed setup leaves the previous lists as they were.
    static void defSetup(const engine::content_library& content);
    // Saved counts and levels into every equipment and food, then the equipped-name lists and the lists.
    static void load();
    // Rebuild the equipped lists from the name lists; a name that matches no record leaves its slot empty.
    static void check_ar_useEquip();
    static void check_ar_useFood();
    // Sets one equipped name ("" empties the slot), saves the whole name list, rebuilds the equipped list.
    static void ar_useEquipDefName_set(int index, const std::string& name);
    static void ar_useFoodDefName_set(int index, const std::string& name);
    // The saved name lists, or the defaults ("equip_hammer_01_01" and five empty names; "food_apple_01" and
    // four empty names).
    static std::vector<std::string> ar_useEquipDefName_get();
    static std::vector<std::string> ar_useFoodDefName_get();

    // The first equipment of that name in part order, or null.
    static std::shared_ptr<equip> findEquip(std::string_view defName);
    // A uniformly random equipment of that grade and part, or null.
    static std::shared_ptr<equip> findEquip(int grade, equip::en_part part);
    // A uniformly random food of that grade passing the price filter (gold: gold price only; dia: diamond
    // price only; all: any), or null.
    static std::shared_ptr<food> findFood(int grade, en_priceType priceType);

    // ---- saved progress: each read reads the save file, each write writes it ----
    static int startSettingStep();
    static void startSettingStep(int value);
    // "player" + a random 1 to 999 formatted "000#" (a new draw on every read) until a name is saved.
    static std::string playerName();
    static void playerName(const std::string& value);
    static int selectedChar();
    static void selectedChar(int value);
    static int gold();
    static void gold(int value);
    static int dia();
    static void dia(int value);
    static bool chickFirstApple();
    static void chickFirstApple(bool value);
    // 1 when absent; the read is capped at maxArenaStep, the write stores the value as it is.
    static int arenaStep();
    static void arenaStep(int value);

    // getArenaStepLabel(arenaStep()).
    static std::string arenaStepLabel();
    // The localised text of element _arenaStep − 1 of the live database's label codes; an empty text (and a
    // warning) for a step without a label.
    static std::string getArenaStepLabel(int _arenaStep);
    // min(gradeCount, 1 + floor((arenaStep − 1) ÷ 18 × 3)) in single precision: 1 for steps 1–6, 2 for
    // 7–12, 3 for 13–18, 4 for 19 and 20.
    static int playerGradeByArenaStep();

private:
    static std::vector<std::string> ar_useEquipDefName; // per part, the worn defName or ""
    static std::vector<std::string> ar_useFoodDefName;  // per food slot, the carried defName or ""
};

} // namespace kolva
