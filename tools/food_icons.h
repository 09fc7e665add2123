#pragma once
// The food icons, by the food's name ("food_apple_01" ... "food_honeycake_04").
#include <string>

#include "tools/paint.h"

namespace icons {

void food_icon(canvas& c, const std::string& name);

} // namespace icons
