// Every component of the game, by subsystem: find a component by the name scene data gives it,
// and the header beside it declares it. Nothing includes this file to build the game (each
// component registers itself with the engine from its own file); it is the table of contents,
// and the tests check that it names every registered component.
//
// The shared vocabulary (tags, object names, sound cues, scene names, the damage table, the hurt
// flash, the lives counter) is in core/; the store keys are in progress/StoreKeys.h.
#pragma once

// --- Player: movement, lives and damage, the final stage, the loadout at level start
#include "player/Damage.h"            // Damage: lives, the lives label, in-level stars, game over
#include "player/GetPlayer.h"         // GetPlayer: brings up the chosen character
#include "player/GetWeapon.h"         // GetWeapon: brings up the chosen weapon
#include "player/GetWeapon1.h"        // GetWeapon1: a second weapon list, as GetWeapon
#include "player/NinjaAnimation.h"    // NinjaAnimation: tells the animator of runs and flinches
#include "player/PlayArea.h"          // PlayArea: keeps the ninja's box inside the picture
#include "player/player.h"            // player: the ninja's controller in ordinary levels
#include "player/playerfinalstage.h"  // playerfinalstage: the ninja's controller in boss stages
#include "player/tombol.h"            // tombol: on-screen push buttons (walk, jump)

// --- Weapons: firing and the thrown weapons' flight
#include "weapons/ThrownWeapon.h"  // kunaishoot kunaishoot2 shurikenshoot shurikenshoot2
                                   // fumashoot fumashoot2 katanashoot katanashoot2
#include "weapons/playershoot.h"   // playershoot: the throw, its cue and the projectiles

// --- Hazards and level props: destructible hazards, spawners, props, clean-up
#include "hazards/CleanupTriggers.h"  // destroy Blockdestroy: clean-up at the level's edges
#include "hazards/Hazards.h"          // arrow block fire fireball kunai meteor shuriken stone
#include "hazards/LevelProps.h"       // BGscroll lightrotate pillarmove
#include "hazards/Spawners.h"         // copyarrow copyblock copyfire copyfireball copykunai
                                      // copymetoer copyshuriken copystone fireballattack

// --- Bosses: intros, attack drivers, health, the wizard's attacks, the boss's coins
#include "bosses/BossIntro.h"         // warning warningfire: the 3.5 s intro
#include "bosses/BossPhases.h"        // BossPhases: the fight's phases for the boss's clips
#include "bosses/BossStone.h"         // BossStone: the stone boss's attack driver
#include "bosses/BossWizard.h"        // BossWizard: the wizard's attack driver
#include "bosses/StoneBossHealth.h"   // StoneBossHealth (rules shared in BossHealth.h)
#include "bosses/WizardAttacks.h"     // wizardfire wizardmeteor wizardpillar
#include "bosses/bosswizardhealth.h"  // bosswizardhealth (rules shared in BossHealth.h)
#include "bosses/coinboss.h"          // coinboss: the stone boss's coins

// --- Level progress: star records, completion and unlocking, exits, screens, level select
#include "progress/FinalStageUnlock.h"  // finalnextstage finalnextstage2: unlock a boss stage
#include "progress/Gameover.h"          // Gameover: the game-over screen
#include "progress/LevelCompleted.h"    // levelcompleted Firecompleted buttonFinalstage
                                        // buttonFinalfirestage: the next-level button's object
#include "progress/LevelExits.h"        // portal portalfire prison prisonfire: level exits
#include "progress/LevelHint.h"         // LevelHint: a new player's hints in a level
#include "progress/LevelSelect.h"       // LevelManagerNew LevelManagerFire Level Fire
                                        // LevelButtonNew: the level-select screens
#include "progress/ResultScreen.h"      // nextstage nextstagefire: the result screen
#include "progress/StarCompleted.h"     // StarCompleted: the result screen's stars
#include "progress/StarRecord.h"        // StarL1..StarL28 Fire1..Fire28: best result per level
#include "progress/UIearthgameplay.h"   // UIearthgameplay: the countdown and distance bar
#include "progress/getready.h"          // getready: the level's start screen
#include "progress/goal.h"              // goal: "levelReached" on a 3D trigger
#include "progress/portalunlock.h"      // portalunlock: the world portals

// --- Economy: coins, the shop, the reward chest
#include "economy/Coin.h"          // coin coinfinal: collectable coins
#include "economy/Copycoin.h"      // Copycoin: drops a coin after a random wait
#include "economy/LoadoutMarks.h"  // LoadoutMarks: the stored loadout in the shop
#include "economy/PickerLayout.h"  // PickerLayout: a choice board sized to the entries it shows
#include "economy/PlayerBuy.h"     // PlayerBuy: the bought items' selection entries
#include "economy/SelectPlayer.h"  // SelectPlayer: the choice of character and weapon
#include "economy/ShopPrices.h"    // ShopPrices: price colours and refused buys
#include "economy/Shopmanager.h"   // Shopmanager: the shop
#include "economy/chestreward.h"   // chestreward: the free reward chest
#include "economy/coinpanel.h"     // coinpanel: the shared coin balance on screen and in store

// --- Menus and sound: splash, navigation, pause and retry, volumes, the options board
#include "menus/ExitGame.h"          // ExitGame: Escape quits
#include "menus/KeyBindingsPanel.h"  // KeyBindingsPanel: keys and gamepad buttons, rebound
#include "menus/LevelButtons.h"      // buttonpause buttonresume buttonretry buttonnextlevel
#include "menus/MenuButtons.h"       // buttonmenustart buttonshop buttonoption buttonexit buttonx
                                     // buttonselectworld buttonworld buttonback
#include "menus/OptionPercent.h"     // OptionPercent: a percent option on its slider
#include "menus/OptionToggle.h"      // OptionToggle: an on/off option
#include "menus/OptionsBoard.h"      // OptionsBoard: the options board's pages and tabs
#include "menus/ProgressPanel.h"     // ProgressPanel: the progress file's export and import
#include "menus/SceneAudio.h"        // audioworld audioearthlevel audiofirelevel audioearthboss
                                     // Audiofireboss audioportalearth: stored volumes per scene
#include "menus/Splashscreen.h"      // Splashscreen: loads the main menu
#include "menus/VolumeSettings.h"    // Audiomanager settingsound: the volume sliders
#include "menus/WatchBar.h"          // WatchBar WatchButton: the attempt just played, watched again

// --- Advertising
#include "ads/AdManagerNew.h"      // AdManagerNew: the second ad placement
#include "ads/AdsManager.h"        // AdsManager: banner, interstitial, rewarded video
#include "ads/RewardVideoOffer.h"  // RewardVideoOffer: the "watch a video" control
