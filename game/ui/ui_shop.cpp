/*
 * Collects the tab images and the pages once at creation and then ties them by index alone: a
 * selection walks both lists and compares each position with the selected number. A click arrives
 * either with an index or through one of the fixed setTab methods, and both ways pass the same
 * bounds check.
 */
#include "game/ui/ui_shop.h"

#include "engine/core/log.h"
#include "engine/widgets/image.h"

namespace kolva {

const engine::class_desc& ui_shop::static_desc() {
    static const engine::class_desc d = engine::describe<ui_shop>("ui_shop")
                                            .base<engine::component>()
                                            .reference("grid_tab", &ui_shop::grid_tab)
                                            .reference("box_page", &ui_shop::box_page)
                                            .field("ar_spr_tab", &ui_shop::ar_spr_tab)
                                            .op("OnTabClick", &ui_shop::OnTabClick)
                                            .op("setTab0", &ui_shop::setTab0)
                                            .op("setTab1", &ui_shop::setTab1)
                                            .op("setTab2", &ui_shop::setTab2)
                                            .done();
    return d;
}

void ui_shop::on_create() {
    ar_img_tab.clear();
    ar_page.clear();
    // A tab without an image still takes its place in the list, so the tabs after it keep their
    // index.
    if (engine::game_object* tabs = grid_tab.get())
        for (engine::game_object* tab : tabs->children())
            ar_img_tab.emplace_back(tab->get_component<engine::image>());
    if (engine::game_object* pages = box_page.get())
        for (engine::game_object* page : pages->children()) ar_page.emplace_back(page);
    // A mismatch is only reported: with three tabs and two pages, tab 2 can still be selected and
    // hides both pages.
    if (ar_img_tab.size() != ar_page.size())
        engine::log_warning("ui_shop: " + std::to_string(ar_img_tab.size()) + " tabs but " +
                            std::to_string(ar_page.size()) + " pages");
    OnTabClick(0);
}

void ui_shop::OnTabClick(int n) {
    // Checked before anything changes, so a refused index leaves the selection and the pages as
    // they were.
    if (n < 0 || static_cast<std::size_t>(n) >= ar_img_tab.size()) {
        engine::log_warning("ui_shop: no tab " + std::to_string(n) + " (" + std::to_string(ar_img_tab.size()) +
                            " tabs); the shop stays on tab " + std::to_string(currentTab));
        return;
    }
    currentTab = n;
    for (std::size_t i = 0; i < ar_img_tab.size(); ++i) {
        const bool selected = static_cast<int>(i) == currentTab;
        // Without both pictures the images are left alone, while the pages below still switch.
        if (engine::image* img = ar_img_tab[i].get(); img && ar_spr_tab.size() >= 2)
            img->sprite = ar_spr_tab[selected ? 1 : 0];
    }
    for (std::size_t i = 0; i < ar_page.size(); ++i)
        if (engine::game_object* page = ar_page[i].get()) page->set_active(static_cast<int>(i) == currentTab);
}

} // namespace kolva
