#include "game/local/localStr.h"

#include <gtest/gtest.h>

namespace {

using kolva::localStr;

TEST(LocalStr, LooksUpCodesAndBreaksLines) {
    localStr::setTable({{"ok", "OK"}, {"tip", "first/nsecond/n"}, {"empty", ""}});
    EXPECT_EQ(localStr::getStr("ok"), "OK");
    EXPECT_EQ(localStr::getStr("tip"), "first\nsecond\n");
    EXPECT_EQ(localStr::getStr(std::string("empty")), "");
    EXPECT_EQ(localStr::getStr("missing"), "#none");
    EXPECT_EQ(localStr::getStr(static_cast<const char*>(nullptr)), "#none");
}

TEST(LocalStr, LanguageRows) {
    localStr::ar_str = {{{"ok", "확인"}}, {{"ok", "OK"}}};
    localStr::languageNum = 1;
    EXPECT_EQ(localStr::getStr("ok"), "OK");
    localStr::languageNum = 2;
    EXPECT_THROW(localStr::getStr("ok"), std::out_of_range);
    localStr::ar_str.clear();
    EXPECT_EQ(localStr::getStr("ok"), "#none"); // no table loaded yet
    localStr::languageNum = 0;
}

} // namespace
