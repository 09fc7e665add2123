// The offerwall manager over a scripted service: the order of "Lobby1" and "Lobby2", once per launch, and
// content held until the player is free in the town.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/services/offerwall_manager.h"
#include "services_world.h"

namespace {

using kolva::offerwall_manager;

// A provider played by hand: a test calls becomeReady and dismiss in the service's place, then
// reads from names, requested and shown what the manager asked for. A placement's id is its index
// in both names and ready, so the two vectors must grow together.
class scripted_wall : public kolva::offerwall_provider {
public:
    const char* name() const override { return "scripted"; }
    void start(kolva::offerwall_listener& l) override { listener = &l; }
    // Ids follow the order of creation, so the first placement gets 0 and the second 1; the tests
    // pass these numbers to becomeReady and dismiss.
    int createPlacement(const std::string& n) override {
        names.push_back(n);
        ready.push_back(false);
        return static_cast<int>(names.size()) - 1;
    }
    void requestContent(int p) override { requested.push_back(p); }
    bool isContentReady(int p) const override { return p >= 0 && p < static_cast<int>(ready.size()) && ready[p]; }
    // Showing uses the content up: the placement is no longer ready until becomeReady is called
    // for it again.
    void showContent(int p) override {
        shown.push_back(names[p]);
        ready[p] = false;
        showing = true;
    }
    bool isShowing() const override { return showing; }
    void update(engine::scene&, double) override {}
    // The flag is set before the listener is told, so a manager that asks isContentReady inside
    // the callback already gets true. The listener must have been given by start.
    void becomeReady(int p) {
        ready[p] = true;
        listener->onContentReady(p);
    }
    void dismiss(int p) {
        showing = false;
        listener->onContentDismiss(p);
    }

    kolva::offerwall_listener* listener = nullptr;
    std::vector<std::string> names, shown;
    std::vector<int> requested;
    std::vector<bool> ready;
    bool showing = false;
};

struct offerwall_test : ::testing::Test {
    services_test::world w;
    scripted_wall* wall = nullptr;
    offerwall_manager* manager = nullptr;
    kolva::dungeon* town = nullptr;

    void SetUp() override {
        kolva::DataBase::startSettingStep(2);
        auto& map = w.scene().create("lobby");
        // The map stays inactive, so the dungeon is set up by hand here, its static instance
        // included.
        map.set_active(false);
        town = &map.add_component<kolva::dungeon>();
        town->type = kolva::dungeon::en_type::lobby;
        kolva::dungeon::instance = town;
        auto& o = w.scene().create("offerwall");
        o.set_active(false);
        manager = &o.add_component<offerwall_manager>();
        auto p = std::make_unique<scripted_wall>();
        wall = p.get();
        // The provider goes in while the object is inactive, so the manager already has it on
        // waking. The listener used below is null until the manager calls start.
        manager->useProvider(std::move(p));
        o.set_active(true);
        w.frame();
        wall->listener->onConnectSuccess();
    }
    // The instance is static and would otherwise point into a scene that goes with this fixture.
    void TearDown() override { kolva::dungeon::instance = nullptr; }
};

TEST_F(offerwall_test, connecting_creates_and_requests_Lobby1_then_Lobby2_once) {
    EXPECT_EQ(wall->names, (std::vector<std::string>{"Lobby1", "Lobby2"}));
    EXPECT_EQ(wall->requested, (std::vector<int>{0, 1}));
    wall->becomeReady(0);
    w.frame();
    wall->listener->onConnectSuccess(); // a reconnection
    EXPECT_EQ(wall->names.size(), 2u);
}

TEST_F(offerwall_test, Lobby2_ready_first_waits_for_Lobby1_and_shows_when_Lobby1_closes) {
    // Id 1 is Lobby2, whose content arrives before Lobby1's.
    wall->becomeReady(1);
    w.frame();
    EXPECT_TRUE(wall->shown.empty());
    wall->becomeReady(0);
    w.frame();
    ASSERT_EQ(wall->shown, (std::vector<std::string>{"Lobby1"}));
    wall->dismiss(0);
    w.frame();
    EXPECT_EQ(wall->shown, (std::vector<std::string>{"Lobby1", "Lobby2"}));
    EXPECT_EQ(manager->offerwallPlacementN, 2);
}

TEST_F(offerwall_test, Lobby2_not_ready_when_Lobby1_closes_is_not_shown_in_this_launch) {
    wall->becomeReady(0);
    w.frame();
    wall->dismiss(0);
    w.frame();
    wall->becomeReady(1);
    // A whole second rather than one frame gives a late show time to appear.
    w.run(1);
    EXPECT_EQ(wall->shown, (std::vector<std::string>{"Lobby1"}));
}

TEST_F(offerwall_test, ready_content_waits_until_the_player_is_free_in_the_town) {
    town->type = kolva::dungeon::en_type::farm; // in a dungeon
    wall->becomeReady(0);
    w.run(1);
    EXPECT_TRUE(wall->shown.empty());
    EXPECT_EQ(manager->heldPlacement(), 0);
    town->type = kolva::dungeon::en_type::lobby;
    // Being back in the town is not enough: at step 1 the content is still held, and only step 2
    // lets it out.
    kolva::DataBase::startSettingStep(1); // a first-run screen
    w.frame();
    EXPECT_TRUE(wall->shown.empty());
    kolva::DataBase::startSettingStep(2);
    w.frame();
    EXPECT_EQ(wall->shown, (std::vector<std::string>{"Lobby1"}));
}

} // namespace
