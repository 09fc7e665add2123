#pragma once
// Shows a group of elements while this one is shown and hides them while it is hidden. The group is named by
// paths from this element's parent (its siblings and what lies below them: "tab1", "tab1/list").
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kolva {

class setActiveGroup : public engine::component {
    KOLVA_COMPONENT(setActiveGroup)

public:
    std::vector<std::string> ar_gbj;

    void on_enable() override { setAll(true); }
    void on_disable() override { setAll(false); }

private:
    void setAll(bool on);
};

} // namespace kolva
