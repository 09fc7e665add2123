// Draws every icon and sprite of the game into content/sprite/ as PNG files: equipment (equipment_icons.cpp),
// food (food_icons.cpp), the gold pile, the chests, the shop's tabs and the gacha's rays (shop_icons.cpp),
// grade frames, the options' switches, arena tier badges and the field sprites (mark_icons.cpp), currencies
// and the inline rich-text sprites from the shared pieces (icon_parts.cpp), and the screens' frames and action
// icons (ui_pictures.cpp). This file lists them and writes them.
//
//   make_icons [CONTENT_DIR] [--check] [--sheet FILE.png [--sheet-px N]]
//
// CONTENT_DIR defaults to the repository's content folder. The output is the same bytes on every run.
// --check writes nothing into the content and fails when a committed picture differs from what it draws.
// --sheet also writes a contact sheet of everything at 64 px, or N px (for judging the style).
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/equipment_icons.h"
#include "tools/food_icons.h"
#include "tools/icon_parts.h"
#include "tools/mark_icons.h"
#include "tools/paint.h"
#include "tools/shop_icons.h"
#include "tools/ui_pictures.h"

namespace fs = std::filesystem;
using namespace icons;

namespace {

// ---- the list -------------------------------------------------------------------------------------------

struct icon {
    std::string path; // under the content folder, without extension
    int px;
    // Called with canvases of different sizes, px in main and the sheet's own size in write_sheet,
    // so a drawing must not rely on px.
    std::function<void(canvas&)> draw;
};

// Builds the table that main and write_sheet walk in order, so the order here is also the order on
// the contact sheet. Paths must be unique, because a second entry with the same path would
// overwrite the first picture.
std::vector<icon> every_icon() {
    std::vector<icon> all;
    // Serves both lines and grades, so neither may exceed 4 without more entries here.
    const char* two[4] = {"01", "02", "03", "04"};
    struct part {
        const char* folder;
        const char* table;
        int lines;
        void (*draw)(canvas&, int, int);
    };
    // The folder and the name in the file differ only for the weapon. The third value bounds the
    // line loop and must match the lines the drawing function knows.
    const part parts[6] = {{"weapon", "hammer", 4, hammer}, {"head", "head", 3, helmet},
                           {"body", "body", 3, armour},     {"hand", "hand", 3, glove},
                           {"foot", "foot", 3, boot},       {"acc", "acc", 3, accessory}};
    for (const part& p : parts)
        for (int g = 1; g <= 4; ++g)
            for (int l = 1; l <= p.lines; ++l) {
                const std::string name = std::string("equip_") + p.table + "_" + two[l - 1] + "_" + two[g - 1];
                // The function pointer, line and grade are captured by value because the drawing
                // runs after this function has returned and its locals are gone.
                all.push_back({std::string("sprite/equip/") + p.folder + "/" + name, 128,
                               [d = p.draw, l, g](canvas& c) { d(c, l, g); }});
            }
    for (const char* f :
         {"food_apple_01", "food_jerky_01", "food_candy_01", "food_milk_01", "food_stew_02", "food_pepper_02",
          "food_tea_02", "food_cheese_02", "food_roast_03", "food_steak_03", "food_espresso_03", "food_pie_03",
          "food_ambrosia_04", "food_chili_04", "food_nectar_04", "food_honeycake_04"})
        all.push_back(
            {std::string("sprite/food/") + f, 128, [n = std::string(f)](canvas& c) { food_icon(c, n); }});
    all.push_back({"sprite/gold", 128, gold_pile});
    all.push_back({"sprite/dia", 128, [](canvas& c) {
                       c.glow({64, 64}, 62, hex(0x9fe0ff), 0.5f);
                       diamond(c, {64, 66}, 1.6f, hex(0x4fc0ff));
                   }});
    for (int g = 1; g <= 4; ++g)
        all.push_back({"sprite/gradeFrame/" + std::to_string(g), 128, [g](canvas& c) { grade_frame(c, g); }});
    all.push_back({"sprite/chest/chest", 128, chest});
    // Yields four pictures; the first flag passed to option_switch selects music or sound, the
    // second the state.
    for (const bool on : {false, true}) {
        const std::string state = on ? "on" : "off";
        all.push_back({"sprite/option/bgm_" + state, 128, [on](canvas& c) { option_switch(c, true, on); }});
        all.push_back({"sprite/option/sound_" + state, 128, [on](canvas& c) { option_switch(c, false, on); }});
    }
    struct chest_look {
        const char* name;
        std::uint32_t wood, band, gem;
    };
    // The three numbers are the colours for wood, band and gem. The row index is handed to
    // part_chest too, so reordering rows changes more than the order of the files.
    const chest_look chests[7] = {{"weapon", 0xa8642e, 0xf2c23a, 0xff5a3a}, {"head", 0x7a5a8a, 0xdde4ec, 0x4da6ff},
                                  {"body", 0x6a7a3a, 0xf2c23a, 0x66d94d},   {"hand", 0x9a4a3a, 0xcf7f4a, 0xffb830},
                                  {"foot", 0x5a4a3a, 0xbcc6d3, 0x9fe0ff},   {"acc", 0x3a4a7a, 0xf2c23a, 0xbf73ff},
                                  {"food", 0x8a6a2a, 0x66d94d, 0xff7a5a}};
    for (int i = 0; i < 7; ++i)
        all.push_back({std::string("sprite/chest/chest_") + chests[i].name, 128,
                       [l = chests[i], i](canvas& c) { part_chest(c, hex(l.wood), hex(l.band), hex(l.gem), i); }});
    all.push_back({"sprite/ui/tab_0", 128, [](canvas& c) { shop_tab(c, false); }});
    all.push_back({"sprite/ui/tab_1", 128, [](canvas& c) { shop_tab(c, true); }});
    // Repeats the colours and index of the weapon row above, so that the tab shows the same chest;
    // keep the two in step.
    all.push_back(
        {"sprite/shop/tab_chest", 128, [](canvas& c) { part_chest(c, hex(0xa8642e), gold, hex(0xff5a3a), 0); }});
    all.push_back({"sprite/shop/tab_gold", 128, gold_pile});
    all.push_back({"sprite/shop/tab_dia", 128, [](canvas& c) {
                       c.glow({64, 64}, 62, hex(0x9fe0ff), 0.5f);
                       diamond(c, {46, 74}, 1.0f, hex(0x4fc0ff));
                       diamond(c, {82, 58}, 1.25f, hex(0x7fd8ff));
                   }});
    // The same drawing as equip_hammer_01_03, so a change to that hammer changes this tab too.
    all.push_back({"sprite/shop/tab_item", 128, [](canvas& c) { hammer(c, 1, 3); }});
    all.push_back({"sprite/shop/rays", 256, rays});
    // The file is 64 pixels wide, yet the drawing is still centred on 64, 64: coordinates stay the
    // same whatever the pixel size.
    all.push_back({"sprite/shop/sparkle", 64, [](canvas& c) {
                       c.glow({64, 64}, 40, hex(0xfff2b0), 0.7f);
                       c.sparkle({64, 64}, 44);
                   }});
    // Tiers count from 0, unlike grades, because tier_badge uses the number directly as an index.
    for (int t = 0; t <= 3; ++t)
        all.push_back({"sprite/tier/" + std::to_string(t), 128, [t](canvas& c) { tier_badge(c, t); }});
    all.push_back({"sprite/rich/gold", 64, [](canvas& c) { coin(c, {64, 64}, 52); }});
    all.push_back({"sprite/rich/dia", 64, [](canvas& c) { diamond(c, {64, 62}, 1.85f, hex(0x4fc0ff)); }});
    all.push_back({"sprite/field/coin", 64, [](canvas& c) { coin(c, {64, 64}, 48); }});
    all.push_back({"sprite/field/xp", 64, xp_orb});
    all.push_back({"sprite/field/shadow", 64, shadow});
    // Path and drawing are moved out of each element, so the source entries must not be used
    // afterwards.
    for (ui_picture& p : ui_pictures()) all.push_back({std::move(p.path), p.px, std::move(p.draw)});
    return all;
}

// A file that cannot be opened gives an empty string. In the check a missing committed picture
// therefore differs from the drawn one and counts as out of date. Binary mode keeps the bytes
// untranslated.
std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool save_png(const fs::path& file, int w, int h, std::vector<std::uint8_t>& rgba) {
    // The surface borrows the vector's memory instead of copying it, so rgba must stay alive and
    // unresized until the surface is freed. Rows are packed without padding, hence the pitch of w
    // * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // The result is kept in a variable so that the surface is freed on failure as well as on
    // success.
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Everything at px pixels on a mid-dark ground, in table order.
void write_sheet(const fs::path& file, const std::vector<icon>& all, int px) {
    // A cell is the picture plus an eighth: 72 for 64 px in 12 columns, 144 for 128 px in 8. The
    // row count rounds up, so 100 icons in 12 columns need 9 rows.
    const int cell = px + px / 8, cols = px > 64 ? 8 : 12, rows = (static_cast<int>(all.size()) + cols - 1) / cols;
    const int w = cell * cols, h = cell * rows;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        // Alpha is set to opaque once here; the blend below writes only the three colour channels.
        sheet[i] = 0x4a, sheet[i + 1] = 0x42, sheet[i + 2] = 0x56, sheet[i + 3] = 255;
    }
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Each icon is drawn afresh at the sheet's size, not scaled from its saved file.
        canvas c(px);
        all[k].draw(c);
        const std::vector<std::uint8_t> pixels = c.rgba();
        // The margin of px / 16 is half the gap and centres the picture in its cell. At 64 px,
        // icon 13 is in column 1, row 1, and starts at 76, 76.
        const int ox = static_cast<int>(k % cols) * cell + px / 16,
                  oy = static_cast<int>(k / cols) * cell + px / 16;
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const std::uint8_t* s = &pixels[(static_cast<std::size_t>(y) * px + x) * 4];
                std::uint8_t* d = &sheet[(static_cast<std::size_t>(oy + y) * w + ox + x) * 4];
                // Blends with straight alpha: 0 leaves the ground, 255 replaces it, and values
                // between mix the two.
                const float a = static_cast<float>(s[3]) / 255.0f;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<std::uint8_t>(static_cast<float>(s[ch]) * a +
                                                      static_cast<float>(d[ch]) * (1 - a));
            }
    }
    save_png(file, w, h, sheet);
}

} // namespace

