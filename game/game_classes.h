#pragma once
#include <vector>

namespace kolva {
// Adds every component and record class of the game to the class registry (with the engine's), so content
// can name them. Safe to call more than once.
void register_game_classes();

// An operation that code calls by name where a call of its own must travel as a name (the reward of an ad
// that comes back later, the answer of a message box), with the class that describes it.
struct code_call {
    const char* className;
    const char* op;
};
// Every such call of the game; register_game_classes checks them all once the classes are registered.
const std::vector<code_call>& code_calls();
// Reports each call whose class is not registered or does not describe the operation as a call failure;
// returns how many failed.
int check_code_calls(const std::vector<code_call>& calls);

// Each area of the game lists its own classes; register_game_classes calls them all.
void register_data_classes();     // definition records, the database, the inventory
void register_local_classes();    // localisation and the label components
void register_unit_classes();     // world objects, units, the hero and its weapon
void register_field_classes();    // obstacles, pickups, effects, the dungeon
void register_skin_classes();     // unit and hero looks, animation event listeners
void register_audio_classes();    // sound effects, music and the button click
void register_town_classes();     // portals, townsmen and the pet chick
void register_player_classes();   // player input, action buttons and the follow camera
void register_ai_classes();       // rival hero brains and the nickname table
void register_ui_classes();       // the screen tree, dialogs, the message pop-up and the small screens
void register_shop_classes();     // the shop's chest, gold and diamond rows, the gacha and the store's screens
void register_service_classes();  // the purchase manager, the ads, their stands and the offerwall
void register_platform_classes(); // the splash, the options screen and the small platform components
} // namespace kolva
