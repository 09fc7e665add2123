#pragma once
// What the balance report is asked to play: its careers, their length and how many play at once.
#include <string>

namespace kolva {

struct balance_settings {
    int runs = 16;                      // careers to play
    double hours = 2;                   // game hours of each career
    int jobs = 0;                       // careers played at once (0: one a core)
    int career = -1;                    // play career K alone, for the report that runs it
    std::string out = "balance-report"; // the report's folder
};

} // namespace kolva
