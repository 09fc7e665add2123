#pragma once
// The window's events are the input layer's plain structs; the window fills them, the input state reads them.
#include "engine/input/input_events.h"
