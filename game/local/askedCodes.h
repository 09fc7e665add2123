#pragma once
// Codes the game's code composes or names itself: the messages, labels and stat descriptions it asks the
// localisation table for, the grade names "grade1" … "grade4", the part names "equipType_" + part and the
// damage-type names "type_" + type. The content check and the table's tests hold the table to this list.
#include <string>
#include <vector>

namespace kolva {

std::vector<std::string> codesTheGameAsksFor();

} // namespace kolva
