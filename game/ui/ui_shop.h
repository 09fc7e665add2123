#pragma once
// The shop screen's tab bar: tab i shows page i and hides the others, and the selected tab's image takes the
// selected picture. Tabs are the children of grid_tab and pages the children of box_page, in the same order,
// so a new page is one more tab button (calling OnTabClick with its index) and one more page in the layout.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class image;
}

namespace kolva {

class ui_shop : public engine::component {
    KOLVA_COMPONENT(ui_shop)

public:
    engine::object_ref grid_tab;                        // parent of the tab buttons, in tab order
    engine::object_ref box_page;                        // parent of the pages, one per tab, in the same order
    std::vector<engine::ref<engine::image>> ar_img_tab; // each tab's image, collected when created
    std::vector<engine::object_ref> ar_page;            // the pages, collected when created
    std::vector<std::string> ar_spr_tab; // picture of an unselected tab (0) and of the selected one (1)
    int currentTab = 0;                  // the selected tab

    // Collects the tabs' images and the pages, then OnTabClick(0).
    void on_create() override;
    // Selects tab n: its picture and page shown, the others not. A tab that does not exist is ignored with
    // a log line.
    void OnTabClick(int n);
    void setTab0() { OnTabClick(0); }
    void setTab1() { OnTabClick(1); }
    void setTab2() { OnTabClick(2); }
};

} // namespace kolva
