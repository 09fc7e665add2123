#pragma once
// The equipment icons, one function a part: line (the element or style of the set) and grade (1 to 4) choose
// the look. Hammers have four lines, the other parts three.
#include "tools/paint.h"

namespace icons {

void hammer(canvas& c, int line, int g);
void helmet(canvas& c, int line, int g);
void armour(canvas& c, int line, int g);
void glove(canvas& c, int line, int g);
void boot(canvas& c, int line, int g);
void accessory(canvas& c, int line, int g);

} // namespace icons
