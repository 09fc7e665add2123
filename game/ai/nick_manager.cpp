/*
 * Turns the rows of the nickname table into ten country lists and one joined pool, from which
 * rival names are drawn. Creation registers the manager and passes the rows to build(), which
 * stores them before getList() scans them column by column.
 */
#include "game/ai/nick_manager.h"

#include <stdexcept>

#include "engine/core/random.h"
#include "engine/scene/scene.h"

namespace kolva {

engine::current<nick_manager> nick_manager::instance;
std::vector<CSVReader::row> nick_manager::ar_str;

const engine::class_desc& nick_manager::static_desc() {
    static const engine::class_desc d =
        engine::describe<nick_manager>("nick_manager").base<engine::component>().done();
    return d;
}

nick_manager::~nick_manager() {
    // Clears the slot only while it still points here, so a newer manager that has taken it over
    // stays registered.
    if (instance == this) instance = nullptr;
}

void nick_manager::on_create() {
    instance = this;
    if (const engine::content_library* content = world().content()) build(CSVReader::Read(*content, "localNick"));
}

void nick_manager::on_destroy() {
    if (instance == this) instance = nullptr;
}

void nick_manager::build(std::vector<CSVReader::row> rows) {
    ar_str = std::move(rows);
    // Paired with nations by index, so both must keep the same order and length.
    std::vector<std::string>* lists[] = {&ar_us, &ar_ca, &ar_rs, &ar_sp, &ar_id,
                                         &ar_th, &ar_vt, &ar_kr, &ar_jp, &ar_cn};
    // Emptied first, so that building again does not double the pool.
    ar_all.clear();
    for (std::size_t i = 0; i < std::size(nations); ++i) {
        *lists[i] = getList(nations[i]);
        ar_all.insert(ar_all.end(), lists[i]->begin(), lists[i]->end());
    }
}

std::string nick_manager::getRandomNick() const {
    // An empty pool has no valid index to draw, so it is refused before the range is formed.
    if (ar_all.empty()) throw std::out_of_range("the nickname table holds no name");
    return ar_all[static_cast<std::size_t>(engine::shared_random().range_int(0, static_cast<int>(ar_all.size())))];
}

std::vector<std::string> nick_manager::getList(std::string_view nation) {
    std::vector<std::string> out;
    const std::string key(nation);
    for (const CSVReader::row& r : ar_str) {
        const auto it = r.find(key);
        if (it == r.end()) break;
        std::string cell = CSVReader::toText(it->second);
        // Ends the column rather than skipping the cell: "a", "b", empty, "c" yields only "a" and
        // "b".
        if (cell.empty()) break;
        out.push_back(std::move(cell));
    }
    return out;
}

} // namespace kolva
