#pragma once
// Frames, switches and marks: the grade frames, the options' sound and music switches, the arena's tier
// badges and the field's xp orb and shadow.
#include "tools/paint.h"

namespace icons {

void grade_frame(canvas& c, int g);
void option_switch(canvas& c, bool music, bool on);
void tier_badge(canvas& c, int tier);
void xp_orb(canvas& c);
void shadow(canvas& c);

} // namespace icons
