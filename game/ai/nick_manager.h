#pragma once
// The names rival heroes show: one list per country column of the nickname table "localNick", each read from
// the top down to its first empty cell, and all of them joined for the random draw.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "game/data/CSVReader.h"

namespace kolva {

class nick_manager : public engine::component {
    KOLVA_COMPONENT(nick_manager)

public:
    static engine::current<nick_manager> instance; // the live manager, cleared when it goes
    static std::vector<CSVReader::row> ar_str;     // the rows of the nickname table

    std::vector<std::string> ar_us, ar_ca, ar_rs, ar_sp, ar_id, ar_th, ar_vt, ar_kr, ar_jp, ar_cn;
    std::vector<std::string> ar_all; // the ten lists joined in the order above

    // The country columns in the order their lists are joined.
    static constexpr std::string_view nations[] = {"us", "ca", "rs", "sp", "id", "th", "vt", "kr", "jp", "cn"};

    ~nick_manager() override;
    // instance = this; reads "localNick" (a content error when it is missing) and builds the lists.
    void on_create() override;
    void on_destroy() override;
    // Builds the lists from rows already read.
    void build(std::vector<CSVReader::row> rows);

    // A name drawn uniformly from ar_all; std::out_of_range when there is none.
    std::string getRandomNick() const;
    // The names of one column from the first row down to its first empty (or missing) cell.
    static std::vector<std::string> getList(std::string_view nation);
};

} // namespace kolva
