#pragma once
// What the content check is asked to look at beyond the files themselves.
namespace kolva {

struct check_settings {
    bool layout = false;  // every screen laid out in every language
    int text_scale = 100; // with layout: texts at this percentage of their size
};

} // namespace kolva
