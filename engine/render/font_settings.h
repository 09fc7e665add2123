#pragma once
// Where the text renderer finds its fonts: the setting "settings/fonts" under the content directory.
//
//   { "latin": { "file": "…/DejaVuSans.ttf" },
//     "cjk":   { "file": "…/NotoSansCJK-Regular.ttc",
//                "faces": { "japanese": 0, "korean": 1, "simplified_chinese": 2, "traditional_chinese": 3 } },
//     "thai":  { "file": [ "…/Garuda.ttf", "…/Garuda.otf" ] } }
//
// A "file" is one path or a list tried in order; relative paths are relative to the content directory.
#include <filesystem>
#include <vector>

namespace engine {

struct font_settings {
    std::vector<std::filesystem::path> latin; // candidates for DejaVu Sans (Latin, Cyrillic, Vietnamese)
    std::vector<std::filesystem::path> cjk;   // candidates for the Noto Sans CJK collection
    std::vector<std::filesystem::path> thai;  // candidates for the Thai font
    int japanese_face = 0;                    // face indices inside the CJK collection
    int korean_face = 1;
    int simplified_chinese_face = 2;
    int traditional_chinese_face = 3;
};

// Reads content_dir/settings/fonts.json; throws content_error naming the file and line for a missing or
// unreadable file, bad JSON, an unknown key or a value of the wrong kind. Font files are not checked here.
font_settings load_font_settings(const std::filesystem::path& content_dir);

} // namespace engine
