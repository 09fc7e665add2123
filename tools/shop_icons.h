#pragma once
// The shop's pictures: the gold pile, the chests (the plain one and one a part, with its emblem), the tabs of
// the tab bar and the rays behind an opening chest.
#include "tools/paint.h"

namespace icons {

void gold_pile(canvas& c);
void chest(canvas& c);
void part_chest(canvas& c, col wood_c, col band, col gem_c, int emblem);
void shop_tab(canvas& c, bool on);
void rays(canvas& c);

} // namespace icons
