#include "game/local/localStr.h"

#include <stdexcept>

namespace kolva {

std::vector<localStr::row> localStr::ar_str;
int localStr::languageNum = 0;

std::string localStr::getStr(std::string_view code) {
    if (ar_str.empty()) return "#none";
    if (languageNum < 0 || static_cast<std::size_t>(languageNum) >= ar_str.size())
        throw std::out_of_range("localStr: no language " + std::to_string(languageNum));
    const row& r = ar_str[static_cast<std::size_t>(languageNum)];
    const auto it = r.find(std::string(code));
    if (it == r.end()) return "#none";
    const std::string& cell = it->second;
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '/' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(cell[i]);
        }
    }
    return text;
}

std::string localStr::getStr(const char* code) { return code ? getStr(std::string_view(code)) : "#none"; }

void localStr::setTable(row table) {
    ar_str.clear();
    ar_str.push_back(std::move(table));
    languageNum = 0;
}

} // namespace kolva