// Reads the options, draws and saves every entry, then compares or reports. The exit status is 1
// when a picture cannot be written or the check finds a stale one, otherwise 0.
int main(int argc, char** argv) {
    fs::path content = KOLVA_SOURCE_CONTENT;
    fs::path sheet;
    // A given size is clamped to 16 to 256; text that is not a number reads as 0 and so becomes
    // 16. The lower bound keeps the sheet's margin at one pixel or more.
    int sheet_px = 64;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (a == "--sheet-px" && i + 1 < argc)
            sheet_px = std::clamp(std::atoi(argv[++i]), 16, 256);
        else if (a == "--check")
            check = true;
        else if (a == "--help" || a == "-h") {
            std::puts("make_icons [CONTENT_DIR] [--check] [--sheet FILE.png [--sheet-px N]]");
            return 0;
        } else
            content = a;
    }
    const std::vector<icon> all = every_icon();
    // --check draws into a scratch folder and compares with what the content holds.
    const fs::path out =
        check ? fs::temp_directory_path() / ("make_icons_check_" + std::to_string(getpid())) : content;
    int written = 0, stale = 0;
    for (const icon& ic : all) {
        canvas c(ic.px);
        ic.draw(c);
        std::vector<std::uint8_t> px = c.rgba();
        const fs::path file = out / (ic.path + ".png");
        // Entries share folders, and an existing folder is no error, so this can run for each
        // file.
        fs::create_directories(file.parent_path());
        if (!save_png(file, ic.px, ic.px, px)) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
            return 1;
        }
        ++written;
        // Compares encoded files, not pixels, so a PNG library that compresses differently also
        // makes pictures count as out of date.
        if (check && read_all(file) != read_all(content / (ic.path + ".png"))) {
            std::fprintf(stderr, "out of date: %s.png (run make_icons)\n", ic.path.c_str());
            ++stale;
        }
    }
    if (check) {
        fs::remove_all(out);
        // Pictures the generator does not draw: left-overs of renamed records, or drawn by hand (a warning).
        std::vector<std::string> made;
        // The extension is added because the folder walk below yields names such as
        // sprite/gold.png.
        for (const icon& ic : all) made.push_back(ic.path + ".png");
        // The iterator throws on a missing folder, which this test avoids.
        if (fs::exists(content / "sprite"))
            for (const auto& e : fs::recursive_directory_iterator(content / "sprite")) {
                if (!e.is_regular_file() || e.path().extension() != ".png") continue;
                // Taken relative to the content folder and with forward slashes, so that it can
                // equal the paths in the list on any platform.
                const std::string rel = fs::relative(e.path(), content).generic_string();
                if (std::find(made.begin(), made.end(), rel) == made.end()) {
                    // Does not raise stale, so a left-over picture never makes the check fail.
                    std::fprintf(stderr, "warning: not drawn by make_icons: %s\n", rel.c_str());
                }
            }
    }
    // Works in both modes; the sheet path is used as given and is not placed under the content
    // folder.
    if (!sheet.empty()) write_sheet(sheet, all, sheet_px);
    if (check) {
        std::printf("%d pictures checked, %d out of date\n", written, stale);
        return stale == 0 ? 0 : 1;
    }
    std::printf("%d pictures written under %s\n", written, (content / "sprite").string().c_str());
    return 0;
}
