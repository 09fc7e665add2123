#pragma once
// A test suite over the shipped definition tables: the game's classes registered and the tables read before
// each test (the test programs start every test with the game's statics reset).
#include <gtest/gtest.h>

#include "engine/scene/content.h"
#include "game/data/DataBase.h"
#include "game/game_classes.h"

namespace kolva_test {

class shipped_defs : public ::testing::Test {
protected:
    void SetUp() override {
        kolva::register_game_classes();
        kolva::DataBase::defSetup(content());
    }
    static const engine::content_library& content() {
        static const engine::content_library c(KOLVA_CONTENT);
        return c;
    }
};

} // namespace kolva_test
