#pragma once
// The controller of the running game: one component of the game scene, reachable as game::instance. When it is
// created it sets the frame-rate target and builds the level tables every unit, obstacle and orb reads. On its
// first frame it moves to the town, creates the player's hero and takes a new player through the first-run
// screens; from then on it moves between maps, ends and revives runs, pays arena victories, asks before
// leaving a map, and applies the hit-stop freeze when the player's hero lands a blow.
//
// The screens, the input controller and the ad manager are called typed through their current instances; a
// call whose receiver is absent is logged.
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "game/data/scaleLvData.h"

namespace kolva {

class playerControl;

class game : public engine::component {
    KOLVA_COMPONENT(game)

public:
    std::vector<kolva::scaleLvData> local_scaleLvData; // 20 rows: row i is scale level i + 1
    std::vector<float> local_LvStatData;               // 30 entries: 2^i, the monster-level stat multiplier
    std::vector<float> local_LvGoldData;               // 30 entries: 1.26^i, the gold growth

    // Whether the first frame starts play (the town, the player's hero, the first-run screens). The game
    // scene turns it on; scenes built in code for a single rule leave it off and make what they need.
    bool playOnStart = false;

private:
    engine::object_ref gbj_map; // the current map object

public:
    static engine::current<game> instance;    // the live controller, cleared when it goes
    static constexpr int arenaVictoryLv = 8;  // the scale level that wins an arena map (DataBase::maxScaleLv)
    static engine::object_ref playerHero;     // the player's hero's object; empty until the hero is created
    static inline int leftFreezeTick = 0;     // frames of hit-stop still to run
    static inline std::string currentMapName; // code of the current map
    static inline int killCount = 0;          // units the player's hero killed since the lobby was last entered
    static inline int reviveCount = 0;        // revives since the current non-lobby map was entered
    static constexpr int freezeTickOnHit = 4; // hit-stop frames when the player's hero lands a blow
    static constexpr int reviveDiaPrice = 50; // diamonds a revive costs

    ~game() override;
    // Frame-rate target 60, the screen kept awake, instance = this, then the level tables.
    void on_create() override;
    // The first frame, when playOnStart: the town, the player's hero, the first-run routine, the game-over screen
    // closed.
    void on_start() override;
    void on_destroy() override;
    // A hit-stop of ticks frames, unless the player has turned the hit-stop off.
    static void freeze(int ticks);
    // Hit-stop: while leftFreezeTick > 0 it counts down one a frame at time scale 0; otherwise time scale 1.
    void on_update() override;

    // The current map object, or nullptr.
    engine::game_object* currentMap() const { return gbj_map.get(); }

    // ---- maps ----
    // The player's hero from "unit/hero" at the origin, named "hero-player", with its automatic-play brain
    // (disabled) when that class exists.
    engine::game_object& makePlayerHero();
    // currentMapName = code; the template "map/" + code at the origin, named code. A code without a template
    // is a content error naming the path.
    engine::game_object& loadMap(const std::string& code);
    // Destroys the current map and loads the one of code; places the player's hero at entrance _entrance
    // (set up at level 1 in the town), sets the floor, the automatic-play toggle and the exit button; the town
    // closes the game-over screen, resets the hero fully and offers an interstitial ad; other maps reset
    // reviveCount. Returns false (logged, the old map kept) when code has no template.
    bool moveMap(const std::string& code, int _floor, int _entrance);
    // moveMap("lobby", 1, −1), then closes the message pop-up.
    void moveToLobby();

    // ---- runs ----
    // Opens the game-over screen.
    void gameOver();
    // A rewarded ad whose reward is "revive" on this object ("cantAd" without an ad manager).
    void showReviveAd();
    // Fewer than 50 diamonds: the message "msg_noDia"; otherwise 50 diamonds less (saved) and revive().
    void tryReviveWithDia();
    // reviveCount + 1, the game-over screen closed, the player's hero revived.
    void revive();
    // Back to the town at level 1, fully reset.
    void reset();
    // Input stopped, the arena step raised (saved), the victory question, the map's reward in diamonds
    // (saved) and a log line of the gain.
    void arenaVictory();
    // The answer of the victory question: 1 goes to the town.
    void OnArenaVictoryBt(int n);
    // Asks whether to leave the map.
    void openExitToLobbyPopup();
    // The answer of the exit question: 1 goes to the town.
    void OnOpenExitToLobbyPopup(int n);

    // The tables of the live controller; std::logic_error while there is none.
    static const std::vector<kolva::scaleLvData>& scaleLvData();
    static const std::vector<float>& LvStatData();
    static const std::vector<float>& LvGoldData();

    // The scale table's columns for level lv: single-precision powers of (lv − 1).
    static float calHpScale(int lv);      // 1.7^(lv − 1)
    static float calHpRegenScale(int lv); // 1.35^(lv − 1)
    static float calXp(int lv);           // 50 × 3^(lv − 1)
    static float calXpGet(int lv);        // 2.5 × 2.5^(lv − 1)
    static float calScale(int lv);        // 1.2^(lv − 1)
    static float calDmgScale(int lv);     // 1.45^(lv − 1)

    // The operations that calls travelling as names come back to: the revive ad's reward and the answers of
    // the arena victory's and the exit's message boxes.
    static constexpr const char* reviveOp = "revive";
    static constexpr const char* arenaVictoryReplyOp = "OnArenaVictoryBt";
    static constexpr const char* exitReplyOp = "OnOpenExitToLobbyPopup";

    // ---- the screens and the input controller ----
    // Opens or closes the screen at the path through the screen manager; logged when there is none.
    void showScreen(const std::string& path, bool open) const;
    // Sets the input controller's useAuto (to its autoChecked when restoring); nothing without one.
    void setAutoPlay(bool restoreChoice) const;

private:
    engine::routine co_startSetting();
    // The live input controller, or nullptr.
    static playerControl* control();
    void askTwoButtons(const std::string& text, const std::string& replyOp);
    // Appends the 20 scale rows and the 30 entries of each level table.
    void buildLvTables();
    static const game& live();
};

} // namespace kolva
