#pragma once
// A test suite over the shipped definition tables: the game's classes registered and the tables read once,
// before the suite's first test.
#include <gtest/gtest.h>

#include "engine/scene/content.h"
#include "game/data/DataBase.h"
#include "game/game_classes.h"

namespace kolva_test {

class shipped_defs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kolva::register_game_classes();
        kolva::DataBase::defSetup(content());
    }
    static const engine::content_library& content() {
        static const engine::content_library c(KOLVA_CONTENT);
        return c;
    }
};

} // namespace kolva_test
