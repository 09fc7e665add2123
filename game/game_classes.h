#pragma once

namespace kolva {
// Adds every component and record class of the game to the class registry (with the engine's), so content
// can name them. Safe to call more than once.
void register_game_classes();

// Each area of the game lists its own classes; register_game_classes calls them all.
void register_data_classes();   // definition records, the database, the inventory
void register_local_classes();  // localisation and the label components
void register_unit_classes();   // world objects, units, the hero and its weapon
void register_field_classes();  // obstacles, pickups, effects, the dungeon
void register_skin_classes();   // unit and hero looks, animation event listeners
void register_audio_classes();  // sound effects, music and the button click
void register_town_classes();   // portals, townsmen and the pet chick
void register_player_classes(); // player input, action buttons and the follow camera
void register_ai_classes();     // rival hero brains and the nickname table
void register_ui_classes();     // the screen tree, dialogs, the message pop-up and the small screens
void register_shop_classes();   // the shop's chest, gold and diamond rows, the gacha and the store's screens
void register_service_classes(); // the purchase manager
} // namespace kolva
